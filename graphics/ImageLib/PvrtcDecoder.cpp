#include "graphics/ImageLib/PvrtcDecoder.h"

#include <algorithm>

namespace Engine {

namespace {

constexpr int kBlockHeight = 4;

bool IsPowerOfTwo(int n) {
    return n > 0 && (n & (n - 1)) == 0;
}

struct Colour {
    int c[4];  // 5-bit red, green, blue; 4-bit alpha
};

struct Block {
    uint32_t modulation;
    uint32_t colours;
};

Block LoadBlock(const uint8_t* data, uint32_t index) {
    const uint8_t* p = data + static_cast<size_t>(index) * 8;
    Block block;
    block.modulation = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    block.colours = p[4] | (p[5] << 8) | (p[6] << 16) | (static_cast<uint32_t>(p[7]) << 24);
    return block;
}

// Colour A (low half, bit 0 is the modulation mode) or colour B (high half).
Colour UnpackColour(uint32_t word, bool isB) {
    const uint32_t v = isB ? word >> 16 : word & 0xFFFE;
    Colour colour;
    if (v & 0x8000) {
        colour.c[0] = (v >> 10) & 0x1F;
        colour.c[1] = (v >> 5) & 0x1F;
        colour.c[2] = v & 0x1F;
        if (!isB) colour.c[2] |= colour.c[2] >> 4;
        colour.c[3] = 0xF;
    } else {
        colour.c[0] = (v >> 7) & 0x1E;
        colour.c[0] |= colour.c[0] >> 4;
        colour.c[1] = (v >> 3) & 0x1E;
        colour.c[1] |= colour.c[1] >> 4;
        colour.c[2] = (v & 0xF) << 1;
        colour.c[2] |= colour.c[2] >> (isB ? 4 : 3);
        colour.c[3] = (v >> 11) & 0xE;
    }
    return colour;
}

// Block index of block (x, y): bits of x and y interleaved (y in the even
// positions) over the smaller dimension, the rest of the longer one above.
uint32_t Twiddle(uint32_t gridWidth, uint32_t gridHeight, uint32_t x, uint32_t y) {
    const uint32_t minimum = std::min(gridWidth, gridHeight);
    uint32_t longer = gridHeight < gridWidth ? x : y;
    uint32_t result = 0;
    int shift = 0;
    for (uint32_t bit = 1; bit < minimum; bit <<= 1, ++shift) {
        if (y & bit) result |= 1u << (2 * shift);
        if (x & bit) result |= 2u << (2 * shift);
    }
    return result | ((longer >> shift) << (2 * shift));
}

class PvrtcImage {
public:
    PvrtcImage(const uint8_t* data, bool twoBit, int width, int height, bool wrap)
        : mData(data),
          mTwoBit(twoBit),
          mWidth(width),
          mHeight(height),
          mWrap(wrap),
          mBlockWidth(twoBit ? 8 : 4),
          mGridWidth(std::max(2, width / mBlockWidth)),
          mGridHeight(std::max(2, height / kBlockHeight)) {}

    void Decode(uint8_t* output) const {
        for (int y = 0; y < mHeight; ++y) {
            for (int x = 0; x < mWidth; ++x) {
                uint8_t* out = output + (static_cast<size_t>(y) * mWidth + x) * 4;
                DecodePixel(x, y, out);
            }
        }
    }

private:
    Block BlockAt(int bx, int by) const {
        return LoadBlock(mData, Twiddle(mGridWidth, mGridHeight, bx, by));
    }

    // Block column of the left (top) pair around a pixel, and of the one
    // after it. Wrapping masks into the grid; clamping keeps both pairs
    // inside it, so edge pixels take the edge block alone.
    void Neighbours(int position, int blockSize, int imageSize, int grid, int& first,
                    int& second) const {
        int start = position - blockSize / 2;
        if (mWrap) {
            start &= imageSize - 1;
            first = start / blockSize;
            second = (first + 1) & (grid - 1);
        } else {
            first = start < 0 ? -1 : start / blockSize;
            second = std::min(first + 1, grid - 1);
            first = std::clamp(first, 0, grid - 1);
        }
    }

    // Modulation value (0..3) and mode bit of the pixel's own block.
    int StoredModulation(int x, int y, bool& modeBit, bool& stored) const {
        const Block block = BlockAt(x / mBlockWidth, y / kBlockHeight);
        modeBit = (block.colours & 1) != 0;
        const int lx = x % mBlockWidth;
        const int ly = y % kBlockHeight;
        stored = true;
        if (!mTwoBit) return (block.modulation >> (2 * (ly * 4 + lx))) & 3;
        if (!modeBit) return (block.modulation >> (ly * 8 + lx)) & 1 ? 3 : 0;
        // Two bits for every other pixel, in a checkerboard.
        if ((lx ^ ly) & 1) {
            stored = false;
            return 0;
        }
        return (block.modulation >> (2 * ((ly * 8 + lx) / 2))) & 3;
    }

