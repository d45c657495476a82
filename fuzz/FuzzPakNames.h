#pragma once
// The entry names a pak archive's directory holds, read leniently from the
// unscrambled bytes, for the targets that open entries of a fuzzed archive.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/PakFormat.h"

namespace FuzzSupport {

inline std::vector<std::string> PakDirectoryNames(const uint8_t* data, size_t size) {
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

}  // namespace FuzzSupport
