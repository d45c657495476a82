#pragma once
// Writes 32-bit pixels as a 24-bit BMP (screenshots, texture dumps).
#include <cstdint>
#include <string>

namespace Engine {

// Writes `width` x `height` pixels, rows `stride` bytes apart, keeping the
// first three memory bytes of each (blue, green, red). BMP readers show the
// first stored row at the bottom: without `flip` row 0 is stored first, with
// it the last row, which keeps a top-down source upright. Nothing is
// reported; nothing is written when the path cannot be opened, the sizes are
// negative, rows overlap (stride below width x 4) or the file would exceed
// the format's 32-bit sizes.
void WriteBmpFile(const uint32_t* pixels, int width, int height, int stride,
                  const std::string& path, bool flip);

}  // namespace Engine
