// Render-target images on the Direct3D 8 device: the single-call target
// switch, read-back through an image surface and CopyRects, failures on the
// way in and out, and how the renderer holds its target.
#include "RendererFixture.h"

namespace D3D8RendererTest {
namespace {

class RenderTargetTest : public RendererFixture {
protected:
    // Draws a 100 x 60 picture into a new target: a gradient, a red square
    // at the top left and a blue one at the bottom right.
    D3D8Image& DrawnTarget() {
        D3D8Renderer& r = *renderer_;
        D3D8Image& target = NewImage();
        EXPECT_TRUE(target.Create(100, 60));
        D3D8Image& picture = ImageOf(100, 60, Gradient(100, 60));
        EXPECT_TRUE(r.SetRenderTarget(&target));
        EXPECT_TRUE(r.BeginFrame());
        r.DrawImageAt(&picture, 0.0f, 0.0f, kWhite);
        r.FillRect(0.0f, 0.0f, 4.0f, 4.0f, kRed);
        r.FillRect(96.0f, 56.0f, 4.0f, 4.0f, kBlue);
        EXPECT_TRUE(r.EndFrame());
        EXPECT_TRUE(r.SetRenderTarget(nullptr));
        return target;
    }
};

TEST_F(RenderTargetTest, TargetIsSwitchedInOneCallAndRestoredWithItsDepth) {
    D3D8Renderer& r = MakeRenderer(128, 96);
    IDirect3DSurface8* backBuffer = nullptr;
    IDirect3DSurface8* depth = nullptr;
    ASSERT_EQ(Device()->GetRenderTarget(&backBuffer), D3D_OK);
    ASSERT_EQ(Device()->GetDepthStencilSurface(&depth), D3D_OK);
    SoftD3D8::ClearCallLog();

    D3D8Image& target = DrawnTarget();
    const std::vector<SoftD3D8::CallRecord> switches = Calls(Call::SetRenderTarget);
    ASSERT_EQ(switches.size(), 2u);
    EXPECT_EQ(switches[0].object, TextureOf(target)->GetFrameBuffer().GetTargetSurface());
    EXPECT_EQ(switches[0].object2, nullptr);  // drawn without a depth surface
    EXPECT_EQ(switches[1].object, backBuffer);
    EXPECT_EQ(switches[1].object2, depth);
    EXPECT_EQ(CallCount(Call::CreateDepthStencilSurface, 128, 64, D3DFMT_D16), 1);
    EXPECT_EQ(SoftD3D8::PresentCount(Device()), 0);  // a target frame presents nothing
    backBuffer->Release();
    depth->Release();

    // The back buffer is drawn into again.
    r.SetClearColor(kBlue);
    ASSERT_TRUE(r.BeginFrame());
    ASSERT_TRUE(r.EndFrame());
    EXPECT_EQ(Pixel(127, 95), kBlue);
    EXPECT_EQ(SoftD3D8::PresentCount(Device()), 1);
}

TEST_F(RenderTargetTest, ReadBackGoesThroughAnImageSurfaceCopy) {
    MakeRenderer(128, 96);
    D3D8Image& target = DrawnTarget();
    SoftD3D8::ClearCallLog();
    std::vector<uint32_t> pixels(100 * 60);
    ASSERT_TRUE(target.ReadPixels(0, 0, 100, 60, pixels.data()));
    EXPECT_EQ(CallCount(Call::CreateImageSurface, 128, 64, D3DFMT_A8R8G8B8), 1);
    const std::vector<SoftD3D8::CallRecord> copies = Calls(Call::CopyRects);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].arg0, 0u);  // no rectangles: the whole surface
    EXPECT_EQ(copies[0].object, TextureOf(target)->GetFrameBuffer().GetTargetSurface());
    // Upright ARGB: row 0 is the top of the picture.
    const std::vector<uint32_t> gradient = Gradient(100, 60);
    EXPECT_EQ(pixels[0], kRed);
    EXPECT_EQ(pixels[59 * 100 + 99], kBlue);
    EXPECT_EQ(pixels[30 * 100 + 50], gradient[30 * 100 + 50]);
    EXPECT_EQ(pixels[5 * 100 + 90], gradient[5 * 100 + 90]);

