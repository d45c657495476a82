#include "graphics/PixelCopy.h"

#include <cstddef>
#include <cstring>

namespace Engine {

bool CopyPixelsToRect(uint32_t* target, int targetWidth, int targetHeight, int targetStride,
                      const uint32_t* source, int sourceWidth, int sourceHeight, int x, int y,
                      bool rotate) {
    if (target == nullptr || source == nullptr || sourceWidth < 0 || sourceHeight < 0) return false;
    // Rows narrower than the target's width would let a fitting rectangle
    // run past the end of the buffer.
    if (static_cast<int64_t>(targetStride) < static_cast<int64_t>(targetWidth) * 4) return false;
    const int64_t rectWidth = rotate ? sourceHeight : sourceWidth;
    const int64_t rectHeight = rotate ? sourceWidth : sourceHeight;
    if (x < 0 || y < 0 || x + rectWidth > targetWidth || y + rectHeight > targetHeight)
        return false;

    uint8_t* origin = reinterpret_cast<uint8_t*>(target) + static_cast<size_t>(y) * targetStride +
                      static_cast<size_t>(x) * 4;
    const size_t sw = static_cast<size_t>(sourceWidth);
    const size_t sh = static_cast<size_t>(sourceHeight);
    if (!rotate) {
        for (size_t row = 0; row < sh; ++row)
            std::memcpy(origin + row * targetStride, source + row * sw, sw * 4);
        return true;
    }
    // Rectangle pixel (column j, row i) = source pixel (column i, row sh - 1 - j).
    // Written byte-wise: a stride need not keep the rows word-aligned.
    for (size_t i = 0; i < sw; ++i) {
        uint8_t* out = origin + i * targetStride;
        for (size_t j = 0; j < sh; ++j) std::memcpy(out + j * 4, &source[(sh - 1 - j) * sw + i], 4);
    }
    return true;
}

}  // namespace Engine
