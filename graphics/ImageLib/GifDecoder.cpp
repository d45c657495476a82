// GIF: the first image of the file, decoded with its local or the global
// colour table. Every read is bounded by the file; LZW codes, palette indices
// and pixel writes are range-checked, so a damaged file gives a partial
// picture or none, never a read or write outside the buffers.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/ImageLib/ImageLib.h"
#include "graphics/ImageLib/PakFileReader.h"

namespace ImageLib {

namespace {

constexpr int kMaxCodes = 4096;
constexpr int kMaxCodeBits = 12;

class ByteCursor {
public:
    explicit ByteCursor(const std::vector<uint8_t>& bytes) : mBytes(bytes) {}
    bool Byte(uint8_t& out) {
        if (mAt >= mBytes.size()) return false;
        out = mBytes[mAt++];
        return true;
    }
    bool U16(int& out) {
        if (mBytes.size() - mAt < 2) return false;
        out = mBytes[mAt] | (mBytes[mAt + 1] << 8);
        mAt += 2;
        return true;
    }
    // The next `count` bytes, or null when the file holds fewer.
    const uint8_t* Take(size_t count) {
        if (mBytes.size() - mAt < count) return nullptr;
        const uint8_t* at = mBytes.data() + mAt;
        mAt += count;
        return at;
    }

private:
    const std::vector<uint8_t>& mBytes;
    size_t mAt = 0;
};

struct Palette {
    std::array<uint32_t, 256> colours{};
    int count = 0;
};

bool ReadColourTable(ByteCursor& in, uint8_t packed, Palette& palette) {
    palette.count = 1 << ((packed & 7) + 1);
    const uint8_t* rgb = in.Take(static_cast<size_t>(palette.count) * 3);
    if (!rgb) return false;
    for (int i = 0; i < palette.count; ++i, rgb += 3)
        palette.colours[i] = 0xFF000000u | (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
    return true;
}

// Skips sub-blocks up to the zero-length terminator; false at the end of the
// file.
bool SkipSubBlocks(ByteCursor& in) {
    for (;;) {
        uint8_t length;
        if (!in.Byte(length)) return false;
        if (length == 0) return true;
        if (!in.Take(length)) return false;
    }
}

// Codes least-significant bit first across the data sub-blocks.
class CodeReader {
public:
    explicit CodeReader(ByteCursor& in) : mIn(in) {}
    bool Read(int bits, int& code) {
        while (mHeld < bits) {
            if (mBlockLeft == 0) {
                if (mEnded || !mIn.Byte(mBlockLeft) || mBlockLeft == 0) {
                    mEnded = true;
                    return false;
                }
            }
            uint8_t byte;
            if (!mIn.Byte(byte)) {
                mEnded = true;
                return false;
            }
            --mBlockLeft;
            mBits |= static_cast<uint32_t>(byte) << mHeld;
            mHeld += 8;
        }
        code = static_cast<int>(mBits & ((1u << bits) - 1));
        mBits >>= bits;
        mHeld -= bits;
        return true;
    }

private:
    ByteCursor& mIn;
    uint8_t mBlockLeft = 0;
    bool mEnded = false;
    uint32_t mBits = 0;
    int mHeld = 0;
};

// Places decoded indices row by row, or in the four interlace passes, and
// stops at width x height.
class PixelSink {
public:
    PixelSink(Image& image, const Palette& palette, int transparent, bool interlaced)
        : mImage(image),
          mWidth(image.GetWidth()),
          mHeight(image.GetHeight()),
          mPalette(palette),
          mTransparent(transparent),
          mInterlaced(interlaced) {}

    bool Full() const { return mRow >= mHeight; }

    void Put(int index) {
        if (Full()) return;
        uint32_t colour = 0;
        if (index != mTransparent && index < mPalette.count) colour = mPalette.colours[index];
        mImage.Row(mRow)[mColumn] = colour;
        if (++mColumn == mWidth) {
            mColumn = 0;
            NextRow();
        }
    }

private:
    void NextRow() {
        if (!mInterlaced) {
            ++mRow;
            return;
        }
        static constexpr int kStart[] = {0, 4, 2, 1};
        static constexpr int kStep[] = {8, 8, 4, 2};
        mRow += kStep[mPass];
        while (mRow >= mHeight && ++mPass < 4) mRow = kStart[mPass];
    }

    Image& mImage;
    int mWidth;
    int mHeight;
    const Palette& mPalette;
    int mTransparent;
    bool mInterlaced;
    int mRow = 0;
    int mColumn = 0;
    int mPass = 0;
};

// Decodes until the end code, a bad code, the end of the data or a full
// image. False only for a minimum code size outside 1..11.
bool DecodeLzw(ByteCursor& in, PixelSink& sink) {
    uint8_t minimumBits;
    if (!in.Byte(minimumBits)) return true;  // cut off: nothing decoded
    if (minimumBits < 1 || minimumBits > kMaxCodeBits - 1) return false;

    const int clear = 1 << minimumBits;
    const int end = clear + 1;
    std::vector<uint16_t> prefix(kMaxCodes);
    // Indices stay 16-bit: with code sizes above 8 a literal can exceed 255,
    // and such an index must read as beyond the palette, not wrap into it.
    std::vector<uint16_t> suffix(kMaxCodes);
    std::vector<uint16_t> stack(kMaxCodes + 1);

    CodeReader codes(in);
    int width = minimumBits + 1;
    int next = clear + 2;
    int previous = -1;
    int first = 0;
    int code;
    while (!sink.Full() && codes.Read(width, code)) {
        if (code == clear) {
            width = minimumBits + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) break;
        if (previous < 0) {
            if (code > clear) break;  // nothing defined yet beyond the literals
            first = code;
            sink.Put(code);
            previous = code;
            continue;
        }
        if (code > next || next >= kMaxCodes) break;

        // Unwind the string of `code` (or, for the code not yet defined, of
        // the previous code plus its own first index) onto the stack.
        int top = 0;
        int walk = code;
        if (code == next) {
            stack[top++] = static_cast<uint16_t>(first);
            walk = previous;
        }
        while (walk >= clear) {
            stack[top++] = suffix[walk];
            walk = prefix[walk];
        }
        stack[top++] = static_cast<uint16_t>(walk);
        first = walk;
        while (top > 0) sink.Put(stack[--top]);

        prefix[next] = static_cast<uint16_t>(previous);
        suffix[next] = static_cast<uint16_t>(first);
        ++next;
        if (next == (1 << width) && width < kMaxCodeBits) ++width;
        previous = code;
    }
    return true;
}

}  // namespace

std::unique_ptr<Image> ReadGif(const std::string& path) {
    return ReadGifInto(path, nullptr);
}

std::unique_ptr<Image> ReadGifInto(const std::string& path, PixelTarget* target) {
    std::vector<uint8_t> bytes;
    {
        PakFileReader file(path);
        if (!file.ReadRest(bytes)) return nullptr;
    }
    ByteCursor in(bytes);
    const uint8_t* signature = in.Take(6);
    if (!signature ||
        (std::memcmp(signature, "GIF87", 5) != 0 && std::memcmp(signature, "GIF89", 5) != 0))
        return nullptr;

    int screenWidth, screenHeight;
    uint8_t screenPacked, background, aspect;
    if (!in.U16(screenWidth) || !in.U16(screenHeight) || !in.Byte(screenPacked) ||
        !in.Byte(background) || !in.Byte(aspect))
        return nullptr;
    Palette global;
    if ((screenPacked & 0x80) && !ReadColourTable(in, screenPacked, global)) return nullptr;

    int transparent = -1;
    for (;;) {
        uint8_t introducer;
        if (!in.Byte(introducer) || introducer == ';') return nullptr;
        if (introducer == '!') {
            uint8_t label, length;
            if (!in.Byte(label) || !in.Byte(length)) return nullptr;
            if (length == 0) continue;
            const uint8_t* data = in.Take(length);
            if (!data) return nullptr;
            if (label == 0xF9 && length >= 4 && (data[0] & 1)) transparent = data[3];
            if (!SkipSubBlocks(in)) return nullptr;
            continue;
        }
        if (introducer != ',') continue;

        int left, top, width, height;
        uint8_t packed;
        if (!in.U16(left) || !in.U16(top) || !in.U16(width) || !in.U16(height) || !in.Byte(packed))
            return nullptr;
        if (width == 0 || height == 0) return nullptr;
        Palette local;
        if ((packed & 0x80) && !ReadColourTable(in, packed, local)) return nullptr;
        const Palette& palette = (packed & 0x80) ? local : global;
        if (palette.count == 0) return nullptr;

        std::unique_ptr<Image> image = Image::Create(width, height, true, target);
        if (!image) return nullptr;
        PixelSink sink(*image, palette, transparent, (packed & 0x40) != 0);
        if (!DecodeLzw(in, sink)) return nullptr;
        return image;
    }
}

}  // namespace ImageLib