    for (Call failing : {Call::CreateImageSurface, Call::CopyRects}) {
        SoftD3D8::FailCall(failing, D3DERR_INVALIDCALL);
        EXPECT_FALSE(target.ReadPixels(0, 0, 1, 1, pixels.data()));
    }
    EXPECT_TRUE(target.ReadPixels(0, 0, 1, 1, pixels.data()));
    EXPECT_FALSE(target.ReadPixels(1, 0, 128, 1, pixels.data()));  // past the 128 x 64 texture

    // Render targets are written by drawing only.
    const std::vector<uint32_t> block = Solid(4, 4, kRed);
    EXPECT_FALSE(TextureOf(target)->WriteRegion(block.data(), 4, 4, 0, 0, false));
}

TEST_F(RenderTargetTest, FailedSwitchLeavesTheBackBufferBound) {
    D3D8Renderer& r = MakeRenderer();
    D3D8Image& target = NewImage();
    ASSERT_TRUE(target.Create(32, 32));
    IDirect3DSurface8* backBuffer = nullptr;
    ASSERT_EQ(Device()->GetRenderTarget(&backBuffer), D3D_OK);
    const Call failures[] = {Call::GetRenderTarget, Call::GetDepthStencilSurface,
                             Call::SetRenderTarget, Call::BeginScene};
    for (Call failing : failures) {
        SCOPED_TRACE(int(failing));
        ASSERT_TRUE(r.SetRenderTarget(&target));
        SoftD3D8::FailCall(failing, D3DERR_INVALIDCALL);
        EXPECT_FALSE(r.BeginFrame());
        EXPECT_FALSE(r.EndFrame());  // releases the lock; the target was not begun
        EXPECT_FALSE(TextureOf(target)->GetFrameBuffer().IsActive());
        // Nothing is left held: the device's own target is bound and a
        // reset (which needs every swap-chain reference back) succeeds.
        IDirect3DSurface8* bound = nullptr;
        ASSERT_EQ(Device()->GetRenderTarget(&bound), D3D_OK);
        EXPECT_EQ(bound, backBuffer);
        bound->Release();
    }
    backBuffer->Release();
    r.ResetDevice();
    EXPECT_EQ(Device()->TestCooperativeLevel(), D3D_OK);
    ASSERT_TRUE(r.BeginFrame());  // and the target works again
    ASSERT_TRUE(r.EndFrame());
}

TEST_F(RenderTargetTest, TargetsAreRefusedInsideAFrameAndWithoutATexture) {
    D3D8Renderer& r = MakeRenderer();
    D3D8Image& target = NewImage();
    ASSERT_TRUE(target.Create(32, 32));
    EXPECT_FALSE(r.SetRenderTarget(&NewImage()));  // no texture

    D3D8Image stray;  // not made by the renderer: cannot be held weakly
    ASSERT_TRUE(stray.Create(32, 32));
    EXPECT_FALSE(r.SetRenderTarget(&stray));

    ASSERT_TRUE(r.BeginFrame());
    EXPECT_FALSE(r.SetRenderTarget(&target));
    EXPECT_FALSE(r.SetRenderTarget(nullptr));
    ASSERT_TRUE(r.EndFrame());
    EXPECT_EQ(SoftD3D8::PresentCount(Device()), 1);  // the back buffer was drawn
}

TEST_F(RenderTargetTest, TargetIsHeldWeakly) {
    D3D8Renderer& r = MakeRenderer();
    std::shared_ptr<Engine::Image> target = r.CreateImage();
    ASSERT_TRUE(target->Create(32, 32));
    std::weak_ptr<Engine::Image> watch = target;
    ASSERT_TRUE(r.SetRenderTarget(target.get()));
    ASSERT_TRUE(r.BeginFrame());
    target.reset();
    EXPECT_FALSE(watch.expired());  // alive until its frame ends
    r.FillRect(0.0f, 0.0f, 8.0f, 8.0f, kRed);
    EXPECT_TRUE(r.EndFrame());
    EXPECT_TRUE(watch.expired());
    r.SetClearColor(kBlue);
    ASSERT_TRUE(r.BeginFrame());
    ASSERT_TRUE(r.EndFrame());
    EXPECT_EQ(Pixel(0, 0), kBlue);
}

}  // namespace
}  // namespace D3D8RendererTest
