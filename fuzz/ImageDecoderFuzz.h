#pragma once
// The body shared by the image-decoder fuzz targets: decode the input as one
// file format; a decoded image must have sane sides and every pixel readable.
#include <cstdint>
#include <string>

#include "fuzz/FuzzTempFile.h"
#include "graphics/ImageLib/ImageLib.h"

namespace FuzzSupport {

template <typename Decoder>
int FuzzImageDecoder(const char* tag, Decoder decode, const uint8_t* data, size_t size) {
    const std::string& path = WriteTemp(tag, data, size);
    const auto image = decode(path);
    if (!image) return 0;
    if (image->GetWidth() <= 0 || image->GetHeight() <= 0) __builtin_trap();
    // The first and last pixel of every row: the sanitizers check that the
    // array really holds width x height pixels.
    const uint32_t* bits = image->GetBits();
    const size_t width = static_cast<size_t>(image->GetWidth());
    volatile uint32_t sink = 0;
    for (size_t y = 0; y < static_cast<size_t>(image->GetHeight()); ++y)
        sink = sink + bits[y * width] + bits[y * width + width - 1];
    return 0;
}

}  // namespace FuzzSupport
