/*
 * Tests ReadTga on files built by MakeTga. Uncompressed 32-bit top-left images with alpha bits are
 * read pixel for pixel, with or without an ID field. Every other header variant gives null, as do
 * a false or zero size, a missing file and every truncation.
 */
#include <gtest/gtest.h>

#include "ImageLibTestSupport.h"
#include "graphics/ImageLib/ImageLib.h"

namespace ImageLibTest {
namespace {

// Alpha bytes of 0x00, 0x12, 0x80 and 0xFF, so the test shows pixels pass through unchanged.
const Pixels kPixels = {0x80112233, 0xFF445566, 0x00778899, 0x12ABCDEF, 0xFFFFFFFF, 0x00000000};

TEST(ImageLibTgaTest, ReadsTopLeft32BitPixelsAsTheyAre) {
    PakTest::TempFolder folder;
    for (int idLength : {0, 7}) {
        const auto image =
            ImageLib::ReadTga(folder.Write("a.tga", MakeTga(3, 2, kPixels, 32, 0x28, 2, idLength)));
        ASSERT_NE(image, nullptr) << idLength;
        EXPECT_EQ(image->GetWidth(), 3);
        EXPECT_EQ(image->GetHeight(), 2);
        EXPECT_EQ(Pixels(image->GetBits(), image->GetBits() + 6), kPixels) << idLength;
    }
}

TEST(ImageLibTgaTest, RefusesWhatItCannotRead) {
    PakTest::TempFolder folder;
    Bytes truncated = MakeTga(3, 2, kPixels);
    truncated.pop_back();
    Bytes lyingSize = MakeTga(3, 2, kPixels);
    // Header bytes 12 to 15 hold the width and height.
    lyingSize[12] = lyingSize[13] = lyingSize[14] = lyingSize[15] = 0xFF;  // 65535 x 65535
    Bytes zeroWidth = MakeTga(0, 2, {});
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"24-bit", MakeTga(3, 2, kPixels, 24, 0x20)},
        {"bottom origin", MakeTga(3, 2, kPixels, 32, 0x08)},
        {"no alpha bits", MakeTga(3, 2, kPixels, 32, 0x20)},
        {"run-length", MakeTga(3, 2, kPixels, 32, 0x28, 10)},
        {"colour-mapped", MakeTga(3, 2, kPixels, 32, 0x28, 1)},
        {"pixels cut short", truncated},
        {"lying size", lyingSize},
        {"zero width", zeroWidth},
        {"header only", Bytes(truncated.begin(), truncated.begin() + 18)},
        {"empty", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageLib::ReadTga(folder.Write("bad.tga", c.file)), nullptr) << c.name;
    EXPECT_EQ(ImageLib::ReadTga(folder.File("missing.tga")), nullptr);
}

TEST(ImageLibTgaTest, EveryTruncationIsRefused) {
    PakTest::TempFolder folder;
    // Three ID bytes make cuts inside the ID field possible too: 18 + 3 + 24 = 45 bytes, so
    // prefixes of 0 to 44 bytes are tried.
    const Bytes whole = MakeTga(3, 2, kPixels, 32, 0x28, 2, 3);
    for (size_t length = 0; length < whole.size(); ++length) {
        const Bytes prefix(whole.begin(), whole.begin() + length);
        EXPECT_EQ(ImageLib::ReadTga(folder.Write("cut.tga", prefix)), nullptr) << length;
    }
}

}  // namespace
}  // namespace ImageLibTest
