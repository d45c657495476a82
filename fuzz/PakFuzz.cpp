// Mounts the input as a pak archive and reads every entry its directory
// names, with seeks and character reads in between.
#include <cstdint>
#include <string>

#include "foundation/PakInterface.h"
#include "fuzz/FuzzMemoryFile.h"
#include "fuzz/FuzzPakNames.h"

namespace {

// Reads the entry in 150-byte calls (50 items of 3 bytes) until FRead returns 0, then probes the
// edges: a seek 5 past the end, a read there, a step back of 7, a character read with a different
// character pushed back, and finally a rewind and line reads of at most 16 characters.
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
    const std::string& path = FuzzSupport::WriteMemoryFile(data, size);
    Engine::PakInterface pak;
    if (!pak.AddPakFile(path, "")) return 0;
    for (const std::string& name : FuzzSupport::PakDirectoryNames(data, size)) {
        pak.FileExists(name.c_str());
        ReadEntry(pak, name);
    }
    // The archive's own path goes through the same reads; if FOpen gives no handle for it,
    // ReadEntry returns at once.
    ReadEntry(pak, path);
    return 0;
}
