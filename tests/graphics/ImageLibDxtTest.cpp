/*
 * Checks the block decoder against blocks built by hand. DecodeDxtBlock turns one block into 16
 * ARGB pixels for DXT1 to DXT5. DecodeDxt walks a surface of blocks, or of plain 32-bit pixels,
 * row by row at a given pitch. It copies out a wanted rectangle given in the same coordinates as
 * the stored one. The helpers lay out colour and alpha blocks byte by byte, so each expected pixel
 * can be worked out from the end points.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/ImageLib/DxtDecoder.h"

namespace Engine {
namespace {

using Bytes = std::vector<uint8_t>;
using Pixels = std::vector<uint32_t>;
using Block = std::array<uint32_t, 16>;

// A colour block: two 5-6-5 colours and four rows of 2-bit indices.
Bytes ColourBlock(uint16_t c0, uint16_t c1, uint8_t rowIndices) {
    // Both colours are stored low byte first. The same index byte on all four rows makes every row
    // decode alike.
    return {static_cast<uint8_t>(c0),
            static_cast<uint8_t>(c0 >> 8),
            static_cast<uint8_t>(c1),
            static_cast<uint8_t>(c1 >> 8),
            rowIndices,
            rowIndices,
            rowIndices,
            rowIndices};
}

Block Decode(const Bytes& block, int format) {
    Block pixels{};
    DecodeDxtBlock(block.data(), format, pixels.data());
    return pixels;
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kBlue = 0x001F;
// Read from the low bits, the 2-bit fields are 0, 1, 2 and 3, so pixel x of each row uses colour
// index x.
constexpr uint8_t kIndices0123 = 0b11100100;

TEST(ImageLibDxtTest, Dxt1FourAndThreeColourBlocks) {
    struct Case {
        const char* name;
        uint16_t c0, c1;
        std::array<uint32_t, 4> row;
    };
    // Red expands to 255, so colour 2 is (2 x 255 + 0) / 3 = 170 (0xAA) and colour 3 is 85 (0x55).
    // In the rounding case, 0x0841 holds 1, 2 and 1 in its 5-6-5 fields, and each expands to 8.
    // Colour 2 is then 16 / 3, giving 5, and colour 3 is 8 / 3, giving 3. The three-colour
    // midpoint 255 / 2 gives 127.
    const Case cases[] = {
        {"four colours", kRed, kBlue, {0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA}},
        // Colour 0 below colour 1: a midpoint, then transparent black.
        {"three colours", kBlue, kRed, {0xFF0000FF, 0xFFFF0000, 0xFF7F007F, 0x00000000}},
        // One step of each channel rounds to 8.
        {"rounding", 0x0841, 0x0000, {0xFF080808, 0xFF000000, 0xFF050505, 0xFF030303}},
    };
    for (const Case& c : cases) {
        const Block pixels = Decode(ColourBlock(c.c0, c.c1, kIndices0123), kDxt1);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(pixels[i], c.row[i % 4]) << c.name << " " << i;
    }
}

TEST(ImageLibDxtTest, Dxt3ExplicitAlpha) {
    // Pixel i has alpha nibble i; the colour block always has four colours.
    const Bytes alpha = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};
    const Block pixels = Decode(Concat(alpha, ColourBlock(kBlue, kRed, 0)), kDxt3);
    // Nibble n expands to n x 17, so 0xF gives 255. Every colour index is 0, so every pixel is
    // blue.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(pixels[i], (uint32_t(i * 17) << 24) | 0x0000FF) << i;
}

// Alpha block with end points a0, a1 and pixel i using index indices[i % 8].
Bytes AlphaBlock(uint8_t a0, uint8_t a1) {
    // Indices 0..7 for pixels 0..7, then again for 8..15.
    uint64_t bits = 0;
    // Each pixel takes 3 bits, 48 in all, which become the six bytes after the two end points.
    for (int i = 0; i < 16; ++i) bits |= uint64_t(i % 8) << (3 * i);
    Bytes block = {a0, a1};
    for (int i = 0; i < 6; ++i) block.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    return block;
}

TEST(ImageLibDxtTest, Dxt5InterpolatedAlpha) {
    struct Case {
        uint8_t a0, a1;
        std::array<int, 8> alpha;
    };
    // With a0 > a1, indices 2 to 7 step in sevenths: 6 x 255 / 7 = 218.6, which gives 219. With a0
    // <= a1, indices 2 to 5 step in fifths (255 / 5 = 51), and indices 6 and 7 are fixed at 0 and
    // 255, even when both end points are 100.
    const Case cases[] = {
        {255, 0, {255, 0, 219, 182, 146, 109, 73, 36}},
        {0, 255, {0, 255, 51, 102, 153, 204, 0, 255}},
        {100, 100, {100, 100, 100, 100, 100, 100, 0, 255}},
    };
    for (const Case& c : cases) {
        const Block pixels =
            Decode(Concat(AlphaBlock(c.a0, c.a1), ColourBlock(kRed, kRed, 0)), kDxt5);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(pixels[i], (uint32_t(c.alpha[i % 8]) << 24) | 0xFF0000)
                << int(c.a0) << " " << i;
    }
}

TEST(ImageLibDxtTest, PremultipliedFormatsDivideByAlpha) {
    // Colour (132, 130, 132) at alpha 136 (nibble 8) and at alpha 0.
    const Bytes alpha = {0x08, 0, 0, 0, 0, 0, 0, 0};
    // Pixel 0 has alpha 8 x 17 = 136. DXT2 scales 132 to 132 x 255 / 136 = 247.5, stored as 0xF7,
    // and 130 to 243.75, stored as 0xF3. Pixel 1 has alpha 0 and comes out all zero.
    const Block dxt2 = Decode(Concat(alpha, ColourBlock(0x8410, 0, 0)), kDxt2);
    EXPECT_EQ(dxt2[0], 0x88F7F3F7u);
    EXPECT_EQ(dxt2[1], 0x00000000u);
    // DXT3 leaves the same colour undivided.
    const Block dxt3 = Decode(Concat(alpha, ColourBlock(0x8410, 0, 0)), kDxt3);
    EXPECT_EQ(dxt3[0], 0x88848284u);
    // DXT4: end points 255 and 136, white saturates at 255.
    const Block dxt4 =
        Decode(Concat(Bytes{255, 136, 1, 0, 0, 0, 0, 0}, ColourBlock(0xFFFF, 0, 0)), kDxt4);
    // The first index byte is 1, so pixel 0 takes end point 1 (alpha 136) and pixel 1 takes end
    // point 0 (alpha 255), which leaves white as it is.
    EXPECT_EQ(dxt4[0], 0x88FFFFFFu);
    EXPECT_EQ(dxt4[1], 0xFFFFFFFFu);
}

// An 8 x 4 DXT1 surface: a red block, then a blue one; rows `pitch` apart.
Bytes TwoBlocks(int pitch) {
    Bytes data = Concat(ColourBlock(kRed, kRed, 0), ColourBlock(kBlue, kBlue, 0));
    // The bytes from 16 up to the pitch are 0xEE filler that no wanted pixel maps to.
    data.resize(static_cast<size_t>(pitch), 0xEE);
    return data;
}

TEST(ImageLibDxtTest, DecodesWholeAndPartialSurfaces) {
    // A single row of blocks: the pitch of 24 is more than the 16 bytes the two blocks need.
    const Bytes data = TwoBlocks(24);
    Pixels whole(32);
    ASSERT_TRUE(
        DecodeDxt(data.data(), kDxt1, 24, IntRect(0, 0, 8, 4), IntRect(0, 0, 8, 4), whole.data()));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(whole[y * 8 + x], x < 4 ? 0xFFFF0000u : 0xFF0000FFu);

    // Texture coordinates: the stored blocks start at (8, 4).
    Pixels part(6, 0);
    // Wanted x 10..12 is 2..4 inside the stored rectangle, so two columns fall in the red block
    // and one in the blue block. The output is 3 x 2, row-major.
    ASSERT_TRUE(
        DecodeDxt(data.data(), kDxt1, 24, IntRect(10, 5, 3, 2), IntRect(8, 4, 8, 4), part.data()));
    EXPECT_EQ(part,
              (Pixels{0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFFFF0000, 0xFFFF0000, 0xFF0000FF}));
}

TEST(ImageLibDxtTest, UncompressedRowsAreCopied) {
    // 3 x 2 stored pixels, rows 16 bytes apart.
    const Pixels stored = {1, 2, 3, 0xEE, 4, 5, 6, 0xEE};
    Pixels out(2, 0);
    // A 16-byte pitch is four pixels, so each 0xEE entry pads a row. Wanted column 11 is stored
    // column 1, which gives 2 and 5.
    ASSERT_TRUE(DecodeDxt(reinterpret_cast<const uint8_t*>(stored.data()), kDxtNone, 16,
                          IntRect(11, 20, 1, 2), IntRect(10, 20, 3, 2), out.data()));
    EXPECT_EQ(out, (Pixels{2, 5}));
}

TEST(ImageLibDxtTest, RefusesWhatItCannotDecode) {
    const Bytes data = TwoBlocks(64);
    struct Case {
        const char* name;
        int format, pitch;
        IntRect wanted, stored;
    };
    // Stored sides must be multiples of 4. DXT2 and DXT4 are refused here even though
    // DecodeDxtBlock decodes them. A pitch of 8 cannot hold two 8-byte DXT1 blocks, and a pitch of
    // 12 cannot hold four 4-byte pixels.
    const Case cases[] = {
        {"6 pixels wide", kDxt1, 64, IntRect(0, 0, 4, 4), IntRect(0, 0, 6, 4)},
        {"6 pixels high", kDxt1, 64, IntRect(0, 0, 4, 4), IntRect(0, 0, 8, 6)},
        {"premultiplied DXT2", kDxt2, 64, IntRect(0, 0, 4, 4), IntRect(0, 0, 4, 4)},
        {"premultiplied DXT4", kDxt4, 64, IntRect(0, 0, 4, 4), IntRect(0, 0, 4, 4)},
        {"unknown format", 5, 64, IntRect(0, 0, 4, 4), IntRect(0, 0, 4, 4)},
        {"wanted outside the stored rectangle", kDxt1, 64, IntRect(2, 0, 8, 4),
         IntRect(0, 0, 8, 4)},
        {"wanted before the stored rectangle", kDxtNone, 64, IntRect(0, 0, 2, 2),
         IntRect(1, 1, 4, 4)},
        {"pitch shorter than a row of blocks", kDxt1, 8, IntRect(0, 0, 8, 4), IntRect(0, 0, 8, 4)},
        {"pitch shorter than a row of pixels", kDxtNone, 12, IntRect(0, 0, 4, 1),
         IntRect(0, 0, 4, 1)},
    };
    for (const Case& c : cases) {
        // The buffer is filled with 7, so any write made before a refusal shows up.
        Pixels out(64, 7);
        EXPECT_FALSE(DecodeDxt(data.data(), c.format, c.pitch, c.wanted, c.stored, out.data()))
            << c.name;
        EXPECT_EQ(out, Pixels(64, 7)) << c.name;
    }
}

}  // namespace
}  // namespace Engine
