#pragma once
// A decoded picture: width x height 32-bit words 0xAARRGGBB (memory order
// B, G, R, A), rows top to bottom. The image owns its pixels until a caller
// takes them over.
#include <cstdint>
#include <memory>

namespace ImageLib {

class Image {
public:
    // Sides above this are refused by every decoder: no device texture is
    // larger, and a small file could otherwise ask for gigabytes.
    static constexpr int kMaxSide = 16384;
    // Pixels in all (4096 x 4096, 64 MiB of them) above which an image is
    // refused: no picture of the game comes near it, and a header of a few
    // bytes could otherwise ask for a gigabyte before any data is checked.
    static constexpr int64_t kMaxPixels = int64_t{4096} * 4096;

    // True when both sides are in 1..kMaxSide and their product is within
    // kMaxPixels: what decoders check before allocating anything for a file.
    static bool IsWithinLimits(int64_t width, int64_t height);

    // A new image, or null when the size is not within the limits above or
    // memory runs out. `zeroed` clears the pixels for decoders that may leave
    // some of them unwritten.
    static std::unique_ptr<Image> Create(int width, int height, bool zeroed);

    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    // Null once the pixels have been taken over.
    uint32_t* GetBits() { return mBits.get(); }
    const uint32_t* GetBits() const { return mBits.get(); }
    // Hands the pixel array to the caller; the image keeps its size but no
    // pixels.
    std::unique_ptr<uint32_t[]> TakeBits() { return std::move(mBits); }

private:
    Image(int width, int height, std::unique_ptr<uint32_t[]> bits);

    int32_t mWidth;
    int32_t mHeight;
    std::unique_ptr<uint32_t[]> mBits;
};

}  // namespace ImageLib
