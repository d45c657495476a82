// Image files to pixels: the extension rules of LoadImagePixels and the
// colour/alpha file pairs of LoadImageWithAlpha and LoadImageWithAlphaInto,
// over generated TGA files.
#include <gtest/gtest.h>

#include "ImageTestFiles.h"
#include "graphics/ImagePixels.h"

namespace Engine {
namespace {

using Testing::TempFolder;
using Testing::Tga32;

// Copies the w * h returned pixels into a vector for comparison.
std::vector<uint32_t> Pixels(const std::unique_ptr<uint32_t[]>& pixels, int w, int h) {
    return std::vector<uint32_t>(pixels.get(), pixels.get() + w * h);
}

// Rows one word longer than the picture's, the spare word marked.
class SpacedRows : public ImageLib::PixelTarget {
public:
    static constexpr uint32_t kMark = 0xDEADBEEFu;
    // Each row is width + 1 words, and the pitch is in bytes. Every word starts as kMark, so any
    // write past the picture's width shows.
    uint32_t* Rows(int width, int height, size_t& pitch) override {
        mWidth = width;
        memory.assign(size_t(width + 1) * size_t(height), kMark);
        pitch = size_t(width + 1) * 4;
        return memory.data();
    }
    // Takes the first mWidth words of each (mWidth + 1)-word row; for width 2 these are words 0-1,
    // 3-4 and so on.
    std::vector<uint32_t> Picture() const {
        std::vector<uint32_t> out;
        for (size_t at = 0; at < memory.size(); at += size_t(mWidth) + 1)
            out.insert(out.end(), memory.begin() + at, memory.begin() + at + mWidth);
        return out;
    }
    bool SpareWordsMarked() const {
        // Checks the word just past each row's pixels: words 2, 5 and so on for width 2.
        for (size_t at = size_t(mWidth); at < memory.size(); at += size_t(mWidth) + 1)
            if (memory[at] != kMark) return false;
        return true;
    }
    std::vector<uint32_t> memory;

private:
    int mWidth = 0;
};

class ImageLoadTest : public ::testing::Test {
protected:
    // 2 x 2 colour image and two grey alpha images, one of another size.
    void SetUp() override {
        // Alpha 0x80 everywhere, so alpha taken from another file shows.
        color = {0x80112233, 0x80445566, 0x80778899, 0x80AABBCC};
        folder.Write("art/box.tga", Tga32(2, 2, color));
        // Grey values, so the alpha taken from their first byte is the same whether red and blue
        // are swapped or not.
        folder.Write("art/box_alpha.tga",
                     Tga32(2, 2, {0xFF101010, 0xFF202020, 0xFF303030, 0xFF404040}));
        // 3 x 2, a size that does not match box's 2 x 2.
        folder.Write("art/wide_alpha.tga", Tga32(3, 2, std::vector<uint32_t>(6, 0xFF505050)));
    }

