#pragma once
// Writes 8-bit RGB or RGBA rows as a PNG file, for the data generator's
// placeholder art and for benchmarks that generate their pictures.
#include <cstdint>
#include <string>
#include <vector>

namespace PngWriter {

// `pixels` holds height rows of width * (alpha ? 4 : 3) bytes. False, and
// nothing written, for an empty picture or too few bytes; false when the
// file cannot be written whole.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels,
              bool alpha);

}  // namespace PngWriter
