/*
 * Checks the PNG reader against files that WritePng builds in memory. Each colour type and bit
 * depth must decode to exact 0xAARRGGBB pixels, and interlaced files must come out in row order.
 * Damaged, truncated, oversized, empty and missing files must all give nullptr. Every file is
 * written under one name to the fixture's temporary folder and read back through
 * ImageLib::ReadPng.
 */
#include <png.h>

#include <gtest/gtest.h>

#include "ImageLibTestSupport.h"
#include "graphics/ImageLib/ImageLib.h"

namespace ImageLibTest {
namespace {

// One round-trip case: a name for failure messages, the picture to encode and the pixels expected
// in row order.
struct PngCase {
    const char* name;
    PngPicture picture;
    Pixels expected;
};

// 3 x 2 images in each layout the reader must bring to B, G, R, A.
std::vector<PngCase> RoundTripCases() {
    std::vector<PngCase> cases;
    {
        PngPicture s;
        s.width = 3;
        s.height = 2;
        s.colourType = PNG_COLOR_TYPE_RGB;
        s.rows = {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 40, 50, 60, 255, 255, 255};
        cases.push_back({"RGB",
                         s,
                         {Opaque(255, 0, 0), Opaque(0, 255, 0), Opaque(0, 0, 255), Opaque(1, 2, 3),
                          Opaque(40, 50, 60), Opaque(255, 255, 255)}});
    }
    {
        PngPicture s;
        s.width = 3;
        s.height = 2;
        s.colourType = PNG_COLOR_TYPE_RGBA;
        // Alpha moves to the top byte, so (255, 0, 0, 128) becomes 0x80FF0000.
        s.rows = {255, 0, 0, 128, 0, 255, 0, 0, 0, 0,  255, 255,
                  1,   2, 3, 4,   5, 6,   7, 8, 9, 10, 11,  12};
        cases.push_back(
            {"RGBA", s, {0x80FF0000, 0x0000FF00, 0xFF0000FF, 0x04010203, 0x08050607, 0x0C090A0B}});
    }
    {
        PngPicture s;
        s.width = 3;
        s.height = 2;
        s.colourType = PNG_COLOR_TYPE_GRAY;
        s.rows = {0, 100, 255, 7, 8, 9};
        cases.push_back({"grey",
                         s,
                         {Opaque(0, 0, 0), Opaque(100, 100, 100), Opaque(255, 255, 255),
                          Opaque(7, 7, 7), Opaque(8, 8, 8), Opaque(9, 9, 9)}});
    }
    {
        PngPicture s;
        s.width = 3;
        s.height = 2;
        s.colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
        // Each grey sample fills all three colour bytes, so (20, 128) becomes 0x80141414.
        s.rows = {10, 0, 20, 128, 30, 255, 40, 1, 50, 2, 60, 3};
        cases.push_back({"grey with alpha",
                         s,
                         {0x000A0A0A, 0x80141414, 0xFF1E1E1E, 0x01282828, 0x02323232, 0x033C3C3C}});
    }
    {
        // Two bits per pixel: values 0..3 scale to 0, 85, 170, 255.
        PngPicture s;
        s.width = 3;
        s.height = 2;
        s.colourType = PNG_COLOR_TYPE_GRAY;
        s.bitDepth = 2;
        // Each 3-pixel row is padded to a whole byte: 00 01 10 plus two unused bits, then 11 10 01
        // plus two more.
        s.rows = {0b00011000, 0b11100100};
        cases.push_back({"grey 2-bit",
                         s,
                         {Opaque(0, 0, 0), Opaque(85, 85, 85), Opaque(170, 170, 170),
                          Opaque(255, 255, 255), Opaque(170, 170, 170), Opaque(85, 85, 85)}});
    }
    {
        // Entries past the end of tRNS are opaque.
        PngPicture s;
        s.width = 3;
        s.height = 2;
        s.colourType = PNG_COLOR_TYPE_PALETTE;
        s.palette = {0x112233, 0x445566, 0x778899, 0xAABBCC};
        s.transparency = {0, 128};
        // Index 1 takes alpha 128 from tRNS, giving 0x80445566.
        s.rows = {0, 1, 2, 3, 3, 0};
        cases.push_back({"paletted with tRNS",
                         s,
                         {0x00112233, 0x80445566, 0xFF778899, 0xFFAABBCC, 0xFFAABBCC, 0x00112233}});
    }
    {
        // Four bits per index.
        PngPicture s;
        s.width = 3;
        s.height = 2;
        s.colourType = PNG_COLOR_TYPE_PALETTE;
        s.bitDepth = 4;
        s.palette = {0x010203, 0x040506, 0x070809};
        // Each row takes two bytes with the high nibble first: 0x01 0x20 gives indices 0, 1, 2,
        // and 0x21 0x00 gives 2, 1, 0.
        s.rows = {0x01, 0x20, 0x21, 0x00};
        cases.push_back({"paletted 4-bit",
                         s,
                         {Opaque(1, 2, 3), Opaque(4, 5, 6), Opaque(7, 8, 9), Opaque(7, 8, 9),
                          Opaque(4, 5, 6), Opaque(1, 2, 3)}});
    }
    {
        // 16-bit samples v * 257 come out as v.
        PngPicture s;
        s.width = 3;
        s.height = 2;
        s.colourType = PNG_COLOR_TYPE_RGBA;
        s.bitDepth = 16;
        const int values[] = {10, 20, 30, 255, 40, 50, 60, 128, 70, 80, 90, 0,
                              1,  2,  3,  4,   5,  6,  7,  8,   9,  10, 11, 12};
        // Both bytes of each sample hold v, so 128 is stored as 0x8080 and must read back as 0x80,
        // its high byte.
        for (int v : values) {
            s.rows.push_back(static_cast<uint8_t>(v));
            s.rows.push_back(static_cast<uint8_t>(v));
        }
        cases.push_back({"16-bit RGBA",
                         s,
                         {0xFF0A141E, 0x8028323C, 0x0046505A, 0x04010203, 0x08050607, 0x0C090A0B}});
    }
    {
        PngPicture s;
        s.width = 2;
        s.height = 1;
        s.colourType = PNG_COLOR_TYPE_GRAY;
        s.bitDepth = 16;
        // 0x1212 and 0xFEFE must keep only their high byte.
        s.rows = {0x12, 0x12, 0xFE, 0xFE};
        cases.push_back({"16-bit grey", s, {Opaque(0x12, 0x12, 0x12), Opaque(0xFE, 0xFE, 0xFE)}});
    }
    return cases;
}

class ImageLibPngTest : public ::testing::Test {
protected:
    std::unique_ptr<ImageLib::Image> Read(const Bytes& file) {
        return ImageLib::ReadPng(mFolder.Write("t.png", file));
    }
    // Copies width times height pixels from GetBits, which assumes the rows are packed with no
    // padding between them.
    static Pixels Bits(const ImageLib::Image& image) {
        return Pixels(image.GetBits(), image.GetBits() + image.GetWidth() * image.GetHeight());
    }
    PakTest::TempFolder mFolder;
};

TEST_F(ImageLibPngTest, DecodesEveryLayoutToExactPixels) {
    // Each case is encoded and then decoded, and width and height must survive as well as every
    // pixel.
    for (const PngCase& c : RoundTripCases()) {
        const auto image = Read(WritePng(c.picture));
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(image->GetWidth(), c.picture.width) << c.name;
        EXPECT_EQ(image->GetHeight(), c.picture.height) << c.name;
        EXPECT_EQ(Bits(*image), c.expected) << c.name;
    }
}

TEST_F(ImageLibPngTest, InterlacedFilesComeOutInRowOrder) {
    // 11 x 9 covers every Adam7 pass with partial blocks.
    PngPicture s;
    s.width = 11;
    s.height = 9;
    s.colourType = PNG_COLOR_TYPE_RGBA;
    Pixels expected;
    // Each channel is a different function of x and y, so a pixel that deinterlacing puts in the
    // wrong place changes the result. Alpha, 255 - x * y, never falls below 175.
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            const uint8_t r = static_cast<uint8_t>(x * 20), g = static_cast<uint8_t>(y * 25),
                          b = static_cast<uint8_t>(x + y), a = static_cast<uint8_t>(255 - x * y);
            s.rows.insert(s.rows.end(), {r, g, b, a});
            expected.push_back((uint32_t{a} << 24) | (r << 16) | (g << 8) | b);
        }
    }
    for (int depth : {8, 16}) {
        PngPicture picture = s;
        picture.interlaced = true;
        // Doubling each byte gives v * 257, so the same 8-bit expectation holds at both depths.
        if (depth == 16) {
            picture.bitDepth = 16;
            picture.rows.clear();
            for (uint8_t v : s.rows) picture.rows.insert(picture.rows.end(), {v, v});
        }
        const auto image = Read(WritePng(picture));
        ASSERT_NE(image, nullptr) << depth;
        EXPECT_EQ(Bits(*image), expected) << depth;
    }
}

