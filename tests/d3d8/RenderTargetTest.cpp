/*
 * Checks that SetRenderTarget on the version-8 device sets the colour target and the depth surface
 * in one call. Each result is compared against what GetRenderTarget, GetDepthStencilSurface, Clear
 * and the inner device's viewport report. For the whole test the fixture holds references to the
 * back buffer, the automatic depth surface, an 8x4 render texture with its level, and an 8x4 D16
 * depth surface. Because of those references, Bound() can give back its own references and still
 * return usable pointers. Tests compare Bound() with these held pointers after each call,
 * including calls that are refused or that fail underneath.
 */
#include "Device8Fixture.h"

namespace D3D8Test {
namespace {

class RenderTargetTest : public Device8Fixture {
protected:
    void SetUp() override {
        Device8Fixture::SetUp();
        MakeDevice(16, 8);
        ASSERT_EQ(device_->GetRenderTarget(&back_), D3D_OK);
        ASSERT_EQ(device_->GetDepthStencilSurface(&autoDepth_), D3D_OK);
        target_ = MakeRenderTexture(8, 4);
        level_ = Level(target_);
        ASSERT_EQ(
            device_->CreateDepthStencilSurface(8, 4, D3DFMT_D16, D3DMULTISAMPLE_NONE, &depth_),
            D3D_OK);
    }
    void TearDown() override {
        // Releases in reverse order of creation. The null checks cover a SetUp that stopped at a
        // failed ASSERT.
        for (IUnknown* object :
             std::initializer_list<IUnknown*>{depth_, level_, target_, autoDepth_, back_})
            if (object) object->Release();
        Device8Fixture::TearDown();
    }

    // The target and depth surfaces the device reports now; the references
    // taken to ask are given back.
    std::pair<IDirect3DSurface8*, IDirect3DSurface8*> Bound() {
        IDirect3DSurface8* target = nullptr;
        IDirect3DSurface8* depth = nullptr;
        device_->GetRenderTarget(&target);
        device_->GetDepthStencilSurface(&depth);
        // The fixture holds its own reference to every surface this can return, so the pointers
        // stay valid after these releases.
        if (target) target->Release();
        if (depth) depth->Release();
        return {target, depth};
    }

    IDirect3DSurface8* back_ = nullptr;
    IDirect3DSurface8* autoDepth_ = nullptr;
    IDirect3DTexture8* target_ = nullptr;
    IDirect3DSurface8* level_ = nullptr;
    IDirect3DSurface8* depth_ = nullptr;
};

TEST_F(RenderTargetTest, OneCallSetsTargetAndDepth) {
    EXPECT_EQ(Bound(), std::make_pair(back_, autoDepth_));
    ASSERT_EQ(device_->SetRenderTarget(level_, depth_), D3D_OK);
    EXPECT_EQ(Bound(), std::make_pair(level_, depth_));
    IDirect3DDevice9* inner = SoftD3D8::Inner(device_);
    // 8 is the level's width, not the 16-wide back buffer's.
    EXPECT_EQ(SoftD3D::GetViewport(inner).Width, 8u);  // the viewport follows the new target
    // Depth now exists to clear.
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);

    // No depth surface: depth is off.
    ASSERT_EQ(device_->SetRenderTarget(level_, nullptr), D3D_OK);
    EXPECT_EQ(Bound(), std::make_pair(level_, static_cast<IDirect3DSurface8*>(nullptr)));
    IDirect3DSurface8* none = back_;
    // none starts non-null so the test can see the call clear it, as well as return NOTFOUND.
    EXPECT_EQ(device_->GetDepthStencilSurface(&none), D3DERR_NOTFOUND);
    EXPECT_EQ(none, nullptr);
    // With no depth surface set, clearing depth is refused.
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);

    // No target: the current one stays, and so does its viewport.
    D3DVIEWPORT8 vp = {1, 1, 2, 2, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&vp), D3D_OK);
    // A null target keeps level_ and the 2-wide viewport set just before it. Only the depth
    // surface changes.
    ASSERT_EQ(device_->SetRenderTarget(nullptr, depth_), D3D_OK);
    EXPECT_EQ(Bound(), std::make_pair(level_, depth_));
    EXPECT_EQ(SoftD3D::GetViewport(inner).Width, 2u);

    ASSERT_EQ(device_->SetRenderTarget(back_, autoDepth_), D3D_OK);
    EXPECT_EQ(Bound(), std::make_pair(back_, autoDepth_));
    // Back on the back buffer, the viewport widens to 16.
    EXPECT_EQ(SoftD3D::GetViewport(inner).Width, 16u);
}

