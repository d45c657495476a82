#pragma once
// The 1-bit hit mask that may lie beside an image ("<name>_mask.bmp").
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

// Reads an uncompressed 1-bit BMP through the pak file functions into one
// bit per pixel (bit x + y * width, rows top to bottom); a pixel of colour
// index 0 is solid (bit set). False, with `bits` unspecified, for anything
// else, for sides of 0 or above 32768, and for pixel data that would lie
// past the end of the file.
bool ReadHitMaskBmp(const std::string& path, std::vector<uint32_t>& bits, int& width, int& height);

}  // namespace Engine
