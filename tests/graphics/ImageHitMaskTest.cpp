// The 1-bit hit masks beside images: reading the BMP, finding it from the
// colour path, and hit tests through the image.
#include <gtest/gtest.h>

#include "ImageTestFiles.h"
#include "SpyRenderers.h"
#include "foundation/PakInterface.h"
#include "graphics/HitMaskBmp.h"
#include "graphics/Image.h"

namespace Engine {
namespace {

using Testing::MaskBmp;
using Testing::TempFolder;
using Testing::TestImage;

// Rows of '#' (solid) and '.' read back from the bit array.
std::vector<std::string> Rows(const std::vector<uint32_t>& bits, int width, int height) {
    // Bit i = x + y*width is bit i%32 of word i/32, low bit first. Rows run straight on with no
    // padding, and at() throws if the array is too short.
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const size_t bit = static_cast<size_t>(x + y * width);
            row += (bits.at(bit / 32) >> (bit % 32)) & 1u ? '#' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(ImageHitMaskTest, IndexZeroIsSolidInBothRowOrders) {
    TempFolder folder;
    // 33 wide, so each row takes two 32-bit words in the file and the map's
    // bits run on from one row into the next word.
    const std::vector<std::string> rows = {
        "#...............................#",
        "..##############################.",
        "#################################",
    };
    // Bottom-up and top-down files must read back to the same rows.
    for (bool topDown : {false, true}) {
        MaskBmp bmp;
        bmp.rows = rows;
        bmp.topDown = topDown;
        const std::string path = folder.Write("mask.bmp", bmp.Bytes());
        std::vector<uint32_t> bits;
        int width = 0, height = 0;
        ASSERT_TRUE(ReadHitMaskBmp(path, bits, width, height)) << topDown;
        EXPECT_EQ(width, 33);
        EXPECT_EQ(height, 3);
        EXPECT_EQ(bits.size(), 4u);  // 99 bits
        EXPECT_EQ(Rows(bits, width, height), rows) << "top-down " << topDown;
    }
}

TEST(ImageHitMaskTest, OtherFilesAreRefused) {
    struct Case {
        const char* what;
        void (*change)(MaskBmp&);
        long keep;  // bytes of the file kept; -1 keeps all
    };
    // Each case breaks one header field or cuts the bytes. 14 + 40 + 8 + 4*4 - 1 is the file
    // header, the 40-byte info header, two 4-byte palette entries and four 4-byte rows, less one
    // byte.
    const Case cases[] = {
        {"24 bits per pixel", [](MaskBmp& b) { b.bitsPerPixel = 24; }, -1},
        {"64-byte info header", [](MaskBmp& b) { b.headerSize = 64; }, -1},
        {"info header under 40 bytes", [](MaskBmp& b) { b.headerSize = 12; }, -1},
        {"compressed", [](MaskBmp& b) { b.compression = 1; }, -1},
        {"two planes", [](MaskBmp& b) { b.planes = 2; }, -1},
        {"not BM", [](MaskBmp& b) { b.type = 0x4142; }, -1},
        {"width 0", [](MaskBmp& b) { b.widthField = 0; }, -1},
        {"height 0", [](MaskBmp& b) { b.heightField = 0; }, -1},
        {"huge width", [](MaskBmp& b) { b.widthField = 0xFFFFFFFFu; }, -1},
        {"huge height", [](MaskBmp& b) { b.heightField = 0x7FFFFFFF; }, -1},
        {"most negative height", [](MaskBmp& b) { b.heightField = 0x80000000u; }, -1},
        {"rows claimed past the end", [](MaskBmp& b) { b.heightField = 40; }, -1},
        {"last row cut short", [](MaskBmp&) {}, 14 + 40 + 8 + 4 * 4 - 1},
        {"header cut short", [](MaskBmp&) {}, 30},
        {"empty file", [](MaskBmp&) {}, 0},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        MaskBmp bmp;
        bmp.rows = {"#..#", ".##.", "#..#", "...."};
        c.change(bmp);
        std::vector<uint8_t> bytes = bmp.Bytes();
        if (c.keep >= 0) bytes.resize(static_cast<size_t>(c.keep));
        const std::string path = folder.Write("mask.bmp", bytes);
        std::vector<uint32_t> bits;
        // -7 marks outputs that must be left untouched when a file is refused.
        int width = -7, height = -7;
        EXPECT_FALSE(ReadHitMaskBmp(path, bits, width, height)) << c.what;
        EXPECT_EQ(width, -7) << c.what;
    }
    std::vector<uint32_t> bits;
    int width = 0, height = 0;
    // A file that does not exist is refused as well.
    EXPECT_FALSE(ReadHitMaskBmp(folder.File("missing.bmp"), bits, width, height));
}

TEST(ImageHitMaskTest, MaskPathReplacesTheLastDotOfTheWholePath) {
    const struct {
        const char* color;
        const char* mask;
    } cases[] = {
        {"sprites/box.png", "sprites/box_mask.bmp"},
        {"sprites/box", "sprites/box_mask.bmp"},
        {"data.old/box", "data_mask.bmp"},
        {"a.b.c", "a.b_mask.bmp"},
        {"", "_mask.bmp"},
    };
    // The mask path cuts at the last dot anywhere in the path, even in a folder name, and appends
    // _mask.bmp. With no dot it only appends, so the empty path gives _mask.bmp.
    for (const auto& c : cases) EXPECT_EQ(Image::MaskPathFor(c.color), c.mask) << c.color;
}

// SetSourceFiles finds the mask through the pak file system.
class ImageSourceFilesTest : public ::testing::Test {
protected:
    // Declared first, so pak is built before image and destroyed after it.
    PakInterface pak;
    TempFolder folder;
    TestImage image;
};

TEST_F(ImageSourceFilesTest, MaskBesideTheColourFileGivesTheHitMap) {
    MaskBmp bmp;
    bmp.rows = {"##..", "##..", "....", "...."};
    folder.Write("box_mask.bmp", bmp.Bytes());
    image.SetSize(8, 8);
    // Only box_mask.bmp is written; box.png itself never exists here.
    image.SetSourceFiles(folder.File("box.png"), folder.File("box_alpha.png"));
    ASSERT_TRUE(image.HasHitMap());
    EXPECT_EQ(image.ColorPath(), folder.File("box.png"));
    EXPECT_EQ(image.GetStageCount(), 1);

    // The 4 x 4 map is stretched over the 8 x 8 image.
    EXPECT_TRUE(image.HitTest(0.0f, 0.0f));
    EXPECT_TRUE(image.HitTest(3.9f, 3.9f));
    // A point maps to map cell x*4/8, truncated. 3.9 gives 1, which is solid, and 4.0 gives 2,
    // which is empty. 8.0 gives 4, past the map, so it is a miss, and -0.5 gives -0.25, which
    // truncates to 0.
    EXPECT_FALSE(image.HitTest(4.0f, 0.0f));
    EXPECT_FALSE(image.HitTest(7.9f, 7.9f));
    EXPECT_FALSE(image.HitTest(8.0f, 0.0f));  // past the map
    EXPECT_TRUE(image.HitTest(-0.5f, 0.0f));  // truncates to 0: inside
    // TestHitBit takes map cells directly, and cells outside 0..3 are misses.
    EXPECT_TRUE(image.TestHitBit(1, 1));
    EXPECT_FALSE(image.TestHitBit(-1, 0));
    EXPECT_FALSE(image.TestHitBit(0, 4));
}

TEST_F(ImageSourceFilesTest, WithoutAUsableMaskEveryPointHits) {
    image.SetSize(8, 8);
    image.SetSourceFiles(folder.File("plain.png"), "");
    EXPECT_FALSE(image.HasHitMap());
    // With no map, every point hits, even far outside the image, yet TestHitBit finds no bit set.
    EXPECT_TRUE(image.HitTest(3.0f, 3.0f));
    EXPECT_TRUE(image.HitTest(-100.0f, 1e9f));
    EXPECT_FALSE(image.TestHitBit(-1, 0));
    EXPECT_FALSE(image.TestHitBit(0, 0));

    // A mask that cannot be read leaves no map behind, even over an old one.
    MaskBmp good;
    good.rows = {"..", ".."};
    folder.Write("odd_mask.bmp", good.Bytes());
    image.SetSourceFiles(folder.File("odd.png"), "");
    ASSERT_TRUE(image.HasHitMap());
    // The all-empty 2x2 map makes this point a miss.
    EXPECT_FALSE(image.HitTest(1.0f, 1.0f));
    MaskBmp bad = good;
    bad.bitsPerPixel = 8;
    folder.Write("odd_mask.bmp", bad.Bytes());
    image.SetSourceFiles(folder.File("odd.png"), "");
    EXPECT_FALSE(image.HasHitMap());
    // With the map gone, the same point hits again.
    EXPECT_TRUE(image.HitTest(1.0f, 1.0f));

    // Nor does the map of files loaded before into the same image.
    folder.Write("odd_mask.bmp", good.Bytes());
    image.SetSourceFiles(folder.File("odd.png"), "");
    ASSERT_TRUE(image.HasHitMap());
    image.Release();
    image.SetSourceFiles(folder.File("plain.png"), "");
    EXPECT_FALSE(image.HasHitMap());
    EXPECT_TRUE(image.HitTest(1.0f, 1.0f));
}

TEST_F(ImageSourceFilesTest, WrapOnlyForPowerOfTwoImagesOutsideAnAtlas) {
    const struct {
        int w, h;
        bool inAtlas;
        bool wrapped;
    } cases[] = {
        {256, 128, false, true}, {100, 100, false, false}, {256, 100, false, false},
        {256, 128, true, false}, {1, 1, false, true},
    };
    // Wrapping needs both sides to be powers of two and the image to be outside an atlas. 256x128
    // wraps, 100x100 and 256x100 do not, 1x1 counts as 2^0, and an atlas placement turns wrapping
    // off even at 256x128.
    for (const auto& c : cases) {
        TestImage img;
        if (c.inAtlas)
            img.SetAtlasPlacement(0, 0, false, c.w, c.h);
        else
            img.SetSize(c.w, c.h);
        img.SetSourceFiles(folder.File("none.png"), "");
        EXPECT_EQ(img.IsWrapped(), c.wrapped) << c.w << "x" << c.h << " atlas " << c.inAtlas;
    }
}

}  // namespace
}  // namespace Engine