TEST_F(ImageLibPngTest, RefusesDamagedFiles) {
    PngPicture s;
    s.width = 4;
    s.height = 4;
    s.colourType = PNG_COLOR_TYPE_GRAY;
    s.rows.assign(16, 77);
    const Bytes good = WritePng(s);
    // The undamaged file must decode, so each refusal below comes from the one change made to it.
    ASSERT_NE(Read(good), nullptr);

    // Returns a copy of the good file with one byte replaced.
    auto withByte = [&](size_t at, uint8_t value) {
        Bytes b = good;
        b[at] = value;
        return b;
    };
    // IHDR data starts at 16; its CRC no longer matches a changed width.
    Bytes wrongWidth = good;
    // The width becomes 0x00010004 while the stored IHDR CRC stays the same.
    wrongWidth[17] = 0x01;
    // The last byte of image data: before the IDAT CRC and the IEND chunk.
    const size_t idat = good.size() - 12 - 4 - 1;
    struct Case {
        const char* name;
        Bytes file;
    };
    // XOR with 0x5A always changes the byte. Cutting 12 bytes removes the whole IEND chunk: its
    // length, type and CRC.
    const Case cases[] = {
        {"bad signature", withByte(1, 'Q')},
        {"header CRC mismatch", wrongWidth},
        {"damaged image data", withByte(idat, static_cast<uint8_t>(good[idat] ^ 0x5A))},
        {"no IEND", Bytes(good.begin(), good.end() - 12)},
        {"empty", {}},
        {"not a PNG at all", Bytes(100, 0xAB)},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.file), nullptr) << c.name;
    // A path that was never written is refused as well.
    EXPECT_EQ(ImageLib::ReadPng(mFolder.File("missing.png")), nullptr);
}

