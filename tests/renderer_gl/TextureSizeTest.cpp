// Texture sizes without non-power-of-two support, and the texture corners
// each kind of image draws with, on the recording fake.
#include "Fixtures.h"
#include "TestFiles.h"

namespace GlTest {
namespace {

using Engine::Quad;

// Compares the corners in order p0 to p3, x then y, with EXPECT_FLOAT_EQ's tolerance of a few
// units in the last place. A mismatch reports its corner index.
void ExpectCorners(const Quad& actual, const Quad& expected) {
    const Engine::Vector2 a[4] = {actual.p0, actual.p1, actual.p2, actual.p3};
    const Engine::Vector2 e[4] = {expected.p0, expected.p1, expected.p2, expected.p3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(a[i].x, e[i].x) << "corner " << i;
        EXPECT_FLOAT_EQ(a[i].y, e[i].y) << "corner " << i;
    }
}

// Corners (0, 0) .. (u, v): top-left, top-right, bottom-right, bottom-left.
Quad TopDown(float u, float v) {
    return Quad(0.0f, 0.0f, u, v);
}

class TextureSizeTest : public FakeDriverTest {
protected:
    // Writes a grey image of the given size. The name is fixed, so each call overwrites the last
    // file.
    std::string WriteImage(int width, int height) {
        const std::string path = folder_.File("picture.tga");
        WriteTga(path, width, height, std::vector<uint32_t>(size_t(width) * height, 0xFF808080u));
        return path;
    }

    TempFolder folder_;
};

TEST_F(TextureSizeTest, LoadedImagesGetPowerOfTwoTexturesWithoutTheExtension) {
    struct Case {
        const char* extensions;
        int textureWidth, textureHeight;
        Quad corners;
    };
    // Without the extension, 100 x 50 rounds up to 128 x 64, and the image covers 100/128 by 50/64
    // of it. With the extension the texture is exactly 100 x 50 and covers it whole.
    const Case cases[] = {
        {"GL_ARB_multitexture", 128, 64, TopDown(100.0f / 128, 50.0f / 64)},
        {"GL_ARB_multitexture GL_ARB_texture_non_power_of_two", 100, 50, TopDown(1, 1)},
    };
    const std::string path = WriteImage(100, 50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extensions);
        // The fake is reset before Start, so the extension string is in place when the renderer
        // starts.
        ResetFake();
        Fake().extensions = c.extensions;
        Start();
        Engine::GlImage& image = NewImage();
        ASSERT_TRUE(image.LoadFromFile(path, ""));
        const std::shared_ptr<Engine::GlTexture> texture = image.GetGlTexture();
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetWidth(), c.textureWidth);
        EXPECT_EQ(texture->GetHeight(), c.textureHeight);
        EXPECT_EQ(image.GetWidth(), 100);
        EXPECT_EQ(image.GetHeight(), 50);
        ExpectCorners(image.GetTexCoords(), c.corners);
        // Loading queues the upload instead of sending it, leaving one pending upload.
        EXPECT_EQ(renderer_->GetPendingUploadCount(), 1u) << "uploaded at the frame end";
    }
}

TEST_F(TextureSizeTest, SetPixelsDrawsFromTheImagesCornerOfItsTexture) {
    Start();
    Engine::GlImage& image = NewImage();
    const std::vector<uint32_t> pixels(100 * 60, 0xFF102030u);
    ASSERT_TRUE(image.SetPixels(100, 60, pixels.data()));
    // Even data given directly rounds up: 100 becomes 128 and 60 becomes 64.
    EXPECT_EQ(image.GetGlTexture()->GetWidth(), 128);
    EXPECT_EQ(image.GetGlTexture()->GetHeight(), 64);
    ExpectCorners(image.GetTexCoords(), TopDown(100.0f / 128, 60.0f / 64));
    uint32_t pixel = 0;
    // (99, 59) is the image's last pixel, next to the texture's unused padding.
    ASSERT_TRUE(image.ReadPixels(99, 59, 1, 1, &pixel));
    EXPECT_EQ(pixel, 0xFF102030u) << "ARGB in, ARGB out";
}

TEST_F(TextureSizeTest, RenderTargetsArePowerOfTwoAndBottomUp) {
    struct Case {
        int maximum;  // the driver's texture size limit
        int textureWidth, textureHeight;
        float u, v;
    };
    // 300 x 200 becomes 512 x 256 even with the non-power-of-two extension. A 256 limit caps the
    // width at 256, so u is 1.
    const Case cases[] = {
        {1024, 512, 256, 300.0f / 512, 200.0f / 256},
        {256, 256, 256, 1.0f, 200.0f / 256},  // wider than the limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        ResetFake();
        Fake().extensions = "GL_ARB_multitexture GL_ARB_texture_non_power_of_two";
        Fake().integers[GL_MAX_TEXTURE_SIZE] = {c.maximum};
        Start();
        Engine::GlImage& image = NewImage();
        ASSERT_TRUE(image.Create(300, 200));
        const std::shared_ptr<Engine::GlTexture> texture = image.GetGlTexture();
        EXPECT_EQ(texture->GetWidth(), c.textureWidth);
        EXPECT_EQ(texture->GetHeight(), c.textureHeight);
        EXPECT_TRUE(texture->IsRenderTargetTexture());
        // 256 - 200 = 56 texture rows lie above the image's 200 rows and are unused.
        EXPECT_EQ(image.GetTextureRowOffset(), c.textureHeight - 200);
        // OpenGL keeps the drawn picture bottom-up: the top edge is at v.
        Quad bottomUp;
        bottomUp.p0 = Engine::Vector2(0.0f, c.v);
        bottomUp.p1 = Engine::Vector2(c.u, c.v);
        bottomUp.p2 = Engine::Vector2(c.u, 0.0f);
        bottomUp.p3 = Engine::Vector2(0.0f, 0.0f);
        ExpectCorners(image.GetTexCoords(), bottomUp);
    }
}

TEST_F(TextureSizeTest, AMissingFileGivesTheCheckerboardAndStillRegisters) {
    Start();
    Engine::GlImage& image = NewImage();
    EXPECT_FALSE(image.LoadFromFile(folder_.File("missing.png"), ""));
    // A missing file leaves a 32 x 32 checkerboard, which is still queued for upload.
    EXPECT_EQ(image.GetWidth(), 32);
    EXPECT_EQ(image.GetHeight(), 32);
    EXPECT_EQ(renderer_->GetPendingUploadCount(), 1u);
    uint32_t corner[2] = {};
    // Reads the first two pixels of the top row: (0, 0) and (1, 0).
    ASSERT_TRUE(image.ReadPixels(0, 0, 2, 1, corner));
    EXPECT_EQ(corner[0], 0xFF0000FFu) << "blue where row + column is even";
    EXPECT_EQ(corner[1], 0xFFFF0000u) << "red where it is odd";
}

}  // namespace
}  // namespace GlTest
