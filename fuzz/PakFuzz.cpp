// Mounts the input as a pak archive and reads every entry its directory
// names, with seeks and character reads in between.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/PakFormat.h"
#include "foundation/PakInterface.h"
#include "fuzz/FuzzTempFile.h"

namespace {

// The names the directory holds, read leniently from the unscrambled bytes.
std::vector<std::string> DirectoryNames(const uint8_t* data, size_t size) {
    std::vector<std::string> names;
    size_t at = 8;
    while (at < size) {
        const uint8_t flags = data[at++] ^ Engine::kPakArchiveKey;
        if ((flags & Engine::kPakFlagEndOfDirectory) || at >= size) break;
        const size_t length = data[at++] ^ Engine::kPakArchiveKey;
        if (at + length > size) break;
        std::string name(reinterpret_cast<const char*>(data + at), length);
        for (char& c : name) c = static_cast<char>(c ^ Engine::kPakArchiveKey);
        names.push_back(name);
        at += length + 12;
    }
    return names;
}

void ReadEntry(Engine::PakInterface& pak, const std::string& name) {
    Engine::PakFileHandle* handle = pak.FOpen(name.c_str(), "rb");
    if (!handle) return;
    char buffer[300];
    while (pak.FRead(buffer, 3, 50, handle) > 0) {
    }
    pak.FSeek(handle, 5, SEEK_END);
    pak.FRead(buffer, 1, sizeof buffer, handle);
    pak.FSeek(handle, -7, SEEK_CUR);
    pak.FGetC(handle);
    pak.UnGetC('x', handle);
    pak.FSeek(handle, 0, SEEK_SET);
    while (pak.FGetS(buffer, 17, handle)) {
    }
    pak.FEof(handle);
    pak.FTell(handle);
    pak.FClose(handle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = FuzzSupport::WriteTemp("pak", data, size);
    Engine::PakInterface pak;
    if (!pak.AddPakFile(path, "")) return 0;
    for (const std::string& name : DirectoryNames(data, size)) {
        pak.FileExists(name.c_str());
        ReadEntry(pak, name);
    }
    ReadEntry(pak, path);
    return 0;
}