TEST_F(ImageLibPngTest, RefusesOversizedImages) {
    // Valid headers whose sides are beyond the image limit: refused before
    // any pixel memory is taken.
    for (const auto& [w, h] : {std::pair{ImageLib::Image::kMaxSide + 1, 1},
                               std::pair{1, ImageLib::Image::kMaxSide + 1}}) {
        PngPicture s;
        s.width = w;
        s.height = h;
        s.colourType = PNG_COLOR_TYPE_GRAY;
        s.bitDepth = 1;
        // At one bit per pixel each row takes (w + 7) / 8 bytes, so the file stays small even when
        // w is one past kMaxSide.
        s.rows.assign(static_cast<size_t>((w + 7) / 8) * h, 0);
        EXPECT_EQ(Read(WritePng(s)), nullptr) << w << " x " << h;
    }
}

TEST_F(ImageLibPngTest, EveryTruncationIsRefused) {
    PngPicture s;
    s.width = 3;
    s.height = 3;
    s.colourType = PNG_COLOR_TYPE_PALETTE;
    s.palette = {0x112233, 0x445566};
    s.transparency = {7};
    s.interlaced = true;
    s.rows = {0, 1, 0, 1, 0, 1, 0, 0, 1};
    const Bytes whole = WritePng(s);
    ASSERT_NE(Read(whole), nullptr);
    // Every prefix, from empty to one byte short of the whole interlaced paletted file with tRNS,
    // must be refused.
    for (size_t length = 0; length < whole.size(); ++length)
        EXPECT_EQ(Read(Bytes(whole.begin(), whole.begin() + length)), nullptr) << length;
}

}  // namespace
}  // namespace ImageLibTest
