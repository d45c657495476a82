#include "foundation/PakFormat.h"

#include <cstring>

namespace Engine {

void ScramblePakBytes(void* data, size_t size) {
    uint8_t* bytes = static_cast<uint8_t*>(data);
    // Eight bytes per step: archives are read in large blocks.
    constexpr uint64_t wideKey = 0x0101010101010101ull * kPakArchiveKey;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        word ^= wideKey;
        std::memcpy(bytes + i, &word, 8);
    }
    for (; i < size; ++i) bytes[i] ^= kPakArchiveKey;
}

}  // namespace Engine