    TempFolder folder;
    std::vector<uint32_t> color;
};

TEST_F(ImageLoadTest, ExtensionIsReplacedByTheDecodersOwn) {
    // Every form names the same art/box.tga: no extension, the decoder's own, or .png in either
    // case.
    for (const char* name : {"art/box", "art/box.tga", "art/box.png", "art/box.PNG"}) {
        std::unique_ptr<uint32_t[]> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(LoadImagePixels(folder.File(name), pixels, w, h, false)) << name;
        EXPECT_EQ(w, 2);
        EXPECT_EQ(h, 2);
        EXPECT_EQ(Pixels(pixels, w, h), color) << name;
    }
    // A dot in a folder name is no extension.
    folder.Write("art.old/box.tga", Tga32(2, 2, color));
    std::unique_ptr<uint32_t[]> pixels;
    int w = 0, h = 0;
    // Named art.old/box with no extension, this still finds the .tga beside it.
    EXPECT_TRUE(LoadImagePixels(folder.File("art.old/box"), pixels, w, h, false));
}

TEST_F(ImageLoadTest, BmpAndDdsAreDeclinedUntouched) {
    // Even with a decodable file beside them.
    folder.Write("art/mask.tga", Tga32(2, 2, color));
    folder.Write("art/tex.tga", Tga32(2, 2, color));
    for (const char* name : {"art/mask.bmp", "art/tex.dds"}) {
        // A known pointer and sizes of -1 show that a declined name writes none of its outputs.
        std::unique_ptr<uint32_t[]> pixels(new uint32_t[1]{7});
        uint32_t* before = pixels.get();
        int w = -1, h = -1;
        EXPECT_FALSE(LoadImagePixels(folder.File(name), pixels, w, h, false)) << name;
        EXPECT_EQ(pixels.get(), before);
        EXPECT_EQ(w, -1);
        EXPECT_EQ(h, -1);
    }
    // The test is exact: another case is an ordinary extension.
    std::unique_ptr<uint32_t[]> pixels;
    int w = 0, h = 0;
    // ".BMP" is not declined, so the .tga beside it loads.
    EXPECT_TRUE(LoadImagePixels(folder.File("art/mask.BMP"), pixels, w, h, false));
}

TEST_F(ImageLoadTest, MissingOrUndecodableFilesFail) {
    std::unique_ptr<uint32_t[]> pixels;
    int w = 0, h = 0;
    // No file exists under any extension.
    EXPECT_FALSE(LoadImagePixels(folder.File("art/none"), pixels, w, h, false));
    // A ".jpg" that opens but never decodes is retried a few times only.
    folder.Write("art/broken.jpg", std::string("\xFF\xD8 not really a jpeg"));
    EXPECT_FALSE(LoadImagePixels(folder.File("art/broken.jpg"), pixels, w, h, false));
    // On failure the output pointer stays null.
    EXPECT_EQ(pixels, nullptr);
}

TEST_F(ImageLoadTest, SwapExchangesRedAndBlue) {
    std::unique_ptr<uint32_t[]> pixels;
    int w = 0, h = 0;
    // Red and blue bytes trade places while alpha and green stay: 0x80112233 becomes 0x80332211.
    ASSERT_TRUE(LoadImagePixels(folder.File("art/box"), pixels, w, h, true));
    EXPECT_EQ(Pixels(pixels, w, h),
              (std::vector<uint32_t>{0x80332211, 0x80665544, 0x80998877, 0x80CCBBAA}));
}

TEST_F(ImageLoadTest, ColourAndAlphaPairs) {
    // The first case shows the rule: 0x80112233 keeps its colour and takes alpha 0x10 from the
    // first byte of 0xFF101010, giving 0x10112233.
    const struct {
        const char* what;
        const char* color;
        const char* alpha;
        bool swap;
        std::vector<uint32_t> expected;  // empty: none
        // LoadImageWithAlphaInto, which never swaps, gives the same unless
        // the alpha file stands in for the colour file.
        bool intoRows = true;
    } cases[] = {
        {"alpha from the alpha file's first byte",
         "art/box.tga",
         "art/box_alpha.tga",
         false,
         {0x10112233, 0x20445566, 0x30778899, 0x40AABBCC}},
        {"swapped: the first byte is then red",
         "art/box.tga",
         "art/box_alpha.tga",
         true,
         {0x10332211, 0x20665544, 0x30998877, 0x40CCBBAA}},
        {"no alpha file named", "art/box.tga", "", false, color},
        {"alpha file missing", "art/box.tga", "art/none.tga", false, color},
        {"alpha of another size is ignored", "art/box.tga", "art/wide_alpha.tga", false, color},
        {"alpha stands in for a missing colour file",
         "art/none.tga",
         "art/box_alpha.tga",
         false,
         {0x10101010, 0x20202020, 0x30303030, 0x40404040},
         false},
        {"neither file", "art/none.tga", "art/none_alpha.tga", false, {}},
        {"no colour file and no alpha named", "art/none.tga", "", false, {}},
    };
    // First pass through LoadImageWithAlpha; an empty alpha name is passed when the case names
    // none.
    for (const auto& c : cases) {
        int w = -1, h = -1;
        const std::unique_ptr<uint32_t[]> pixels = LoadImageWithAlpha(
            folder.File(c.color), *c.alpha ? folder.File(c.alpha) : "", w, h, c.swap);
        if (c.expected.empty()) {
            EXPECT_EQ(pixels, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(pixels, nullptr) << c.what;
        EXPECT_EQ(w, 2) << c.what;
        EXPECT_EQ(h, 2) << c.what;
        EXPECT_EQ(Pixels(pixels, w, h), c.expected) << c.what;
    }
    // Second pass through LoadImageWithAlphaInto into SpacedRows, skipping the swap cases since it
    // has no swap flag.
    for (const auto& c : cases) {
        if (c.swap) continue;
        SpacedRows rows;
        int w = -1, h = -1;
        const bool decoded = LoadImageWithAlphaInto(
            folder.File(c.color), *c.alpha ? folder.File(c.alpha) : "", rows, w, h);
        ASSERT_EQ(decoded, c.intoRows && !c.expected.empty()) << c.what;
        if (!decoded) continue;
        EXPECT_EQ(w, 2) << c.what;
        EXPECT_EQ(h, 2) << c.what;
        EXPECT_EQ(rows.Picture(), c.expected) << c.what;
        // Unchanged spare words show the rows were written through the pitch, not packed.
        EXPECT_TRUE(rows.SpareWordsMarked()) << c.what;
    }
}

}  // namespace
}  // namespace Engine
