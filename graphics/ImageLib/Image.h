#pragma once
// A decoded picture: width x height 32-bit words 0xAARRGGBB (memory order
// B, G, R, A), rows top to bottom. The image owns its pixels until a caller
// takes them over, or writes them into rows a PixelTarget lends it.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace ImageLib {

// Memory a decoder writes a picture into instead of a buffer of its own,
// such as a locked device texture.
class PixelTarget {
public:
    virtual ~PixelTarget();
    // Called once the size is known, and again for each later attempt (a
    // retried or another decoder): rows for a width x height picture, `pitch`
    // bytes apart (a multiple of 4, at least width * 4), valid until the next
    // call; null refuses the picture.
    virtual uint32_t* Rows(int width, int height, size_t& pitch) = 0;
};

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
    // some of them unwritten. With a target the pixels are the target's rows
    // (null when it refuses them) and are never taken over.
    static std::unique_ptr<Image> Create(int width, int height, bool zeroed,
                                         PixelTarget* target = nullptr);

    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    // The first row; null once the pixels have been taken over.
    uint32_t* GetBits() { return mRows; }
    const uint32_t* GetBits() const { return mRows; }
    // Bytes from one row to the next: width * 4 unless a target says more.
    size_t GetPitch() const { return mPitch; }
    uint32_t* Row(int y) {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(mRows) +
                                           static_cast<size_t>(y) * mPitch);
    }
    // Hands the pixel array to the caller; the image keeps its size but no
    // pixels. Null for the rows of a target, which stay where they are.
    std::unique_ptr<uint32_t[]> TakeBits();

private:
    Image(int width, int height, std::unique_ptr<uint32_t[]> bits);
    Image(int width, int height, uint32_t* rows, size_t pitch);

    int32_t mWidth;
    int32_t mHeight;
    std::unique_ptr<uint32_t[]> mBits;  // null for a target's rows
    uint32_t* mRows;
    size_t mPitch;
};

}  // namespace ImageLib
