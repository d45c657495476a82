// Pixels in and out of atlas textures: CopyPixelsToRect fills an atlas and
// Image::GetPixels reads an image back out of it, rotated or not.
#include <gtest/gtest.h>

#include "SpyRenderers.h"
#include "graphics/Image.h"
#include "graphics/PixelCopy.h"

namespace Engine {
namespace {

// An image whose texture is a plain pixel buffer.
class BufferImage : public Testing::TestImage {
public:
    // The texture starts zeroed so that written pixels, all nonzero, can be counted.
    BufferImage(int textureWidth, int textureHeight)
        : textureWidth(textureWidth),
          textureHeight(textureHeight),
          texture(static_cast<size_t>(textureWidth * textureHeight), 0u) {}

    // Copies a w x h block at (x, y) into a tightly packed buffer. A block reaching past the
    // texture edge is refused, as a device read would be.
    bool ReadPixels(int x, int y, int w, int h, uint32_t* buffer) override {
        if (x < 0 || y < 0 || x + w > textureWidth || y + h > textureHeight) return false;
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                buffer[row * w + col] =
                    texture[static_cast<size_t>((y + row) * textureWidth + x + col)];
        return true;
    }
    void SetRowOffset(int rows) { mTextureRowOffset = rows; }

    int textureWidth;
    int textureHeight;
    std::vector<uint32_t> texture;
};

// w x h distinct pixels.
std::vector<uint32_t> Pattern(int w, int h) {
    std::vector<uint32_t> pixels;
    // Using i + 1 with alpha 0xFF keeps every pixel nonzero and distinct, which the write count
    // and the round trip rely on.
    for (int i = 0; i < w * h; ++i) pixels.push_back(0xFF000000u | static_cast<uint32_t>(i + 1));
    return pixels;
}

TEST(ImagePixelsTest, AtlasRoundTrip) {
    const int w = 3, h = 2;
    const std::vector<uint32_t> source = Pattern(w, h);
    for (bool rotated : {false, true}) {
        BufferImage image(8, 8);
        // An 8 x 8 texture with a 32-byte stride, and the 3 x 2 source placed at (4, 5). Turned,
        // the source is 2 wide and 3 tall, filling rows 5 to 7: exactly the bottom edge.
        ASSERT_TRUE(CopyPixelsToRect(image.texture.data(), 8, 8, 8 * 4, source.data(), w, h, 4, 5,
                                     rotated));
        // Nothing outside the rectangle was touched.
        const int rectW = rotated ? h : w, rectH = rotated ? w : h;
        int written = 0;
        for (uint32_t p : image.texture) written += p != 0;
        EXPECT_EQ(written, rectW * rectH);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (x < 4 || x >= 4 + rectW || y < 5 || y >= 5 + rectH) {
                    EXPECT_EQ(image.texture[y * 8 + x], 0u) << x << "," << y;
                }

        // GetPixels must find the rectangle from this placement and undo the turn to give back
        // source order.
        image.SetAtlasPlacement(4, 5, rotated, w, h);
        std::vector<uint32_t> back(w * h, 0);
        ASSERT_TRUE(image.GetPixels(back.data(), back.size() * 4)) << rotated;
        EXPECT_EQ(back, source) << "rotated " << rotated;
    }
}

TEST(ImagePixelsTest, RotationIsAQuarterTurnClockwise) {
    // 2 x 3 source:  1 2      turned:  5 3 1
    //                3 4               6 4 2
    //                5 6
    const std::vector<uint32_t> source = {1, 2, 3, 4, 5, 6};
    std::vector<uint32_t> target(6, 0);
    // A 3 x 2 target with a 12-byte stride. Each target row is a source column read bottom to top,
    // so row 0 is 5, 3, 1.
    ASSERT_TRUE(CopyPixelsToRect(target.data(), 3, 2, 12, source.data(), 2, 3, 0, 0, true));
    EXPECT_EQ(target, (std::vector<uint32_t>{5, 3, 1, 6, 4, 2}));
}

TEST(ImagePixelsTest, RectanglesThatDoNotFitCopyNothing) {
    const std::vector<uint32_t> source = Pattern(4, 2);
    const struct {
        const char* what;
        int x, y;
        bool rotate;
        int stride;
        // For the 4 x 2 source in an 8 x 8 target, unturned it fits with x ≤ 4 and y ≤ 6, and
        // turned (2 wide, 4 tall) with x ≤ 6 and y ≤ 4. Stride 28 holds only 7 of the 8 pixels.
        bool fits;
    } cases[] = {
        {"exactly fits at the corner", 4, 6, false, 32, true},
        {"one column too far", 5, 6, false, 32, false},
        {"one row too far", 4, 7, false, 32, false},
        {"negative x", -1, 0, false, 32, false},
        {"negative y", 0, -1, false, 32, false},
        {"rotated: 2 wide, 4 tall", 6, 4, true, 32, true},
        {"rotated: too tall", 6, 5, true, 32, false},
        {"stride shorter than a row", 0, 0, false, 28, false},
        {"huge x does not wrap", 2147483647, 0, false, 32, false},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> target(64, 0);
        EXPECT_EQ(CopyPixelsToRect(target.data(), 8, 8, c.stride, source.data(), 4, 2, c.x, c.y,
                                   c.rotate),
                  c.fits)
            << c.what;
        if (!c.fits) {
            // A refused rectangle leaves every target pixel zero.
            EXPECT_EQ(target, std::vector<uint32_t>(64, 0)) << c.what;
        }
    }
    std::vector<uint32_t> target(64, 0);
    // Null target, null source and negative width are each refused.
    EXPECT_FALSE(CopyPixelsToRect(nullptr, 8, 8, 32, source.data(), 4, 2, 0, 0, false));
    EXPECT_FALSE(CopyPixelsToRect(target.data(), 8, 8, 32, nullptr, 4, 2, 0, 0, false));
    EXPECT_FALSE(CopyPixelsToRect(target.data(), 8, 8, 32, source.data(), -4, 2, 0, 0, false));
}

TEST(ImagePixelsTest, GetPixelsNeedsRoomForTheWholeImage) {
    BufferImage image(4, 8);
    image.texture = Pattern(4, 8);
    image.SetSize(4, 3);
    // Rows 5 to 7 of the 4-wide texture are words 20 to 31, the twelve pixels expected.
    image.SetRowOffset(5);  // outside an atlas the image starts at the row offset
    std::vector<uint32_t> buffer(12, 0);
    // One byte short of 12 pixels is refused before anything is written.
    EXPECT_FALSE(image.GetPixels(buffer.data(), 12 * 4 - 1));
    EXPECT_EQ(buffer, std::vector<uint32_t>(12, 0));
    ASSERT_TRUE(image.GetPixels(buffer.data(), 12 * 4));
    EXPECT_EQ(buffer, std::vector<uint32_t>(image.texture.begin() + 20, image.texture.end()));
    EXPECT_FALSE(image.GetPixels(nullptr, 1000));

    // A read the device refuses fails, rotated or not.
    for (bool rotated : {false, true}) {
        // At (3, 7) a 4 x 3 block, or the turned 3 x 4 block, runs past the 4 x 8 texture, so
        // ReadPixels refuses it.
        image.SetAtlasPlacement(3, 7, rotated, 4, 3);
        EXPECT_FALSE(image.GetPixels(buffer.data(), 12 * 4)) << rotated;
    }
}

TEST(ImagePixelsTest, TexturedSizeNeedsATexture) {
    Testing::TestImage image;
    image.SetSize(5, 6);
    int w = -1, h = -1;
    // With no texture the call fails and zeroes both outputs; the starting -1 values show they
    // were written.
    EXPECT_FALSE(image.GetTexturedSize(w, h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

}  // namespace
}  // namespace Engine