TEST_F(RenderTargetTest, RefusedCallsChangeNothing) {
    IDirect3DSurface8* image = nullptr;
    ASSERT_EQ(device_->CreateImageSurface(8, 4, D3DFMT_A8R8G8B8, &image), D3D_OK);
    IDirect3DDevice8* other = nullptr;
    D3DPRESENT_PARAMETERS8 pp = Parameters(8, 8);
    ASSERT_EQ(CreateDevice(&pp, &other), D3D_OK);
    IDirect3DSurface8* foreign = nullptr;
    ASSERT_EQ(other->GetRenderTarget(&foreign), D3D_OK);
    IDirect3DSurface8* foreignDepth = nullptr;
    ASSERT_EQ(other->GetDepthStencilSurface(&foreignDepth), D3D_OK);

    ASSERT_EQ(device_->SetRenderTarget(level_, depth_), D3D_OK);
    D3DVIEWPORT8 vp = {1, 1, 2, 2, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&vp), D3D_OK);
    struct Case {
        const char* name;
        IDirect3DSurface8* target;
        IDirect3DSurface8* depth;
    } cases[] = {
        {"depth surface as target", depth_, nullptr},
        {"image surface as target", image, nullptr},
        {"colour surface as depth", back_, back_},
        {"another device's target", foreign, nullptr},
        {"another device's depth", back_, foreignDepth},
        {"good depth, bad target", image, autoDepth_},
    };
    // Recorded to check that refused calls naming back_ leave no reference behind.
    ULONG backRefs = RefCount(back_);
    for (const Case& c : cases) {
        // Each case is refused and leaves the target, the depth surface and the 2-wide viewport as
        // they were.
        EXPECT_EQ(device_->SetRenderTarget(c.target, c.depth), D3DERR_INVALIDCALL) << c.name;
        EXPECT_EQ(Bound(), std::make_pair(level_, depth_)) << c.name;
        EXPECT_EQ(SoftD3D::GetViewport(SoftD3D8::Inner(device_)).Width, 2u) << c.name;
    }
    EXPECT_EQ(RefCount(back_), backRefs);

    // The target failing after the depth was taken puts the depth back.
    SoftD3D::FailCall(SoftD3D::Call::SetRenderTarget, E_FAIL);
    EXPECT_EQ(device_->SetRenderTarget(back_, autoDepth_), E_FAIL);
    EXPECT_EQ(Bound(), std::make_pair(level_, depth_));
    // depth_ is D16 and has no stencil, so a stencil clear against it is refused.
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0), D3DERR_INVALIDCALL);

    foreignDepth->Release();
    foreign->Release();
    other->Release();
    image->Release();
}

// The renderer's frame into a texture: save, bind without depth, draw,
// restore both in one call, give the saved references back.
TEST_F(RenderTargetTest, RendererFrameProtocolDrawsIntoTheTextureOnly) {
    ClearTo(0xFF000000);
    IDirect3DSurface8* savedTarget = nullptr;
    IDirect3DSurface8* savedDepth = nullptr;
    ULONG backRefs = RefCount(back_);
    ASSERT_EQ(device_->GetRenderTarget(&savedTarget), D3D_OK);
    ASSERT_EQ(device_->GetDepthStencilSurface(&savedDepth), D3D_OK);
    EXPECT_EQ(savedTarget, back_);
    // GetRenderTarget adds one reference, which is given back after the restore.
    EXPECT_EQ(RefCount(back_), backRefs + 1);
    ASSERT_EQ(device_->SetRenderTarget(level_, nullptr), D3D_OK);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    D3DVIEWPORT8 vp = {0, 0, 8, 4, 0.0f, 1.0f};
    device_->SetViewport(&vp);
    D3DMATRIX projection = Ortho(8, 4);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    QuadVertex v[6];
    BuildQuad(v, 0, 0, 4, 4, 0xFFFF0000);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(QuadVertex)), D3D_OK);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    // Both saved surfaces are restored in one call. Releasing the references the Gets took then
    // returns back_ to its starting count.
    ASSERT_EQ(device_->SetRenderTarget(savedTarget, savedDepth), D3D_OK);
    savedTarget->Release();
    savedDepth->Release();
    EXPECT_EQ(RefCount(back_), backRefs);
    EXPECT_EQ(Bound(), std::make_pair(back_, autoDepth_));

    // The back buffer holds only the first clear, so drawing went into the texture alone.
    EXPECT_EQ(CountOther(0xFF000000), 0);
    SoftD3D::PixelView drawn = SoftD3D8::SurfacePixels(level_);
    // (3,3) lies inside the 4x4 quad at the origin. (4,0) lies outside it, in the cleared area.
    EXPECT_EQ(drawn.At(3, 3), 0xFFFF0000u);
    EXPECT_EQ(drawn.At(4, 0), 0xFF0000FFu);

    // The target then serves as a texture, 1:1 onto the back buffer.
    Prepare2D(device_, 16, 8);
    device_->SetTexture(0, target_);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    // The 8x4 texture lands 1:1 at (8,4). Back-buffer (9,5) reads texel (1,1) inside the quad,
    // (13,5) reads texel (5,1) in the cleared part, and (7,5) lies left of the quad and keeps the
    // first clear.
    DrawQuad(8, 4, 8, 4, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(9, 5), 0xFFFF0000u);
    EXPECT_EQ(Pixel(13, 5), 0xFF0000FFu);
    EXPECT_EQ(Pixel(7, 5), 0xFF000000u);
    device_->SetTexture(0, nullptr);
}

}  // namespace
}  // namespace D3D8Test
