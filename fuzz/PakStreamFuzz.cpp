// Mounts the input as a pak archive and reads every entry its directory
// names through ipakstream and a std::istream, the way stream-based readers
// of archive files do: lines, blocks, characters and put-backs.
#include <cstdint>
#include <istream>
#include <string>

#include "foundation/PakInterface.h"
#include "foundation/Strings.h"
#include "foundation/ipakstream.h"
#include "fuzz/FuzzMemoryFile.h"
#include "fuzz/FuzzPakNames.h"

namespace {

void ReadThroughStream(Engine::ipakstream& buffer, long long expected) {
    std::istream in(&buffer);
    long long count = 0;
    std::string line;
    while (std::getline(in, line)) count += static_cast<long long>(line.size()) + 1;
    // getline counts a final line without its line feed one too many.
    if (count < expected || count > expected + 1) __builtin_trap();
    in.clear();
    in.unget();
    in.get();
    char block[64];
    in.read(block, sizeof block);
    in.putback('x');
    in.peek();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = FuzzSupport::WriteMemoryFile(data, size);
    // The first interface made is the one the pak file functions use.
    Engine::PakInterface pak;
    if (!pak.AddPakFile(path, "")) return 0;
    for (const std::string& name : FuzzSupport::PakDirectoryNames(data, size)) {
        Engine::PakFileHandle* handle = pak.FOpen(name.c_str(), "rb");
        if (!handle) continue;
        pak.FSeek(handle, 0, SEEK_END);
        const long long length = pak.FTell(handle);
        pak.FClose(handle);
        Engine::ipakstream buffer;
        if (!buffer.Open(Engine::WidenString(name))) __builtin_trap();
        ReadThroughStream(buffer, length);
    }
    return 0;
}
