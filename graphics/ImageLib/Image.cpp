#include "graphics/ImageLib/Image.h"

#include <new>

namespace ImageLib {

Image::Image(int width, int height, std::unique_ptr<uint32_t[]> bits)
    : mWidth(width), mHeight(height), mBits(std::move(bits)) {}

Image::~Image() = default;

std::unique_ptr<Image> Image::Create(int width, int height, bool zeroed) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    const uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (count * 4 > UINT32_MAX) return nullptr;
    uint32_t* bits =
        zeroed ? new (std::nothrow) uint32_t[count]() : new (std::nothrow) uint32_t[count];
    if (!bits) return nullptr;
    return std::unique_ptr<Image>(new Image(width, height, std::unique_ptr<uint32_t[]>(bits)));
}

}  // namespace ImageLib
