/*
 * Unit tests for Image and Combiner. They cover the scaled and pixel size an image takes from its
 * resource record, the texture coordinates it builds from its size, its texture and an optional
 * atlas placement, what Release resets and what it keeps, the defaults of an image that holds no
 * texture, and how a combiner checks its inputs when asked which materials it uses. FakeTexture
 * supplies a fixed size and pixel format. TexturedImage hands that texture to the image. Corners
 * turns a quad into a string the expectations can compare.
 */
#include "graphics/Image.h"

#include <gtest/gtest.h>

#include "SpyRenderers.h"
#include "graphics/ImageRes.h"

namespace Engine {
namespace {

using Testing::TestCombiner;
using Testing::TestImage;

// A texture with a fixed size and pixel format. The constructor writes the base class's fields
// directly. It always reports itself as uploaded, and every loader fails, so only its size and
// format matter to the image.
class FakeTexture : public ImageTexture {
public:
    FakeTexture(int w, int h, int format) {
        mWidth = w;
        mHeight = h;
        mPixelFormat = format;
    }
    bool IsUploaded() const override { return true; }
    bool Upload() override { return true; }
    bool CreateBlank(int, int) override { return false; }
    bool LoadCompressedFile(const std::string&, int, int) override { return false; }
    bool LoadDecodedFile(const std::string&, int, int) override { return false; }
};

// Overrides GetTexture so UpdateTexCoords and GetPixelFormat see whatever texture the test places
// in the public field. An empty pointer means the image has no texture.
class TexturedImage : public TestImage {
public:
    std::shared_ptr<ImageTexture> texture;
    std::shared_ptr<ImageTexture> GetTexture() override { return texture; }
};

// Formats p0 to p3 in that order as "x,y" pairs separated by spaces. Each expectation therefore
// also checks which corner of the image each point belongs to.
std::string Corners(const Quad& q) {
    return Testing::Arg(q.p0.x) + "," + Testing::Arg(q.p0.y) + " " + Testing::Arg(q.p1.x) + "," +
           Testing::Arg(q.p1.y) + " " + Testing::Arg(q.p2.x) + "," + Testing::Arg(q.p2.y) + " " +
           Testing::Arg(q.p3.x) + "," + Testing::Arg(q.p3.y);
}

TEST(ImageTest, ScaledSizeFollowsTheRecord) {
    struct Case {
        const char* what;
        bool hasRecord;
        float recordWidth;
        uint8_t iPhoneSpecific;
        float iPhoneScale;
        float scaledWidth;
        int pixelWidth;
        int pixelHeight;
        float storedWidth;
    };
    // The image is 100 x 60. Example: "small-screen image shrunk and stored" divides by the scale,
    // 100 / 0.46875 = 213.333 and 60 / 0.46875 = 128, and writes the width back into the record.
    // The height shrinks only when mIPhoneSpecific is set: with a scale of 0.5 it becomes 120 in
    // the third case but stays 60 in the fourth. A width already in the record wins over the
    // derived one, and the pixel width rounds it to the nearest pixel (50.4 to 50, 50.5 to 51).
    const Case cases[] = {
        {"no record", false, -1, 0, 0.46875f, 100, 100, 60, -1},
        {"record without W", true, -1, 0, 0.46875f, 100, 100, 60, -1},
        {"record W wins; H is still shrunk", true, 50.4f, 1, 0.5f, 50.4f, 50, 120, 50.4f},
        {"W rounds to the nearest pixel", true, 50.5f, 0, 0.5f, 50.5f, 51, 60, 50.5f},
        {"small-screen image shrunk and stored", true, -1, 1, 0.46875f, 213.33333f, 213, 128,
         213.33333f},
        // A scale that is not a positive number would divide by zero.
        {"zero scale keeps the size", true, -1, 1, 0.0f, 100, 100, 60, -1},
        {"negative scale keeps the size", true, -1, 1, -2.0f, 100, 100, 60, -1},
    };
    for (const Case& c : cases) {
        TestImage image;
        image.SetSize(100, 60);
        ImageRes record;
        record.mW = c.recordWidth;
        record.mIPhoneSpecific = c.iPhoneSpecific;
        record.mIPhoneScale = c.iPhoneScale;
        // The record is attached only in some cases, so GetScaledWidth must cope with having no
        // record at all.
        if (c.hasRecord) image.SetResourceRecord(&record);
        EXPECT_FLOAT_EQ(image.GetScaledWidth(), c.scaledWidth) << c.what;
        EXPECT_EQ(image.GetPixelWidth(), c.pixelWidth) << c.what;
        EXPECT_EQ(image.GetPixelHeight(), c.pixelHeight) << c.what;
        // storedWidth of -1 means the image must leave the record's width untouched.
        EXPECT_FLOAT_EQ(record.mW, c.storedWidth) << c.what;
    }
}

TEST(ImageTest, TexCoordsFollowTheAtlasPlacementAndTheTexture) {
    TexturedImage image;
    image.SetSize(16, 8);
    image.UpdateTexCoords();  // no texture: the size over a 1 x 1 texture
    EXPECT_EQ(Corners(image.GetTexCoords()), "0,0 16,0 16,8 0,8");

    image.texture = std::make_shared<FakeTexture>(128, 64, 4);
    image.UpdateTexCoords();
    // 16 / 128 = 0.125 and 8 / 64 = 0.125: the image covers the top-left corner of the texture.
    EXPECT_EQ(Corners(image.GetTexCoords()), "0,0 0.125,0 0.125,0.125 0,0.125");

    // The atlas corner (32, 16) maps to 32 / 128 = 0.25 and 16 / 64 = 0.25. The far corner (48,
    // 24) maps to 0.375 on both axes.
    image.SetAtlasPlacement(32, 16, false, 16, 8);
    image.UpdateTexCoords();
    EXPECT_EQ(Corners(image.GetTexCoords()), "0.25,0.25 0.375,0.25 0.375,0.375 0.25,0.375");

    // Stored a quarter turn clockwise: 8 wide and 16 tall in the atlas, and
    // the image's top-left corner is the atlas rectangle's top-right one.
    image.SetAtlasPlacement(32, 16, true, 16, 8);
    // The rotated rectangle spans x 32 to 40 (0.25 to 0.3125) and y 16 to 32 (0.25 to 0.5). p0 is
    // its top-right corner and the points then go clockwise.
    image.UpdateTexCoords();
    EXPECT_EQ(Corners(image.GetTexCoords()), "0.3125,0.25 0.3125,0.5 0.25,0.5 0.25,0.25");

    image.ClearAtlasPlacement();
    image.UpdateTexCoords();
    // Clearing the placement returns the image to the texture's origin.
    EXPECT_EQ(Corners(image.GetTexCoords()), "0,0 0.125,0 0.125,0.125 0,0.125");
    // The pixel format is read from the texture, not from the image.
    EXPECT_EQ(image.GetPixelFormat(), 4);

    // A texture that reports no size does not divide by zero.
    image.texture = std::make_shared<FakeTexture>(0, 0, 0);
    image.UpdateTexCoords();
    // A texture that reports 0 x 0 is treated like having no texture: the divisor falls back to 1
    // x 1.
    EXPECT_EQ(Corners(image.GetTexCoords()), "0,0 16,0 16,8 0,8");
}

TEST(ImageTest, ReleaseEmptiesTheImageButKeepsTheAtlasPlacement) {
    TexturedImage image;
    image.texture = std::make_shared<FakeTexture>(128, 64, 0);
    ImageRes record;
    image.SetResourceRecord(&record);
    image.SetPaths("a.png", "a_alpha.png");
    image.SetStageCount(1);
    image.SetAtlasPlacement(32, 16, false, 16, 8);
    // Release runs with a record, paths, a stage and a placement all set, so each one of them is
    // checked for being cleared.
    image.Release();
    EXPECT_EQ(image.GetResourceRecord(), nullptr);
    EXPECT_TRUE(image.ColorPath().empty());
    EXPECT_EQ(image.GetPixelWidth(), 1);
    EXPECT_EQ(image.GetPixelHeight(), 1);
    EXPECT_EQ(image.GetStageCount(), 0);
    EXPECT_FALSE(image.IsWrapped());
    image.UpdateTexCoords();
    // The kept corner (32, 16) now spans only the 1 x 1 size left by Release: 33 / 128 = 0.2578125
    // (printed as 0.257812) and 17 / 64 = 0.265625.
    EXPECT_EQ(Corners(image.GetTexCoords()),
              "0.25,0.25 0.257812,0.25 0.257812,0.265625 0.25,0.265625");
}

// A bare TestImage refuses every texture operation and ReadPixels. It still reports its texture as
// current, is not hidden until SetHidden, and has combine mode 0.
TEST(ImageTest, BaseImageHoldsNoTexture) {
    TestImage image;
    EXPECT_EQ(image.AcquireTexture(32, 32), nullptr);
    EXPECT_EQ(image.GetTexture(), nullptr);
    EXPECT_FALSE(image.SetTexture(std::make_shared<FakeTexture>(1, 1, 0)));
    EXPECT_TRUE(image.IsTextureCurrent());
    EXPECT_FALSE(image.OwnsTexture());
    uint32_t pixel = 0;
    EXPECT_FALSE(image.ReadPixels(0, 0, 1, 1, &pixel));
    EXPECT_FALSE(image.IsHidden());
    image.SetHidden(1);
    EXPECT_TRUE(image.IsHidden());
    EXPECT_EQ(image.CombineMode(), 0);
}

// UsesMaterial is true for the combiner itself and for any image reachable through its inputs, at
// any depth: outer reaches first through inner.
TEST(CombinerTest, UsesItselfAndWhatItsInputsUse) {
    TestImage first, second, other;
    TestCombiner inner, outer;
    inner.SetInputs(&first, nullptr);
    outer.SetInputs(&inner, &second);
    EXPECT_EQ(outer.CombineMode(), 2);
    EXPECT_TRUE(outer.UsesMaterial(&outer));
    EXPECT_TRUE(outer.UsesMaterial(&inner));
    EXPECT_TRUE(outer.UsesMaterial(&first));
    EXPECT_TRUE(outer.UsesMaterial(&second));
    EXPECT_FALSE(outer.UsesMaterial(&other));
    // A null argument never matches, even though inner's second input is null.
    EXPECT_FALSE(outer.UsesMaterial(nullptr));
    EXPECT_FALSE(first.UsesMaterial(nullptr));
    EXPECT_TRUE(first.UsesMaterial(&first));
}

}  // namespace
}  // namespace Engine
