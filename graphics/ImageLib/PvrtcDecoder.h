#pragma once
// PVRTC decompression for devices that cannot sample PVRTC themselves.
#include <cstddef>
#include <cstdint>

namespace Engine {

// The bytes PVRTC data of that size occupies: 8 per block, on a grid of at
// least 2 x 2 blocks (8 x 4 pixels in two-bit mode, 4 x 4 in four-bit mode).
// 0 when a side is not a positive power of two.
uint64_t PvrtcDataSize(bool twoBit, int width, int height);

// Writes width x height pixels, 4 bytes each in the order R, G, B, A. False,
// with nothing written, when a side is not a positive power of two (the block
// order needs it) or `size` is below PvrtcDataSize. With `wrap` the image
// tiles: its edges blend with the opposite edges; otherwise they are
// clamped.
bool DecompressPvrtc(const uint8_t* data, size_t size, bool twoBit, int width, int height,
                     bool wrap, uint8_t* output);

}  // namespace Engine
