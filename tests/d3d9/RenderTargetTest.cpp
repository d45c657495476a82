#include "DeviceFixture.h"

namespace D3D9Test {
namespace {

using RenderTargetTest = DeviceFixture;

TEST_F(RenderTargetTest, DrawIntoATextureAndReadItBack) {
    MakeDevice(32, 16);
    ClearTo(0xFF000000);
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device_->CreateTexture(8, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &target, nullptr),
              D3D_OK);
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(target->GetSurfaceLevel(0, &surface), D3D_OK);
    IDirect3DSurface9* savedTarget = nullptr;
    IDirect3DSurface9* savedDepth = nullptr;
    ASSERT_EQ(device_->GetRenderTarget(0, &savedTarget), D3D_OK);
    ASSERT_EQ(device_->GetDepthStencilSurface(&savedDepth), D3D_OK);

    ASSERT_EQ(device_->SetRenderTarget(0, surface), D3D_OK);
    ASSERT_EQ(device_->SetDepthStencilSurface(nullptr), D3D_OK);
    D3DVIEWPORT9 vp = SoftD3D::GetViewport(device_);
    EXPECT_EQ(vp.Width, 8u);  // a new target resets the viewport to its size
    EXPECT_EQ(vp.Height, 4u);
    D3DMATRIX projection = Ortho(8, 4);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    ClearTo(0x11223344);
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(DrawQuad(2, 1, 3, 2, 0x80FF0000), D3D_OK);

    ASSERT_EQ(device_->SetRenderTarget(0, savedTarget), D3D_OK);
    ASSERT_EQ(device_->SetDepthStencilSurface(savedDepth), D3D_OK);
    EXPECT_EQ(SoftD3D::GetViewport(device_).Width, 32u);
    savedTarget->Release();
    savedDepth->Release();
    EXPECT_EQ(CountOther(0xFF000000), 0);  // the back buffer was not touched

    IDirect3DSurface9* copy = nullptr;
    ASSERT_EQ(device_->CreateOffscreenPlainSurface(8, 4, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy,
                                                   nullptr),
              D3D_OK);
    ASSERT_EQ(device_->GetRenderTargetData(surface, copy), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (UINT y = 0; y < 4; ++y)
        for (UINT x = 0; x < 8; ++x) {
            bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
            uint32_t got = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch)[x];
            EXPECT_EQ(got, inside ? 0x80FF0000u : 0x11223344u) << x << "," << y;
        }
    copy->UnlockRect();

    // The target then serves as a texture, 1:1 onto the back buffer.
    Prepare2D(32, 16);
    device_->SetTexture(0, target);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    DrawQuad(10, 10, 8, 4, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(12, 11), 0xFFFF0000u);
    EXPECT_EQ(Pixel(10, 10), 0xFF223344u);
    device_->SetTexture(0, nullptr);
    copy->Release();
    surface->Release();
    target->Release();
}

TEST_F(RenderTargetTest, BadTargetCallsAreRefused) {
    MakeDevice(8, 8);
    IDirect3DSurface9* system = nullptr;
    IDirect3DSurface9* systemSmall = nullptr;
    IDirect3DSurface9* systemX8 = nullptr;
    IDirect3DSurface9* video = nullptr;
    IDirect3DSurface9* depth = nullptr;
    IDirect3DSurface9* back = nullptr;
    device_->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &system,
                                         nullptr);
    device_->CreateOffscreenPlainSurface(4, 8, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &systemSmall,
                                         nullptr);
    device_->CreateOffscreenPlainSurface(8, 8, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &systemX8,
                                         nullptr);
    device_->CreateOffscreenPlainSurface(8, 8, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &video, nullptr);
    device_->CreateDepthStencilSurface(8, 8, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, TRUE, &depth,
                                       nullptr);
    device_->GetRenderTarget(0, &back);
    ASSERT_TRUE(system && systemSmall && systemX8 && video && depth && back);

    EXPECT_EQ(device_->GetRenderTargetData(back, systemX8), D3D_OK);
    EXPECT_EQ(device_->GetRenderTargetData(back, system), D3DERR_INVALIDCALL);       // format
    EXPECT_EQ(device_->GetRenderTargetData(back, systemSmall), D3DERR_INVALIDCALL);  // size
    EXPECT_EQ(device_->GetRenderTargetData(back, video), D3DERR_INVALIDCALL);        // pool
    EXPECT_EQ(device_->GetRenderTargetData(video, systemX8), D3DERR_INVALIDCALL);    // no target
    EXPECT_EQ(device_->GetRenderTargetData(nullptr, systemX8), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->GetRenderTargetData(back, nullptr), D3DERR_INVALIDCALL);

    EXPECT_EQ(device_->SetRenderTarget(0, video), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetRenderTarget(0, depth), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetRenderTarget(0, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetRenderTarget(1, back), D3DERR_INVALIDCALL);
    IDirect3DSurface9* none = back;
    EXPECT_EQ(device_->GetRenderTarget(1, &none), D3DERR_NOTFOUND);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(device_->SetDepthStencilSurface(video), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetDepthStencilSurface(depth), D3D_OK);
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);

    IDirect3DSurface9* made = back;
    EXPECT_EQ(device_->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &made,
                                                   nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(device_->CreateOffscreenPlainSurface(0, 8, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &made,
                                                   nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->CreateDepthStencilSurface(8, 8, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0,
                                                 TRUE, &made, nullptr),
              D3DERR_INVALIDCALL);

    for (IDirect3DSurface9* s : {system, systemSmall, systemX8, video, depth, back}) s->Release();
    device_->SetDepthStencilSurface(nullptr);
}

}  // namespace
}  // namespace D3D9Test
