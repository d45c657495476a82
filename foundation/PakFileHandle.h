#pragma once
// The records behind an open pak-aware file.
#include <cstdint>
#include <cstdio>
#include <string>

namespace Engine {

// One directory entry of a mounted archive.
struct PakEntry {
    FILE* mArchive = nullptr;  // the archive's open file, owned by the interface
    std::string mName;         // as stored in the archive
    uint32_t mOffset = 0;      // absolute offset of the data in the archive
    uint32_t mSize = 0;
};

// What every open returns: either an entry of an archive (mEntry) or a real
// file (mFile). The caller owns it until it passes it to close.
struct PakFileHandle {
    const PakEntry* mEntry = nullptr;
    int mPosition = 0;  // read position within the entry
    FILE* mFile = nullptr;
};

}  // namespace Engine
