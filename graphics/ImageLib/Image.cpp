#include "graphics/ImageLib/Image.h"

#include <new>

namespace ImageLib {

Image::Image(int width, int height, std::unique_ptr<uint32_t[]> bits)
    : mWidth(width), mHeight(height), mBits(std::move(bits)) {}

Image::~Image() = default;

bool Image::IsWithinLimits(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxPixels;
}

std::unique_ptr<Image> Image::Create(int width, int height, bool zeroed) {
    if (!IsWithinLimits(width, height)) return nullptr;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    uint32_t* bits =
        zeroed ? new (std::nothrow) uint32_t[count]() : new (std::nothrow) uint32_t[count];
    if (!bits) return nullptr;
    return std::unique_ptr<Image>(new Image(width, height, std::unique_ptr<uint32_t[]>(bits)));
}

}  // namespace ImageLib
