/*
 * Checks how GetImage finds a picture. ImageCandidatePaths turns a path into the file names to
 * try, and GetImage tries them in order, returning the first one that is a file and decodes. The
 * last test checks Image::Create's size limits and the hand-over of its pixel buffer.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ImageLibTestSupport.h"
#include "graphics/ImageLib/ImageLib.h"

namespace ImageLibTest {
namespace {

TEST(ImageLibGetImageTest, CandidatePathsFollowTheExtension) {
    struct Case {
        const char* path;
        std::vector<std::string> tried;
    };
    // Without an extension, the order is TGA, JPEG, PNG, then GIF. A known extension is lowercased
    // and tried alone. Only a dot after the last slash or backslash counts, and a bare trailing
    // dot tries nothing.
    const Case cases[] = {
        {"art/box", {"art/box.tga", "art/box.jpg", "art/box.png", "art/box.gif"}},
        {"art/box.PNG", {"art/box.png"}},
        {"art/box.Jpg", {"art/box.jpg"}},
        {"art/box.gif", {"art/box.gif"}},
        // The dot lies in a folder name: no extension.
        {"art.old/box",
         {"art.old/box.tga", "art.old/box.jpg", "art.old/box.png", "art.old/box.gif"}},
        {"art.old\\box",
         {"art.old\\box.tga", "art.old\\box.jpg", "art.old\\box.png", "art.old\\box.gif"}},
        // Extensions no decoder reads try nothing.
        {"art/box.bmp", {}},
        {"art/box.dds", {}},
        {"art/box.jpeg", {}},
        {"art/box.", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ImageLib::ImageCandidatePaths(c.path), c.tried) << c.path;
}

TEST(ImageLibGetImageTest, FirstFileThatDecodesWins) {
    PakTest::TempFolder folder;
    const Pixels red = {Opaque(255, 0, 0)};
    const Pixels green = {Opaque(0, 255, 0)};
    PngPicture png;
    png.rows = {0, 255, 0};
    // box: a TGA the reader refuses (24-bit), then a PNG.
    folder.Write("art/box.tga", MakeTga(1, 1, red, 24, 0x20));
    folder.Write("art/box.png", WritePng(png));
    // both: two files that decode; TGA comes first.
    folder.Write("art/both.tga", MakeTga(1, 1, red));
    folder.Write("art/both.png", WritePng(png));
    folder.Write("art.old/box.png", WritePng(png));
    // Folders named like images are not images.
    for (const char* name : {"art/dir.tga", "art/dir.jpg", "art/dir.png", "art/dir.gif"})
        std::filesystem::create_directories(folder.Path() / name);

    struct Case {
        std::string path;
        const Pixels* expected;  // null: no image
    };
    // "art/both.PNG" reaches the lowercase file through the lowercased candidate. "art/box.tga"
    // gives nothing because an explicit extension tries only that one file, with no fallback to
    // box.png. The directories under art/dir are never taken as images.
    const Case cases[] = {
        {"art/box", &green},       {"art/both", &red},       {"art/both.png", &green},
        {"art/both.PNG", &green},  {"art/box.tga", nullptr}, {"art/box.gif", nullptr},
        {"art/both.bmp", nullptr}, {"art.old/box", &green},  {"art/missing", nullptr},
        {"art/dir", nullptr},
    };
    for (const Case& c : cases) {
        const auto image = ImageLib::GetImage(folder.File(c.path), 0);
        if (!c.expected) {
            EXPECT_EQ(image, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(image, nullptr) << c.path;
        EXPECT_EQ(Pixels(image->GetBits(), image->GetBits() + 1), *c.expected) << c.path;
    }
}

TEST(ImageLibGetImageTest, ImageSizesAreBounded) {
    using ImageLib::Image;
    struct Case {
        int width, height;
        bool made;
    };
    // Each side must lie in 1..kMaxSide, and 65535 x 65535 is refused as well.
    const Case cases[] = {
        {1, 1, true},
        {Image::kMaxSide, 1, true},
        {0, 5, false},
        {5, 0, false},
        {-1, 5, false},
        {Image::kMaxSide + 1, 1, false},
        {1, Image::kMaxSide + 1, false},
        {65535, 65535, false},
    };
    for (const Case& c : cases) {
        const auto image = Image::Create(c.width, c.height, true);
        EXPECT_EQ(image != nullptr, c.made) << c.width << " x " << c.height;
    }
    const auto image = Image::Create(3, 2, true);
    ASSERT_NE(image, nullptr);
    // A new image starts zero-filled.
    EXPECT_EQ(Pixels(image->GetBits(), image->GetBits() + 6), Pixels(6, 0));
    // TakeBits hands the buffer to the caller. The image is left with null bits but keeps its
    // width and height.
    auto bits = image->TakeBits();
    EXPECT_NE(bits, nullptr);
    EXPECT_EQ(image->GetBits(), nullptr);
    EXPECT_EQ(image->GetWidth(), 3);
    EXPECT_EQ(image->GetHeight(), 2);
}

}  // namespace
}  // namespace ImageLibTest
