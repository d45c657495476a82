// Decodes the input as a JPEG file; a decoded image must have sane sides and
// every pixel readable.
#include <cstdint>

#include "fuzz/FuzzTempFile.h"
#include "graphics/ImageLib/ImageLib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = FuzzSupport::WriteTemp("image-jpeg", data, size);
    const auto image = ImageLib::ReadJpeg(path);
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