    // Weight of a stored neighbour of an interpolated pixel. Positions are
    // taken over the whole block grid; past a clamped edge the neighbour on
    // the other side stands in (the checkerboard needs a stored pixel).
    int NeighbourWeight(int x, int y) const {
        static constexpr int kWeights[4] = {0, 3, 5, 8};
        const int extentX = mGridWidth * mBlockWidth;
        const int extentY = mGridHeight * kBlockHeight;
        if (mWrap) {
            x &= extentX - 1;
            y &= extentY - 1;
        } else {
            if (x < 0) x = 1;
            if (x >= extentX) x = extentX - 2;
            if (y < 0) y = 1;
            if (y >= extentY) y = extentY - 2;
        }
        bool modeBit, stored;
        return kWeights[StoredModulation(x, y, modeBit, stored)];
    }

    void DecodePixel(int x, int y, uint8_t* out) const {
        int bx0, bx1, by0, by1;
        Neighbours(x, mBlockWidth, mWidth, mGridWidth, bx0, bx1);
        Neighbours(y, kBlockHeight, mHeight, mGridHeight, by0, by1);
        const uint32_t words[4] = {BlockAt(bx0, by0).colours, BlockAt(bx1, by0).colours,
                                   BlockAt(bx0, by1).colours, BlockAt(bx1, by1).colours};
        int a[4], b[4];
        Interpolate(words, false, x, y, a);
        Interpolate(words, true, x, y, b);

        bool modeBit, stored;
        const int value = StoredModulation(x, y, modeBit, stored);
        int weight;
        bool punchThrough = false;
        if (!mTwoBit) {
            static constexpr int kPlain[4] = {0, 3, 5, 8};
            static constexpr int kPunch[4] = {0, 4, 4, 8};
            weight = modeBit ? kPunch[value] : kPlain[value];
            punchThrough = modeBit && value == 2;
        } else if (stored) {
            static constexpr int kWeights[4] = {0, 3, 5, 8};
            weight = kWeights[value];
        } else {
            weight = (NeighbourWeight(x - 1, y) + NeighbourWeight(x + 1, y) +
                      NeighbourWeight(x, y - 1) + NeighbourWeight(x, y + 1) + 2) /
                     4;
        }
        for (int k = 0; k < 4; ++k)
            out[k] = static_cast<uint8_t>((a[k] * 8 + weight * (b[k] - a[k])) >> 3);
        if (punchThrough) out[3] = 0;
    }

    // Bilinear blend of one colour of the four blocks around the pixel,
    // brought to 8 bits per channel.
    void Interpolate(const uint32_t words[4], bool isB, int x, int y, int result[4]) const {
        static constexpr int kV[4] = {2, 3, 0, 1};
        static constexpr int kU2[8] = {4, 5, 6, 7, 0, 1, 2, 3};
        static constexpr int kU4[4] = {2, 3, 0, 1};
        const int v = kV[y & 3];
        const int u = mTwoBit ? kU2[x & 7] : kU4[x & 3];
        const int scale = mTwoBit ? 8 : 4;
        const Colour tl = UnpackColour(words[0], isB);
        const Colour tr = UnpackColour(words[1], isB);
        const Colour bl = UnpackColour(words[2], isB);
        const Colour br = UnpackColour(words[3], isB);
        for (int k = 0; k < 4; ++k) {
            const int top = tl.c[k] * scale + u * (tr.c[k] - tl.c[k]);
            const int bottom = bl.c[k] * scale + u * (br.c[k] - bl.c[k]);
            result[k] = (bottom - top) * v + top * 4;
        }
        if (mTwoBit) {
            for (int k = 0; k < 3; ++k) result[k] >>= 2;
            result[3] >>= 1;
        } else {
            for (int k = 0; k < 3; ++k) result[k] >>= 1;
        }
        for (int k = 0; k < 3; ++k) result[k] += result[k] >> 5;
        result[3] += result[3] >> 4;
    }

    const uint8_t* mData;
    bool mTwoBit;
    int mWidth;
    int mHeight;
    bool mWrap;
    int mBlockWidth;
    int mGridWidth;
    int mGridHeight;
};

}  // namespace

uint64_t PvrtcDataSize(bool twoBit, int width, int height) {
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)) return 0;
    const uint64_t columns = std::max(2, width / (twoBit ? 8 : 4));
    const uint64_t rows = std::max(2, height / kBlockHeight);
    return columns * rows * 8;
}

bool DecompressPvrtc(const uint8_t* data, size_t size, bool twoBit, int width, int height,
                     bool wrap, uint8_t* output) {
    const uint64_t needed = PvrtcDataSize(twoBit, width, height);
    if (needed == 0 || !data || !output || size < needed) return false;
    PvrtcImage(data, twoBit, width, height, wrap).Decode(output);
    return true;
}

}  // namespace Engine
