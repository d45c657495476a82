/*
 * Checks Color: construction from channels or a packed ARGB word, packing with each channel cut to
 * its low eight bits, channel-wise modulation as c1 * c2 / 255 truncated toward zero, and the
 * per-channel difference test. Tables of cases drive the packing and modulation checks.
 */
#include "foundation/Color.h"

#include <gtest/gtest.h>

#include <cstdint>

using Engine::Color;

namespace {

void ExpectColor(const Color& c, int32_t r, int32_t g, int32_t b, int32_t a) {
    EXPECT_EQ(c.r, r);
    EXPECT_EQ(c.g, g);
    EXPECT_EQ(c.b, b);
    EXPECT_EQ(c.a, a);
}

struct PackCase {
    Color color;
    uint32_t packed;
};

// Packing puts alpha in the top byte, then red, green and blue: Color(1, 2, 3, 4) gives
// 0x04010203, and a colour built from three channels has alpha 255. A channel of -1 has low byte
// 0xFF and packs as 0xFF; -256 has low byte 0 and packs as 0.
const PackCase kPackCases[] = {
    {Color(255, 0, 0, 128), 0x80FF0000u},
    {Color(1, 2, 3, 4), 0x04010203u},
    {Color(0x12, 0x34, 0x56), 0xFF123456u},
    {Color(), 0xFF000000u},
    // Only the low eight bits of each channel count.
    {Color(256, 0, 0, 255), 0xFF000000u},
    {Color(0, 511, 0, 0), 0x0000FF00u},
    {Color(-1, 0, 0, 0), 0x00FF0000u},
    {Color(0, 0, 0, -256), 0x00000000u},
};

struct ModulateCase {
    int32_t c1;
    int32_t c2;
    int32_t expected;
};

// Each expected value is c1 * c2 / 255, cut toward zero: 200 * 100 = 20000, and 20000 / 255 =
// 78.43 gives 78.
const ModulateCase kModulateCases[] = {
    {128, 255, 128},
    {255, 128, 128},
    {200, 100, 78},  // 78.43 truncated
    {100, 200, 78},
    {0, 255, 0},
    {1, 1, 0},
    {254, 254, 253},  // 253.0039
    {-1, 128, 0},     // -0.50 truncates toward zero, not down to -1
    {-255, 255, -255},
    {510, 255, 510},
    // Unclamped channels saturate instead of overflowing the integer.
    {INT32_MAX, INT32_MAX, INT32_MAX},
    {INT32_MIN, INT32_MAX, INT32_MIN},
};

}  // namespace

TEST(ColorTest, ConstructorsFillChannels) {
    ExpectColor(Color(), 0, 0, 0, 255);
    ExpectColor(Color(10, 20, 30), 10, 20, 30, 255);
    ExpectColor(Color(10, 20, 30, 40), 10, 20, 30, 40);
    ExpectColor(Color(0x80FF0000u), 255, 0, 0, 128);
    ExpectColor(Color(0xFF00FF00u), 0, 255, 0, 255);
    // The word reads as alpha, red, green, blue from the high byte down, so 0x01020304 gives alpha
    // 1 and red 2.
    ExpectColor(Color(0x01020304u), 2, 3, 4, 1);
}

TEST(ColorTest, PackingTable) {
    for (const PackCase& c : kPackCases) {
        SCOPED_TRACE(testing::Message()
                     << c.color.r << "," << c.color.g << "," << c.color.b << "," << c.color.a);
        EXPECT_EQ(c.color.ToPackedArgb(), c.packed);
    }
}

TEST(ColorTest, PackedWordRoundTrips) {
    const uint32_t words[] = {0x80FF0000u, 0x00000000u, 0xFFFFFFFFu, 0x7F102030u, 0xDEADBEEFu};
    // Every byte of a word fits an eight-bit channel exactly, so unpacking and packing again
    // returns the word.
    for (uint32_t w : words) EXPECT_EQ(Color(w).ToPackedArgb(), w) << std::hex << w;
}

TEST(ColorTest, ModulateTruncatesTowardZero) {
    for (const ModulateCase& c : kModulateCases) {
        SCOPED_TRACE(testing::Message() << c.c1 << " x " << c.c2);
        const Color m =
            Engine::ModulateColors(Color(c.c1, c.c1, c.c1, c.c1), Color(c.c2, c.c2, c.c2, c.c2));
        ExpectColor(m, c.expected, c.expected, c.expected, c.expected);
    }
}

TEST(ColorTest, ModulateWithWhiteKeepsEveryChannelValue) {
    const Color white(255, 255, 255, 255);
    for (int32_t v = 0; v <= 255; ++v) {
        const Color other(v, 255 - v, v / 2, 255);
        // Since v * 255 / 255 equals v exactly, white leaves every value from 0 to 255 unchanged,
        // from either side.
        ExpectColor(Engine::ModulateColors(white, other), v, 255 - v, v / 2, 255);
        ExpectColor(Engine::ModulateColors(other, white), v, 255 - v, v / 2, 255);
    }
}

TEST(ColorTest, ModulateKeepsChannelsApart) {
    // Each channel uses only its own pair: alpha is 200 * 100 / 255 = 78.4, cut to 78.
    ExpectColor(Engine::ModulateColors(Color(255, 128, 0, 200), Color(10, 255, 255, 100)), 10, 128,
                0, 78);
}

TEST(ColorTest, ColorsDifferInAnyChannel) {
    const Color base(1, 2, 3, 4);
    EXPECT_FALSE(Engine::ColorsDiffer(base, Color(1, 2, 3, 4)));
    EXPECT_TRUE(Engine::ColorsDiffer(base, Color(9, 2, 3, 4)));
    EXPECT_TRUE(Engine::ColorsDiffer(base, Color(1, 9, 3, 4)));
    EXPECT_TRUE(Engine::ColorsDiffer(base, Color(1, 2, 9, 4)));
    EXPECT_TRUE(Engine::ColorsDiffer(base, Color(1, 2, 3, 9)));
    // 256 and 0 pack alike but are different colours.
    EXPECT_TRUE(Engine::ColorsDiffer(Color(256, 0, 0), Color(0, 0, 0)));
}
