/*
 * Byte swaps built from shifts and masks. The in-place forms copy through memcpy so unaligned
 * addresses work, and null is ignored. The little-endian conversions probe the host on every call
 * and swap only on a big-endian host.
 */
#include "foundation/ByteOrder.h"

#include <cstring>

namespace Engine {

namespace {
inline uint16_t Swap16(uint16_t value) {
    return static_cast<uint16_t>(value >> 8 | value << 8);
}

inline uint64_t Swap64(uint64_t value) {
    // Swaps each 32-bit half, then exchanges the halves: the low half's bytes become the high
    // half.
    return static_cast<uint64_t>(SwapBytes32(static_cast<uint32_t>(value))) << 32 |
           SwapBytes32(static_cast<uint32_t>(value >> 32));
}
}  // namespace

uint32_t SwapBytes32(uint32_t value) {
    // Each byte moves to the mirrored position, e.g. 0x11223344 becomes 0x44332211.
    return (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) |
           (value << 24);
}

void SwapBytes16InPlace(void* value) {
    if (!value) return;
    uint16_t word;
    std::memcpy(&word, value, sizeof word);
    word = Swap16(word);
    std::memcpy(value, &word, sizeof word);
}

void SwapBytes32InPlace(void* value) {
    if (!value) return;
    uint32_t word;
    std::memcpy(&word, value, sizeof word);
    word = SwapBytes32(word);
    std::memcpy(value, &word, sizeof word);
}

uint32_t SwapRedBlue(uint32_t color) {
    // e.g. 0xFF102030 becomes 0xFF302010: alpha and green stay, the outer colour bytes trade
    // places.
    return (color & 0xFF00FF00u) | ((color >> 16) & 0xFFu) | ((color & 0xFFu) << 16);
}

bool HostIsLittleEndian() {
    const uint16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

uint16_t LittleEndian16(uint16_t value) {
    return HostIsLittleEndian() ? value : Swap16(value);
}

uint64_t LittleEndian64(uint64_t value) {
    return HostIsLittleEndian() ? value : Swap64(value);
}

}  // namespace Engine
