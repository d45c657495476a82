#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/ImageLib/PvrtcDecoder.h"

namespace Engine {
namespace {

using Bytes = std::vector<uint8_t>;

// Opaque 5-bit colours: A keeps 4 bits of blue (its bit 0 is the mode bit).
uint32_t OpaqueA(int r, int g, int b) {
    return 0x8000u | (r << 10) | (g << 5) | (b & 0x1E);
}
uint32_t OpaqueB(int r, int g, int b) {
    return 0x8000u | (r << 10) | (g << 5) | b;
}

void PutBlock(Bytes& data, size_t index, uint32_t modulation, uint32_t a, uint32_t b, bool mode) {
    const uint32_t colours = (b << 16) | a | (mode ? 1 : 0);
    if (data.size() < (index + 1) * 8) data.resize((index + 1) * 8);
    for (int i = 0; i < 4; ++i) {
        data[index * 8 + i] = static_cast<uint8_t>(modulation >> (8 * i));
        data[index * 8 + 4 + i] = static_cast<uint8_t>(colours >> (8 * i));
    }
}

Bytes Uniform(size_t blocks, uint32_t modulation, uint32_t a, uint32_t b, bool mode) {
    Bytes data;
    for (size_t i = 0; i < blocks; ++i) PutBlock(data, i, modulation, a, b, mode);
    return data;
}

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

std::ostream& operator<<(std::ostream& out, const Rgba& c) {
    return out << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

Rgba At(const Bytes& out, int width, int x, int y) {
    const uint8_t* p = out.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Red A, blue B: each modulation weight w of 8 gives (255 * (8 - w) / 8,
// 0, 255 * w / 8) rounded down.
const Rgba kWeight0 = {255, 0, 0, 255};
const Rgba kWeight3 = {159, 0, 95, 255};
const Rgba kWeight5 = {95, 0, 159, 255};
const Rgba kWeight8 = {0, 0, 255, 255};

TEST(ImageLibPvrtcTest, DataSizeCoversTheBlockGrid) {
    EXPECT_EQ(PvrtcDataSize(false, 32, 32), 512u);
    EXPECT_EQ(PvrtcDataSize(true, 8, 8), 32u);
    EXPECT_EQ(PvrtcDataSize(false, 1, 1), 32u);
    EXPECT_EQ(PvrtcDataSize(true, 64, 16), 8u * 4 * 8);
    EXPECT_EQ(PvrtcDataSize(false, 12, 8), 0u);
    EXPECT_EQ(PvrtcDataSize(false, 0, 8), 0u);
}

TEST(ImageLibPvrtcTest, FourBitModulationWeights) {
    // Pixel (x, y) of every block holds value x: weights 0, 3, 5, 8.
    const Bytes data = Uniform(4, 0xE4E4E4E4, OpaqueA(31, 0, 0), OpaqueB(0, 0, 31), false);
    Bytes out(8 * 8 * 4);
    ASSERT_TRUE(DecompressPvrtc(data.data(), data.size(), false, 8, 8, true, out.data()));
    const Rgba expected[4] = {kWeight0, kWeight3, kWeight5, kWeight8};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(At(out, 8, x, y), expected[x % 4]) << x << "," << y;
}

TEST(ImageLibPvrtcTest, PunchThroughValueIsTransparent) {
    const Bytes data = Uniform(4, 0xE4E4E4E4, OpaqueA(31, 0, 0), OpaqueB(0, 0, 31), true);
    Bytes out(8 * 8 * 4);
    ASSERT_TRUE(DecompressPvrtc(data.data(), data.size(), false, 8, 8, false, out.data()));
    // Weights 0, 4, 4, 8; value 2 clears alpha.
    const Rgba expected[4] = {kWeight0, {127, 0, 127, 255}, {127, 0, 127, 0}, kWeight8};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(out, 8, x, 0), expected[x]) << x;
}

TEST(ImageLibPvrtcTest, TranslucentColours) {
    // A: 3-bit alpha 7, 4-bit red and green 15, 3-bit blue 7 -> all channels
    // at full 5-bit range, alpha 14 of 15. B: alpha 0, blue 4 bits 15.
    const uint32_t a = (7u << 12) | (15u << 8) | (15u << 4) | 0xE;
    const uint32_t b = 0xF;
    const Bytes data = Uniform(4, 0, a, b, false);
    Bytes out(8 * 8 * 4);
    ASSERT_TRUE(DecompressPvrtc(data.data(), data.size(), false, 8, 8, true, out.data()));
    EXPECT_EQ(At(out, 8, 3, 3), (Rgba{255, 255, 255, 238}));

    const Bytes allB = Uniform(4, 0xFFFFFFFF, a, b, false);
    ASSERT_TRUE(DecompressPvrtc(allB.data(), allB.size(), false, 8, 8, true, out.data()));
    EXPECT_EQ(At(out, 8, 3, 3), (Rgba{0, 0, 255, 0}));
}

TEST(ImageLibPvrtcTest, TwoBitDirectModulation) {
    // One bit per pixel: bit set -> B, clear -> A; columns alternate.
    const Bytes data = Uniform(4, 0xAAAAAAAA, OpaqueA(31, 0, 0), OpaqueB(0, 0, 31), false);
    Bytes out(16 * 8 * 4);
    ASSERT_TRUE(DecompressPvrtc(data.data(), data.size(), true, 16, 8, true, out.data()));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(At(out, 16, x, y), x % 2 ? kWeight8 : kWeight0) << x << "," << y;
}

TEST(ImageLibPvrtcTest, TwoBitInterpolatedModulation) {
    // Stored pixels (x + y even) of rows 0 and 2 hold 3, of rows 1 and 3
    // hold 0; every other pixel averages its four neighbours to weight 4.
    for (bool wrap : {true, false}) {
        const Bytes data = Uniform(4, 0x00FF00FF, OpaqueA(31, 0, 0), OpaqueB(0, 0, 31), true);
        Bytes out(16 * 8 * 4);
        ASSERT_TRUE(DecompressPvrtc(data.data(), data.size(), true, 16, 8, wrap, out.data()));
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                const bool stored = ((x ^ y) & 1) == 0;
                const Rgba expected =
                    !stored ? Rgba{127, 0, 127, 255} : (y % 2 ? kWeight0 : kWeight8);
                EXPECT_EQ(At(out, 16, x, y), expected) << x << "," << y << " wrap " << wrap;
            }
        }
    }
}

// Block (bx, by) with a colour of its own at the pixel where only it counts.
TEST(ImageLibPvrtcTest, BlocksAreStoredInTwiddledOrder) {
    struct Case {
        int width, height;
        std::vector<int> storedIndex;  // block (bx, by) row by row -> index in the data
    };
    const Case cases[] = {
        {16, 8, {0, 2, 4, 6, 1, 3, 5, 7}},  // 4 x 2 blocks: x's high bit goes above
        {8, 16, {0, 2, 1, 3, 4, 6, 5, 7}},  // 2 x 4 blocks: y's high bit goes above
        {16, 16, {0, 2, 8, 10, 1, 3, 9, 11, 4, 6, 12, 14, 5, 7, 13, 15}},
    };
    for (const Case& c : cases) {
        const int columns = c.width / 4;
        const int rows = c.height / 4;
        Bytes data;
        for (int k = 0; k < columns * rows; ++k) {
            const uint32_t colour = OpaqueB(k * 2, 31 - k * 2, 0);
            PutBlock(data, static_cast<size_t>(k), 0, colour & 0xFFFE, colour, false);
        }
        Bytes out(static_cast<size_t>(c.width) * c.height * 4);
        ASSERT_TRUE(
            DecompressPvrtc(data.data(), data.size(), false, c.width, c.height, true, out.data()));
        for (int by = 0; by < rows; ++by) {
            for (int bx = 0; bx < columns; ++bx) {
                const int k = c.storedIndex[by * columns + bx];
                const int r = k * 2 * 8 + (k * 2 * 8 >> 5);
                const int g = (31 - k * 2) * 8 + ((31 - k * 2) * 8 >> 5);
                EXPECT_EQ(At(out, c.width, bx * 4 + 2, by * 4 + 2), (Rgba{r, g, 0, 255}))
                    << c.width << "x" << c.height << " block " << bx << "," << by;
            }
        }
    }
}

TEST(ImageLibPvrtcTest, EdgesBlendAcrossOnlyWhenWrapping) {
    // Left column of blocks red, right column blue, modulation 0 (colour A).
    Bytes data(32);
    const uint32_t red = OpaqueA(31, 0, 0), blue = OpaqueA(0, 0, 31);
    PutBlock(data, 0, 0, red, 0, false);   // (0, 0)
    PutBlock(data, 1, 0, red, 0, false);   // (0, 1)
    PutBlock(data, 2, 0, blue, 0, false);  // (1, 0)
    PutBlock(data, 3, 0, blue, 0, false);  // (1, 1)
    Bytes out(8 * 8 * 4);
    ASSERT_TRUE(DecompressPvrtc(data.data(), data.size(), false, 8, 8, false, out.data()));
    // Clamped: the outer pixels take their own block alone.
    EXPECT_EQ(At(out, 8, 0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(out, 8, 1, 5), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(At(out, 8, 4, 0), (Rgba{127, 0, 127, 255}));
    EXPECT_EQ(At(out, 8, 7, 7), (Rgba{0, 0, 255, 255}));
    // Wrapped: the left edge is halfway to the right-hand blocks.
    ASSERT_TRUE(DecompressPvrtc(data.data(), data.size(), false, 8, 8, true, out.data()));
    EXPECT_EQ(At(out, 8, 0, 0), (Rgba{127, 0, 127, 255}));
    EXPECT_EQ(At(out, 8, 2, 0), (Rgba{255, 0, 0, 255}));
}

TEST(ImageLibPvrtcTest, RefusesSidesAndShortData) {
    const Bytes data = Uniform(4, 0, OpaqueA(1, 1, 1), OpaqueB(1, 1, 1), false);
    Bytes out(16 * 16 * 4, 0xCD);
    EXPECT_FALSE(DecompressPvrtc(data.data(), data.size(), false, 12, 8, false, out.data()));
    EXPECT_FALSE(DecompressPvrtc(data.data(), data.size(), false, 8, 0, false, out.data()));
    EXPECT_FALSE(DecompressPvrtc(data.data(), data.size() - 1, false, 8, 8, false, out.data()));
    EXPECT_FALSE(DecompressPvrtc(data.data(), data.size(), false, 16, 8, false, out.data()));
    EXPECT_EQ(out, Bytes(16 * 16 * 4, 0xCD));
    // Images smaller than a block still decode from the 2 x 2 minimum grid.
    EXPECT_TRUE(DecompressPvrtc(data.data(), data.size(), true, 1, 2, false, out.data()));
}

}  // namespace
}  // namespace Engine
