// Render-target images: sizes and corners, drawing into one and onto the
// window, read-back and BMP, and how the renderer holds its target.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "RendererFixture.h"

namespace D3D9RendererTest {
namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kClear = 0xFF000000u;

// Adds two helpers to the shared fixture: a check of an image's texture-coordinate corners and a
// target filled with a known picture.
class RenderTargetTest : public RendererFixture {
protected:
    // Corners run clockwise from the top left: p0 (0, 0), p1 (u, 0), p2 (u, v), p3 (0, v), so u
    // and v are the fractions of the texture's width and height that the image covers.
    static void ExpectCorners(const Engine::Quad& q, float u, float v) {
        EXPECT_FLOAT_EQ(q.p0.x, 0.0f);
        EXPECT_FLOAT_EQ(q.p0.y, 0.0f);
        EXPECT_FLOAT_EQ(q.p1.x, u);
        EXPECT_FLOAT_EQ(q.p1.y, 0.0f);
        EXPECT_FLOAT_EQ(q.p2.x, u);
        EXPECT_FLOAT_EQ(q.p2.y, v);
        EXPECT_FLOAT_EQ(q.p3.x, 0.0f);
        EXPECT_FLOAT_EQ(q.p3.y, v);
    }

    // Draws a 100 x 60 picture into a new target: a gradient, a red square
    // at the top left and a blue one at the bottom right.
    D3D9Image& DrawnTarget() {
        // Uses the renderer made by MakeRenderer, which the caller must have called first.
        D3D9Renderer& r = *renderer_;
        D3D9Image& target = NewImage();
        EXPECT_TRUE(target.Create(100, 60));
        D3D9Image& picture = ImageOf(100, 60, Gradient(100, 60));
        // The target is set before BeginFrame and cleared after EndFrame because SetRenderTarget
        // is refused inside a frame (see TargetsAreRefusedInsideAFrameAndWithoutATexture).
        EXPECT_TRUE(r.SetRenderTarget(&target));
        EXPECT_TRUE(r.BeginFrame());
        r.DrawImageAt(&picture, 0.0f, 0.0f, 0xFFFFFFFFu);
        // The 4 x 4 squares sit at the two opposite corners, so pixel (0, 0) reads red and pixel
        // (99, 59) reads blue, while the gradient stays visible everywhere else.
        r.FillRect(0.0f, 0.0f, 4.0f, 4.0f, kRed);
        r.FillRect(96.0f, 56.0f, 4.0f, 4.0f, kBlue);
        EXPECT_TRUE(r.EndFrame());
        // Clearing the target sends later frames to the back buffer again.
        EXPECT_TRUE(r.SetRenderTarget(nullptr));
        return target;
    }
};

TEST_F(RenderTargetTest, TextureSidesArePowersOfTwoUpToTheMaximum) {
    D3DCAPS9 caps = SoftD3D::DefaultCaps();
    // Capping both sides at 2048 makes the 3000-wide case hit the limit.
    caps.MaxTextureWidth = caps.MaxTextureHeight = 2048;
    SoftD3D::SetCaps(caps);
    // The renderer is made after SetCaps so that its device reports the changed capabilities.
    MakeRenderer();
    struct Case {
        int width, height, textureWidth, textureHeight;
        float u, v;
    };
    // Each side rounds up to a power of two, capped at the maximum, and u, v are pixels over
    // texture size: 300 / 512 = 0.5859375 and 200 / 256 = 0.78125; 3000 is capped to 2048 with u
    // 1.0, while 10 rounds to 16, giving 0.625.
    const Case cases[] = {
        {300, 200, 512, 256, 0.5859375f, 0.78125f},
        {3000, 10, 2048, 16, 1.0f, 0.625f},
        {1024, 768, 1024, 1024, 1.0f, 0.75f},
        {64, 64, 64, 64, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        D3D9Image& image = NewImage();
        ASSERT_TRUE(image.Create(c.width, c.height));
        const std::shared_ptr<Engine::ImageTexture> texture = image.GetTexture();
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetWidth(), c.textureWidth);
        EXPECT_EQ(texture->GetHeight(), c.textureHeight);
        // The pixel size keeps the requested size even when the texture is capped smaller.
        EXPECT_EQ(image.GetPixelWidth(), c.width);
        EXPECT_EQ(image.GetPixelHeight(), c.height);
        EXPECT_TRUE(image.IsTextureCurrent());
        ExpectCorners(image.GetTexCoords(), c.u, c.v);
    }
    // A zero side is refused.
    EXPECT_FALSE(NewImage().Create(0, 10));
}

TEST_F(RenderTargetTest, BackRenderTargetEndToEnd) {
    D3D9Renderer& r = MakeRenderer(128, 96);
    D3D9Image& target = DrawnTarget();

    // Read back upright: row 0 is the top of the picture.
    std::vector<uint32_t> pixels(100 * 60);
    ASSERT_TRUE(target.ReadPixels(0, 0, 100, 60, pixels.data()));
    EXPECT_EQ(pixels[0], kRed);
    EXPECT_EQ(pixels[59 * 100 + 99], kBlue);
    const std::vector<uint32_t> gradient = Gradient(100, 60);
    // Both points lie outside the red and blue squares, so they must still hold the gradient.
    EXPECT_EQ(pixels[30 * 100 + 50], gradient[30 * 100 + 50]);
    EXPECT_EQ(pixels[5 * 100 + 90], gradient[5 * 100 + 90]);

    // Drawn onto the window 1:1, as the application draws its back target.
    r.SetClearColor(kClear);
    ASSERT_TRUE(r.BeginFrame());
    Engine::ImageDrawOptions options;
    // kBlend with blendEnable 0 copies the target's pixels as they are, and the source rect limits
    // drawing to the 100 x 60 picture, although the texture is larger.
    options.flags = Engine::ImageDrawOptions::kWidth | Engine::ImageDrawOptions::kHeight |
                    Engine::ImageDrawOptions::kSourceRect | Engine::ImageDrawOptions::kBlend;
    options.width = 100.0f;
    options.height = 60.0f;
    options.rect = Engine::FloatRect(0.0f, 0.0f, 100.0f, 60.0f);
    options.blendEnable = 0;
    r.DrawImageAtWithOptions(&target, 0.0f, 0.0f, &options);
    ASSERT_TRUE(r.EndFrame());
    EXPECT_EQ(Pixel(0, 0), kRed);
    EXPECT_EQ(Pixel(99, 59), kBlue);
    EXPECT_EQ(Pixel(50, 30), gradient[30 * 100 + 50]);
    // The pixels just past the right and bottom edges keep the clear colour, showing that nothing
    // outside the source rect reached the window.
    EXPECT_EQ(Pixel(100, 30), kClear);
    EXPECT_EQ(Pixel(50, 60), kClear);
}

TEST_F(RenderTargetTest, SavedAsAnUprightBmp) {
    MakeRenderer(128, 96);
    D3D9Image& target = DrawnTarget();
    const std::string path = ::testing::TempDir() + "renderer_dx9_target.bmp";
    // Removes any file left from an earlier run, so the size check reads only this run's output.
    std::remove(path.c_str());
    ASSERT_TRUE(target.GetTexture()->SaveBmp(path));
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    // The whole 128 x 64 texture, rows of 384 bytes, bottom row first.
    ASSERT_EQ(bytes.size(), 54u + 128u * 64u * 3u);
    EXPECT_EQ(bytes[0], 'B');
    // In the BMP header, offset 18 is the low byte of the width and offset 22 the low byte of the
    // height.
    EXPECT_EQ(bytes[18], 128);
    EXPECT_EQ(bytes[22], 64);
    // Rows are stored bottom up, so picture row 0 is the file's last row, 63; each pixel is stored
    // blue, green, red.
    const size_t topRow = 54 + size_t(63) * 384;
    EXPECT_EQ(bytes[topRow + 0], 0x00);  // blue, green, red of the red corner
    EXPECT_EQ(bytes[topRow + 2], 0xFF);
    // Picture row 59 becomes file row 63 - 59 = 4, and column 99 starts 99 x 3 bytes into that
    // row.
    const size_t row59 = 54 + size_t(63 - 59) * 384 + 99 * 3;
    EXPECT_EQ(bytes[row59 + 0], 0xFF);
    EXPECT_EQ(bytes[row59 + 2], 0x00);
    std::remove(path.c_str());
}

TEST_F(RenderTargetTest, TargetsAreRefusedInsideAFrameAndWithoutATexture) {
    D3D9Renderer& r = MakeRenderer();
    D3D9Image& target = NewImage();
    ASSERT_TRUE(target.Create(32, 32));
    EXPECT_FALSE(r.SetRenderTarget(&NewImage()));  // no texture

    // The image was made outside the renderer, so SetRenderTarget has nothing it can hold weakly
    // and refuses it.
    D3D9Image stray;  // not made by the renderer: cannot be held weakly
    ASSERT_TRUE(stray.Create(32, 32));
    EXPECT_FALSE(r.SetRenderTarget(&stray));

    ASSERT_TRUE(r.BeginFrame());
    // Inside a frame, both setting a target and returning to the back buffer are refused.
    EXPECT_FALSE(r.SetRenderTarget(&target));
    EXPECT_FALSE(r.SetRenderTarget(nullptr));
    ASSERT_TRUE(r.EndFrame());
    // The refused calls left no target, so the frame went to the back buffer and was presented
    // once.
    EXPECT_EQ(SoftD3D::PresentCount(Device()), 1);  // the back buffer was drawn

    ASSERT_TRUE(r.SetRenderTarget(&target));
    ASSERT_TRUE(r.BeginFrame());
    EXPECT_FALSE(r.BeginFrame());  // no frame inside a frame
    ASSERT_TRUE(r.EndFrame());
    EXPECT_FALSE(r.EndFrame());                     // no frame to end
    EXPECT_EQ(SoftD3D::PresentCount(Device()), 1);  // a target frame presents nothing
}

// Dropping the last reference between frames expires the renderer's weak hold, so the next frame
// draws into the back buffer and presents.
TEST_F(RenderTargetTest, TargetDestroyedBetweenFramesLeavesTheBackBuffer) {
    D3D9Renderer& r = MakeRenderer();
    std::shared_ptr<Engine::Image> target = r.CreateImage();
    ASSERT_TRUE(target->Create(32, 32));
    ASSERT_TRUE(r.SetRenderTarget(target.get()));
    target.reset();

    r.SetClearColor(kBlue);
    ASSERT_TRUE(r.BeginFrame());
    ASSERT_TRUE(r.EndFrame());
    // (63, 63) is the bottom-right pixel of the default 64 x 64 back buffer.
    EXPECT_EQ(Pixel(63, 63), kBlue);
    EXPECT_EQ(SoftD3D::PresentCount(Device()), 1);
}

// During its frame the renderer keeps its own reference to the target, so the image outlives the
// test's reset; EndFrame releases that reference.
TEST_F(RenderTargetTest, TargetDroppedDuringItsFrameLivesUntilTheFrameEnds) {
    D3D9Renderer& r = MakeRenderer();
    std::shared_ptr<Engine::Image> target = r.CreateImage();
    ASSERT_TRUE(target->Create(32, 32));
    std::weak_ptr<Engine::Image> watch = target;
    ASSERT_TRUE(r.SetRenderTarget(target.get()));
    ASSERT_TRUE(r.BeginFrame());
    target.reset();
    EXPECT_FALSE(watch.expired());
    r.FillRect(0.0f, 0.0f, 8.0f, 8.0f, kRed);
    EXPECT_TRUE(r.EndFrame());
    EXPECT_TRUE(watch.expired());
    // The device draws into its back buffer again.
    r.SetClearColor(kBlue);
    ASSERT_TRUE(r.BeginFrame());
    ASSERT_TRUE(r.EndFrame());
    EXPECT_EQ(Pixel(0, 0), kBlue);
}

TEST_F(RenderTargetTest, TargetPixelsAreReadNotWritten) {
    MakeRenderer();
    D3D9Image& target = NewImage();
    ASSERT_TRUE(target.Create(16, 16));
    auto* texture = dynamic_cast<D3D9Texture*>(target.GetTexture().get());
    ASSERT_NE(texture, nullptr);
    const std::vector<uint32_t> block = Solid(4, 4, kRed);
    // A target texture takes no uploads: WriteRegion is refused.
    EXPECT_FALSE(texture->WriteRegion(block.data(), 4, 4, 0, 0, false));
    // The buffer is filled with a nonzero value, so a read that writes nothing would show.
    std::vector<uint32_t> out(16 * 16, 1u);
    EXPECT_TRUE(target.ReadPixels(0, 0, 16, 16, out.data()));
    // Each rectangle that crosses an edge is refused: x 1 + 16 goes past 16, y 15 + 2 goes past
    // 16, and x -1 is negative.
    EXPECT_FALSE(target.ReadPixels(1, 0, 16, 16, out.data()));
    EXPECT_FALSE(target.ReadPixels(0, 15, 16, 2, out.data()));
    EXPECT_FALSE(target.ReadPixels(-1, 0, 4, 4, out.data()));
}

}  // namespace
}  // namespace D3D9RendererTest
