#pragma once
// Byte order: file formats store little-endian values, and colour words swap
// their red and blue bytes between 0xAARRGGBB and the 0xAABBGGRR of some
// pixel formats.
#include <cstdint>

namespace Engine {

uint32_t SwapBytes32(uint32_t value);
// Reverse the bytes of the value at `value`, which need not be aligned.
void SwapBytes16InPlace(void* value);
void SwapBytes32InPlace(void* value);

// Exchanges bits 0-7 and 16-23; bits 8-15 and 24-31 stay.
uint32_t SwapRedBlue(uint32_t color);

bool HostIsLittleEndian();
// A little-endian stored value in the host's order (unchanged on this host).
uint16_t LittleEndian16(uint16_t value);
uint64_t LittleEndian64(uint64_t value);

}  // namespace Engine
