// Reads the input as a PVR file, once copying the stored data and once
// decompressing PVRTC to RGBA; the size of what comes back must be the one
// its format and sides call for. PVRTC data is also decompressed with
// wrapping edges, as a tiling texture would be.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzMemoryFile.h"
#include "graphics/ImageLib/PvrTexture.h"
#include "graphics/ImageLib/PvrtcDecoder.h"

namespace {

// Bytes of the top level for a format index and sides.
uint64_t ExpectedSize(int format, int width, int height) {
    static const uint64_t kBytesPerPixel[] = {2, 2, 4, 2, 2, 3, 1, 2};
    const uint64_t w = static_cast<uint64_t>(width), h = static_cast<uint64_t>(height);
    if (format >= 0 && format < 8) return w * h * kBytesPerPixel[format];
    if (format == Engine::kPvrPvrtc2)
        return (2 * std::max<uint64_t>(w, 16) * std::max<uint64_t>(h, 8) + 7) / 8;
    if (format == Engine::kPvrPvrtc4)
        return (4 * std::max<uint64_t>(w, 8) * std::max<uint64_t>(h, 8) + 7) / 8;
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = FuzzSupport::WriteMemoryFile(data, size);
    for (bool decompress : {false, true}) {
        int width = 0, height = 0, format = 0;
        bool hasAlpha = false;
        std::vector<uint8_t> pixels;
        if (!Engine::ReadPvrFile(path, width, height, format, hasAlpha, pixels, decompress))
            continue;
        if (width <= 0 || height <= 0) __builtin_trap();
        if (pixels.size() != ExpectedSize(format, width, height)) __builtin_trap();
        if (format != Engine::kPvrPvrtc2 && format != Engine::kPvrPvrtc4) continue;
        // The stored PVRTC data through the wrapping decompressor.
        const bool twoBit = format == Engine::kPvrPvrtc2;
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
        if (!Engine::DecompressPvrtc(pixels.data(), pixels.size(), twoBit, width, height, true,
                                     rgba.data()))
            __builtin_trap();
    }
    return 0;
}
