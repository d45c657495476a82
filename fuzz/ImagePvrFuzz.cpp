// Reads the input as a PVR file, once copying the stored data and once
// decompressing PVRTC to RGBA.
#include <cstdint>
#include <vector>

#include "fuzz/FuzzTempFile.h"
#include "graphics/ImageLib/PvrTexture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = FuzzSupport::WriteTemp("image-pvr", data, size);
    for (bool decompress : {false, true}) {
        int width = 0, height = 0, format = 0;
        bool hasAlpha = false;
        std::vector<uint8_t> pixels;
        if (!Engine::ReadPvrFile(path, width, height, format, hasAlpha, pixels, decompress))
            continue;
        if (width <= 0 || height <= 0) __builtin_trap();
        // RGBA 8888, stored or decompressed, is exactly 4 bytes a pixel.
        if (format == Engine::kPvrRgba8888 &&
            pixels.size() != static_cast<size_t>(width) * height * 4)
            __builtin_trap();
    }
    return 0;
}
