/*
 * Builds images over either a pixel buffer of their own or rows a PixelTarget lends. Create checks
 * the size limits first, then either takes the target's rows and validates their pitch or
 * allocates width x height words. Only an owned buffer can later be handed out by TakeBits.
 */
#include "graphics/ImageLib/Image.h"

#include <cstring>
#include <new>

namespace ImageLib {

PixelTarget::~PixelTarget() = default;

Image::Image(int width, int height, std::unique_ptr<uint32_t[]> bits)
    : mWidth(width),
      mHeight(height),
      mBits(std::move(bits)),
      mRows(mBits.get()),
      mPitch(static_cast<size_t>(width) * 4) {}

Image::Image(int width, int height, uint32_t* rows, size_t pitch)
    : mWidth(width), mHeight(height), mRows(rows), mPitch(pitch) {}

Image::~Image() = default;

std::unique_ptr<uint32_t[]> Image::TakeBits() {
    if (!mBits) return nullptr;
    mRows = nullptr;
    return std::move(mBits);
}

bool Image::IsWithinLimits(int64_t width, int64_t height) {
    // The product is formed in 64 bits: 16384 x 1024 is exactly kMaxPixels and passes, while 16384
    // x 1025 fails.
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
}

std::unique_ptr<Image> Image::Create(int width, int height, bool zeroed, PixelTarget* target) {
    if (!IsWithinLimits(width, height)) return nullptr;
    if (target) {
        size_t pitch = 0;
        uint32_t* rows = target->Rows(width, height, pitch);
        const size_t rowBytes = static_cast<size_t>(width) * 4;
        if (!rows || pitch < rowBytes || pitch % 4 != 0) return nullptr;
        if (zeroed)
            for (int y = 0; y < height; ++y)
                std::memset(reinterpret_cast<uint8_t*>(rows) + static_cast<size_t>(y) * pitch, 0,
                            rowBytes);
        return std::unique_ptr<Image>(new Image(width, height, rows, pitch));
    }
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    uint32_t* bits =
        zeroed ? new (std::nothrow) uint32_t[count]() : new (std::nothrow) uint32_t[count];
    if (!bits) return nullptr;
    return std::unique_ptr<Image>(new Image(width, height, std::unique_ptr<uint32_t[]>(bits)));
}

}  // namespace ImageLib
