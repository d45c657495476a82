// The reference scene drawn through the Direct3D 8 renderer and through the
// Direct3D 9 renderer (whose own tests hold it to a picture painted by the
// blending rules) must agree pixel for pixel: fills, blending, images 1:1,
// modulated, magnified and turned, batches, additive blending, lines,
// clipping, the alpha test and a render target drawn back onto the window.
#include <vector>

#include "Renderer/Renderer/DirectX/D3D9Module.h"
#include "Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "RendererFixture.h"
#include "platform/d3d9/D3D9Hooks.h"

namespace D3D8RendererTest {
namespace {

// Both renderers get a device of this size, and the comparison indexes rows by kWidth.
constexpr int kWidth = 96;
constexpr int kHeight = 64;
// Checked at the bottom-left pixel, which no draw in the scene covers.
constexpr uint32_t kClear = 0xFF203040u;

// Adds only DrawScene to the Direct3D 8 fixture; it is static so it can draw through either
// renderer.
class ReferenceSceneTest : public RendererFixture {
protected:
    // The scene, through the renderer interface only.
    static void DrawScene(Engine::Renderer& r);
};

// The ASSERT_TRUEs here return only from this void function, so callers check HasFatalFailure
// afterwards.
void ReferenceSceneTest::DrawScene(Engine::Renderer& r) {
    const std::vector<uint32_t> gradient = Gradient(8, 8);
    std::shared_ptr<Engine::Image> sprite = r.CreateImage();
    ASSERT_TRUE(sprite->SetPixels(8, 8, gradient.data()));
    const std::vector<uint32_t> checks = {kRed, 0xFF00FF00u, kBlue, kWhite};
    std::shared_ptr<Engine::Image> small = r.CreateImage();
    ASSERT_TRUE(small->SetPixels(2, 2, checks.data()));
    // These alphas straddle the alpha-test reference 0x80 set below: with kCompareGreater, 0x40
    // and 0x80 are discarded, and 0x81 is the lowest that passes.
    const std::vector<uint32_t> ramp = {0x40FFFFFFu, 0x80FFFFFFu, 0x81FFFFFFu, kWhite};
    std::shared_ptr<Engine::Image> fade = r.CreateImage();
    ASSERT_TRUE(fade->SetPixels(4, 1, ramp.data()));
    std::vector<uint32_t> glass(8 * 4);
    // Alpha rises by 8 per texel from 3 (texel 31 gets 251), and blue rises by one, so every texel
    // of the pane differs.
    for (int i = 0; i < 32; ++i)
        glass[size_t(i)] = (uint32_t(i * 8 + 3) << 24) | (0x3060C0u + uint32_t(i));
    std::shared_ptr<Engine::Image> pane = r.CreateImage();
    ASSERT_TRUE(pane->SetPixels(8, 4, glass.data()));

    // First a frame into a render target...
    std::shared_ptr<Engine::Image> target = r.CreateImage();
    ASSERT_TRUE(target->Create(24, 20));
    ASSERT_TRUE(r.SetRenderTarget(target.get()));
    r.SetClearColor(0xFF102030u);
    ASSERT_TRUE(r.BeginFrame());
    // Alpha 0xC0 over the target's own clear colour, so blending inside a render target is
    // compared too.
    r.FillRect(2.0f, 2.0f, 10.0f, 6.0f, 0xC0FF8000u);
    r.DrawImageAt(sprite.get(), 12.0f, 8.0f, 0xFFFFFFFFu);
    // This line lands on window row 40 + 18 when the target is drawn at (66, 40); the last check
    // reads it at x 70.
    r.DrawLine(0.0f, 18.0f, 23.0f, 18.0f, 0xFF00FFFFu);
    ASSERT_TRUE(r.EndFrame());
    ASSERT_TRUE(r.SetRenderTarget(nullptr));

    // ... then the window.
    r.SetClearColor(kClear);
    ASSERT_TRUE(r.BeginFrame());
    r.FillRect(2.0f, 2.0f, 20.0f, 10.0f, kRed);
    // Half-transparent green overlaps the red fill over x 12 to 22 and y 6 to 12.
    r.FillRect(12.0f, 6.0f, 20.0f, 10.0f, 0x8000FF00u);
    r.DrawImageAt(sprite.get(), 40.0f, 4.0f, kWhite);
    r.DrawImageAt(sprite.get(), 52.0f, 4.0f, 0xFF808080u);

    // Setting kWidth and kHeight to 4 draws the 2 x 2 image magnified twice.
    Engine::ImageDrawOptions twice;
    twice.flags = Engine::ImageDrawOptions::kWidth | Engine::ImageDrawOptions::kHeight;
    twice.width = 4.0f;
    twice.height = 4.0f;
    r.DrawImageAtWithOptions(small.get(), 40.0f, 16.0f, &twice);

    Engine::Matrix3 turned = Engine::RotationMatrix3(0.6f);
    turned.Translate(76.0f, 14.0f);
    r.DrawImageWithMatrix(sprite.get(), &turned, 0xE0FFFFFFu);

    // Six quads in one batch, spaced 5 pixels apart on row 50, alternate between the sprite's
    // top-left and top-right quarters. Each quad's colour is white minus i times 0x00102030, so
    // quad 5 gets 0xFFAF5F0F.
    std::vector<Engine::ImageQuad> quads(6);
    for (int i = 0; i < 6; ++i) {
        Engine::ImageQuad& q = quads[size_t(i)];
        q.x = float(2 + i * 5);
        q.y = 50.0f;
        q.width = 4.0f;
        q.height = 4.0f;
        q.source = Engine::FloatRect(float(i % 2) * 0.5f, 0.0f, 0.5f, 0.5f);
        q.color = 0xFFFFFFFFu - uint32_t(i) * 0x00102030u;
    }
    r.DrawImageQuads(sprite.get(), quads.data(), int(quads.size()));

    // Additive blending is used for one fill only, then the source-alpha and inverse pair is
    // restored for every later draw.
    r.SetBlendFactors(Engine::kBlendSrcAlpha, Engine::kBlendOne);
    r.FillRect(0.0f, 30.0f, 16.0f, 8.0f, 0xFF404040u);
    r.SetBlendFactors(Engine::kBlendSrcAlpha, Engine::kBlendInvSrcAlpha);

    r.DrawLine(2.0f, 44.0f, 30.0f, 44.0f, 0xFFFFFF00u);
    // A diagonal line, 10 across and 16 down, so line rasterisation is compared beyond a
    // horizontal run.
    r.DrawLine(34.0f, 30.0f, 44.0f, 46.0f, 0xFF00FFFFu);

    // Only the 6 x 6 square at (50, 30) of this 24 x 24 fill should appear; the reset keeps the
    // later draws unclipped.
    r.SetClipRect(Engine::FloatRect(50.0f, 30.0f, 6.0f, 6.0f));
    r.FillRect(40.0f, 24.0f, 24.0f, 24.0f, kWhite);
    r.ResetClipRect();

    r.DrawImageAt(pane.get(), 8.0f, 4.0f, kWhite);
    r.DrawImageAt(pane.get(), 18.0f, 9.0f, 0xC0FF8040u);

    r.SetAlphaTestEnabled(true);
    r.SetAlphaTestFunc(Engine::kCompareGreater);
    r.SetAlphaTestRef(0x80);
    r.DrawImageAt(fade.get(), 20.0f, 40.0f, kWhite);
    // Switched off again before the render target is drawn back.
    r.SetAlphaTestEnabled(false);

    // The render target, 1:1 and without blending, as the application draws
    // its back target.
    Engine::ImageDrawOptions options;
    // With kBlend set and blendEnable 0, the target's pixels are drawn without blending, and the
    // source rectangle covers exactly its 24 x 20 drawn area.
    options.flags = Engine::ImageDrawOptions::kWidth | Engine::ImageDrawOptions::kHeight |
                    Engine::ImageDrawOptions::kSourceRect | Engine::ImageDrawOptions::kBlend;
    options.width = 24.0f;
    options.height = 20.0f;
    options.rect = Engine::FloatRect(0.0f, 0.0f, 24.0f, 20.0f);
    options.blendEnable = 0;
    r.DrawImageAtWithOptions(target.get(), 66.0f, 40.0f, &options);
    ASSERT_TRUE(r.EndFrame());
}

// Flattens row by row, so index i is pixel (i % width, i / width), which is the order the
// comparison and its messages assume.
std::vector<uint32_t> Pixels(const SoftD3D::PixelView& view) {
    std::vector<uint32_t> pixels;
    for (UINT y = 0; y < view.height; ++y)
        for (UINT x = 0; x < view.width; ++x) pixels.push_back(view.At(x, y));
    return pixels;
}

TEST_F(ReferenceSceneTest, AgreesWithTheDirect3D9RendererPixelForPixel) {
    Engine::RegisterDirect3D9Module();
    Engine::OsWinData window(FakeWindow());

    std::vector<uint32_t> expected;
    {
        // The Direct3D 9 renderer is made current, drawn, read back and destroyed inside this
        // block, before the Direct3D 8 renderer exists, so only one renderer is current at a time.
        auto r = std::dynamic_pointer_cast<Engine::D3D9Renderer>(Engine::CreateD3D9Renderer());
        ASSERT_TRUE(r);
        Engine::SetCurrentRenderer(r);
        ASSERT_TRUE(r->CreateDevice(&window, kWidth, kHeight));
        DrawScene(*r);
        expected = Pixels(SoftD3D::BackBuffer(r->GetDevice()));
        r->DestroyDevice();
        Engine::SetCurrentRenderer(nullptr);
    }
    // Stops here if an assertion inside DrawScene failed, since it could not stop the test itself.
    ASSERT_FALSE(HasFatalFailure());

    D3D8Renderer& r = MakeRenderer(kWidth, kHeight);
    DrawScene(r);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<uint32_t> drawn = Pixels(SoftD3D8::BackBuffer(Device()));
    ASSERT_EQ(drawn.size(), size_t(kWidth) * kHeight);
    ASSERT_EQ(expected.size(), drawn.size());
    // Every differing pixel is counted, but only the first ten are printed.
    int wrong = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i] != expected[i] && ++wrong <= 10)
            ADD_FAILURE() << "pixel (" << i % kWidth << ", " << i / kWidth << "): " << std::hex
                          << drawn[i] << " expected " << expected[i];
    EXPECT_EQ(wrong, 0);
    // The scene really was drawn: the red fill, the target's line, the clear.
    EXPECT_EQ(drawn[3 * kWidth + 3], kRed);
    EXPECT_EQ(drawn[(40 + 18) * kWidth + 70], 0xFF00FFFFu);
    EXPECT_EQ(drawn[(kHeight - 1) * kWidth + 0], kClear);
}

}  // namespace
}  // namespace D3D8RendererTest
