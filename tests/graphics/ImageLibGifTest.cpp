/*
 * Checks the GIF reader on files assembled by GifBuilder and LzwRaw, comparing each pixel with
 * what its palette index should give. Every read writes the bytes to the same file in the
 * fixture's temp folder and passes that path to ReadGif. The cases cover global and local tables,
 * transparency, interlacing and reading only the first frame. They also cover refusals of broken
 * structure and damaged code streams, where pixels decoded so far are kept and the rest stay 0.
 */
#include <gtest/gtest.h>

#include <random>

#include "ImageLibTestSupport.h"
#include "graphics/ImageLib/ImageLib.h"

namespace ImageLibTest {
namespace {

// Distinct 0xRRGGBB colours (the blue byte is the index).
std::vector<uint32_t> Palette(int count) {
    std::vector<uint32_t> palette;
    // Entries stay distinct for up to 256 colours, because the low byte is the index itself.
    for (uint32_t i = 0; i < static_cast<uint32_t>(count); ++i)
        palette.push_back((((i * 37) & 0xFF) << 16) | (((i * 101) & 0xFF) << 8) | i);
    return palette;
}

Pixels Expected(const std::vector<int>& indices, const std::vector<uint32_t>& palette,
                int transparent = -1) {
    Pixels pixels;
    // The transparent index reads as 0 and every other index as its opaque palette colour, so a 0
    // in a result means either transparent or not decoded.
    for (int index : indices)
        pixels.push_back(index == transparent ? 0 : 0xFF000000u | palette[index]);
    return pixels;
}

std::vector<int> RandomIndices(size_t count, int colours, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<int> indices(count);
    // Runs of repeats give the encoder long strings to find.
    for (size_t i = 0; i < count; ++i)
        indices[i] =
            (i > 0 && random() % 3 == 0) ? indices[i - 1] : static_cast<int>(random() % colours);
    return indices;
}

class ImageLibGifTest : public ::testing::Test {
protected:
    std::unique_ptr<ImageLib::Image> Read(const Bytes& file) {
        // Each call overwrites t.gif, so only the latest bytes are read.
        return ImageLib::ReadGif(mFolder.Write("t.gif", file));
    }
    static Pixels Bits(const ImageLib::Image& image) {
        // Reads width x height pixels, row-major.
        return Pixels(image.GetBits(), image.GetBits() + image.GetWidth() * image.GetHeight());
    }
    PakTest::TempFolder mFolder;
};

TEST_F(ImageLibGifTest, DecodesExactPixels) {
    struct Case {
        const char* name;
        int width, height, colours;
        bool local;
        unsigned seed;
    };
    const Case cases[] = {
        {"4 colours, global table", 5, 3, 4, false, 1},
        {"16 colours, local table", 7, 6, 16, true, 2},
        {"256 colours, table fills and clears", 64, 64, 256, false, 3},
        {"2 colours, long runs", 40, 30, 2, false, 4},
    };
    for (const Case& c : cases) {
        const auto palette = Palette(c.colours);
        const auto indices =
            RandomIndices(static_cast<size_t>(c.width) * c.height, c.colours, c.seed);
        // With a local table, the global table is a 2-colour decoy and the expected colours come
        // from the local palette, so the case passes only if the local table overrides the global
        // one.
        GifBuilder gif(c.width, c.height, c.local ? Palette(2) : palette);
        gif.Frame(c.width, c.height, indices, c.local ? palette : std::vector<uint32_t>{})
            .Trailer();
        const auto image = Read(gif.Get());
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(image->GetWidth(), c.width) << c.name;
        EXPECT_EQ(image->GetHeight(), c.height) << c.name;
        EXPECT_EQ(Bits(*image), Expected(indices, palette)) << c.name;
    }
}

// The 10 x 10 four-colour example image commonly used to explain the format,
// its bytes written out by hand.
TEST_F(ImageLibGifTest, DecodesAHandWrittenFile) {
    Bytes file = {'G',  'I',  'F',  '8',  '9',  'a',  10,   0,    10,   0,    0x91, 0,
                  0,    0xFF, 0xFF, 0xFF, 0xFF, 0,    0,    0,    0,    0xFF, 0,    0,
                  0,    0x21, 0xF9, 4,    0,    0,    0,    0,    0,    0x2C, 0,    0,
                  0,    0,    10,   0,    10,   0,    0,    2,    0x16, 0x8C, 0x2D, 0x99,
                  0x87, 0x2A, 0x1C, 0xDC, 0x33, 0xA0, 0x02, 0x75, 0xEC, 0x95, 0xFA, 0xA8,
                  0xDE, 0x60, 0x8C, 0x04, 0x91, 0x4C, 0x01, 0,    0x3B};
    const char* rows[] = {"1111122222", "1111122222", "1111122222", "1110000222", "1110000222",
                          "2220000111", "2220000111", "2222211111", "2222211111", "2222211111"};
    const uint32_t colours[] = {0xFFFFFFFF, 0xFFFF0000, 0xFF0000FF};
    Pixels expected;
    // Each digit picks an entry of colours, one character per pixel.
    for (const char* row : rows)
        for (const char* c = row; *c; ++c) expected.push_back(colours[*c - '0']);
    const auto image = Read(file);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Bits(*image), expected);
}

TEST_F(ImageLibGifTest, TransparentIndexReadsAsZero) {
    const auto palette = Palette(8);
    const std::vector<int> indices = {5, 1, 5, 7, 0, 5};
    GifBuilder gif(3, 2, palette);
    // A comment block placed before the control extension must not disturb the transparency it
    // sets.
    gif.Comment("made by hand").Transparent(5).Frame(3, 2, indices).Trailer();
    const auto image = Read(gif.Get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Bits(*image), Expected(indices, palette, 5));
}

TEST_F(ImageLibGifTest, InterlacedRowsFillInPassOrder) {
    // One pixel per row; the n-th coded row gets colour n.
    const auto palette = Palette(16);
    std::vector<int> stream;
    for (int i = 0; i < 10; ++i) stream.push_back(i);
    GifBuilder gif(1, 10, palette);
    gif.Frame(1, 10, stream, {}, true).Trailer();
    const auto image = Read(gif.Get());
    ASSERT_NE(image, nullptr);
    // Coded row n lands in row order[n]: rows 0 and 8 come first, then 4, then 2 and 6, then the
    // odd rows.
    const int order[] = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
    Pixels expected(10);
    for (int n = 0; n < 10; ++n) expected[order[n]] = 0xFF000000u | palette[n];
    EXPECT_EQ(Bits(*image), expected);
}

TEST_F(ImageLibGifTest, OnlyTheFirstFrameIsRead) {
    const auto palette = Palette(4);
    GifBuilder gif(2, 2, palette);
    // The second frame's transparency and pixels are ignored, so index 1 stays opaque.
    gif.Frame(2, 2, {0, 1, 2, 3}).Transparent(1).Frame(2, 2, {3, 3, 3, 3}).Trailer();
    const auto image = Read(gif.Get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Bits(*image), Expected({0, 1, 2, 3}, palette));
}

TEST_F(ImageLibGifTest, RefusesBrokenStructure) {
    const auto palette = Palette(4);
    const Bytes goodData = LzwEncode({0, 1, 2, 3}, 2);
    struct Case {
        const char* name;
        Bytes file;
    };
    // A frame with no trailer still reads (IndexAbove255IsBeyondThePalette has none), so each case
    // here fails for its named fault. Minimum code sizes 0 and 12 are both refused.
    const Case cases[] = {
        {"other signature", GifBuilder(2, 2, palette, "GIF90a").Frame(2, 2, {0, 1, 2, 3}).Get()},
        {"trailer before any image", GifBuilder(2, 2, palette).Trailer().Get()},
        {"no image and no trailer", GifBuilder(2, 2, palette).Comment("x").Get()},
        {"no colour table", GifBuilder(2, 2, {}).Frame(2, 2, {0, 1, 2, 3}).Get()},
        {"zero width", GifBuilder(2, 2, palette).FrameWithData(0, 2, goodData).Get()},
        {"zero height", GifBuilder(2, 2, palette).FrameWithData(2, 0, goodData).Get()},
        {"minimum code size 0",
         GifBuilder(2, 2, palette).FrameWithData(2, 2, LzwRaw(0, {{1, 1}})).Get()},
        {"minimum code size 12",
         GifBuilder(2, 2, palette).FrameWithData(2, 2, LzwRaw(12, {{4096, 13}})).Get()},
        {"oversized image", GifBuilder(2, 2, palette).FrameWithData(65535, 65535, goodData).Get()},
        {"empty", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Read(c.file), nullptr) << c.name;
}

TEST_F(ImageLibGifTest, DamagedDataGivesThePartDecoded) {
    const auto palette = Palette(4);
    const uint32_t p0 = 0xFF000000u | palette[0];
    const uint32_t p1 = 0xFF000000u | palette[1];
    const uint32_t p3 = 0xFF000000u | palette[3];
    // Codes for minimum size 2: clear 4, end 5, first free 6.
    struct Case {
        const char* name;
        int minimumCodeSize;
        std::vector<std::pair<int, int>> codes;
        Pixels expected;  // 2 x 2
    };
    // Each pair is a code and its bit width. The first code after a clear adds no entry, so 6 is
    // the only valid new code and 7 stops decoding after p1. Code 6 straight after a clear has no
    // string yet. In the palette case, clear is 8 and end is 9 at 4 bits; literals 7 and 5 read 0
    // but still use up a pixel. In the last case, 1 then 1 adds entry 6 = (1, 1), and 1 then 0
    // adds 7. The next free code reaches 8, the width grows to 4, and 6 gives two pixels where
    // only one is left.
    const Case cases[] = {
        {"code beyond the next free code", 2, {{4, 3}, {1, 3}, {7, 3}, {1, 3}}, {p1, 0, 0, 0}},
        {"free code right after a clear", 2, {{4, 3}, {6, 3}, {1, 3}}, {0, 0, 0, 0}},
        {"end code early", 2, {{4, 3}, {3, 3}, {5, 3}, {1, 3}}, {p3, 0, 0, 0}},
        {"data runs out", 2, {{4, 3}, {1, 3}}, {p1, 0, 0, 0}},
        {"indices beyond the palette",
         3,
         {{8, 4}, {7, 4}, {1, 4}, {5, 4}, {3, 4}, {9, 4}},
         {0, p1, 0, p3}},
        // The last code stands for two pixels where one is left.
        {"more pixels than the image",
         2,
         {{4, 3}, {1, 3}, {1, 3}, {0, 3}, {6, 4}, {5, 4}},
         {p1, p1, p0, p1}},
    };
    for (const Case& c : cases) {
        const auto image = Read(GifBuilder(2, 2, palette)
                                    .FrameWithData(2, 2, LzwRaw(c.minimumCodeSize, c.codes))
                                    .Trailer()
                                    .Get());
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(Bits(*image), c.expected) << c.name;
    }
}

TEST_F(ImageLibGifTest, IndexAbove255IsBeyondThePalette) {
    // Code size 9: literals reach 511; 257 must not wrap round to entry 1.
    const auto palette = Palette(4);
    // With code size 9, clear is 512 and end is 513, at 10 bits.
    const auto image =
        Read(GifBuilder(2, 1, palette)
                 .FrameWithData(2, 1, LzwRaw(9, {{512, 10}, {257, 10}, {1, 10}, {513, 10}}))
                 .Get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Bits(*image), (Pixels{0, 0xFF000000u | palette[1]}));
}

TEST_F(ImageLibGifTest, FullTableWithoutClearStopsDecoding) {
    const auto palette = Palette(256);
    const auto indices = RandomIndices(128 * 128, 256, 9);
    GifBuilder gif(128, 128, palette);
    // Adds an image descriptor (separator, left and top 0, 128 x 128, no flags), then a code
    // stream with no clear codes, so the 4096-entry table fills up.
    gif.Raw({',', 0, 0, 0, 0, 128, 0, 128, 0, 0}).Raw(LzwEncode(indices, 8, false));
    const auto image = Read(gif.Get());
    ASSERT_NE(image, nullptr);
    const Pixels bits = Bits(*image);
    const Pixels expected = Expected(indices, palette);
    // A prefix decodes exactly; from the first code that needs a new entry
    // in the full table on, nothing is written.
    size_t decoded = 0;
    while (decoded < bits.size() && bits[decoded] == expected[decoded]) ++decoded;
    // Of 128 x 128 = 16384 pixels, more than 4000 decode, but not all of them.
    EXPECT_GT(decoded, 4000u);
    EXPECT_LT(decoded, bits.size());
    for (size_t i = decoded; i < bits.size(); ++i) ASSERT_EQ(bits[i], 0u) << i;
}

TEST_F(ImageLibGifTest, EveryTruncationGivesNothingOrAPartialImage) {
    const auto palette = Palette(16);
    const auto indices = RandomIndices(12 * 9, 16, 5);
    GifBuilder gif(12, 9, palette);
    gif.Comment("cut").Transparent(15).Frame(12, 9, indices, {}, true).Trailer();
    const Bytes& whole = gif.Get();
    Pixels full;
    {
        const auto image = Read(whole);
        ASSERT_NE(image, nullptr);
        full = Bits(*image);
    }
    size_t images = 0;
    // Tries every prefix of the file, from empty to one byte short.
    for (size_t length = 0; length < whole.size(); ++length) {
        const auto image = Read(Bytes(whole.begin(), whole.begin() + length));
        if (!image) continue;
        ++images;
        ASSERT_EQ(image->GetWidth(), 12);
        ASSERT_EQ(image->GetHeight(), 9);
        const Pixels bits = Bits(*image);
        for (size_t i = 0; i < bits.size(); ++i)
            ASSERT_TRUE(bits[i] == full[i] || bits[i] == 0) << length << " " << i;
    }
    EXPECT_GT(images, 10u);
    // Transparent pixels are 0 in the whole image too.
    size_t zeros = 0;
    for (uint32_t p : full) zeros += p == 0;
    size_t transparent = 0;
    for (int i : indices) transparent += i == 15;
    // Every non-transparent pixel has alpha 0xFF, so the count of zeros must equal the number of
    // index-15 pixels.
    EXPECT_EQ(zeros, transparent);
}

}  // namespace
}  // namespace ImageLibTest
