/*
 * Checks how the version-8 wrappers count references and how long wrapped objects live: texture
 * levels, stage bindings, swap-chain surfaces, device reset and release, and a second thread that
 * creates textures. Each test builds a device through the fixture. It then reads counts with
 * RefCount and reads bound state through the SoftD3D8 and SoftD3D helpers, which reach both the
 * wrapper and the inner version-9 device. Counts are checked after each step, and the tests
 * release what they took before they end.
 */
#include <atomic>
#include <thread>

#include "Device8Fixture.h"

namespace D3D8Test {
namespace {

using LifetimeTest = Device8Fixture;

TEST_F(LifetimeTest, TexturesCountTheirOwnReferences) {
    MakeDevice(8, 8);
    IDirect3DTexture8* texture = MakeTexture(2, 2, {1, 2, 3, 4});
    IDirect3DTexture9* inner = SoftD3D8::Inner(texture);
    ASSERT_NE(inner, nullptr);
    // 1 is the creator's reference only.
    EXPECT_EQ(RefCount(texture), 1u);
    // The inner count is recorded so the test can show that unbinding returns the inner texture to
    // exactly this count.
    ULONG innerRefs = RefCount(inner);

    // The level is one object, and its references count on the texture.
    IDirect3DSurface8* first = Level(texture);
    IDirect3DSurface8* second = Level(texture);
    EXPECT_EQ(first, second);
    // Each Level call adds one reference, and it is counted on the texture: 1 + 2 = 3. Releasing
    // the level twice counts back down to 2 and then 1.
    EXPECT_EQ(RefCount(texture), 3u);
    EXPECT_EQ(second->Release(), 2u);
    EXPECT_EQ(first->Release(), 1u);

    // Binding holds a reference, on the wrapper and underneath.
    ASSERT_EQ(device_->SetTexture(3, texture), D3D_OK);
    EXPECT_EQ(RefCount(texture), 2u);
    EXPECT_EQ(SoftD3D8::GetBoundTexture(device_, 3), texture);
    EXPECT_EQ(SoftD3D::GetBoundTexture(SoftD3D8::Inner(device_), 3), inner);
    // Binding the texture that stage 3 already holds takes no second reference, so the count stays
    // at 2.
    ASSERT_EQ(device_->SetTexture(3, texture), D3D_OK);
    EXPECT_EQ(RefCount(texture), 2u);
    ASSERT_EQ(device_->SetTexture(3, nullptr), D3D_OK);
    EXPECT_EQ(RefCount(texture), 1u);
    // Unbinding also drops the inner texture back to its count from before the binding.
    EXPECT_EQ(RefCount(inner), innerRefs);

    // A texture released while bound stays alive until it is unbound.
    device_->SetTexture(0, texture);
    // The return is 1 because stage 0's reference is what remains. The unbind below drops the last
    // reference, so the texture is not touched after it.
    EXPECT_EQ(texture->Release(), 1u);
    EXPECT_EQ(SoftD3D8::GetBoundTexture(device_, 0), texture);
    EXPECT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
    EXPECT_EQ(SoftD3D8::GetBoundTexture(device_, 0), nullptr);
}

TEST_F(LifetimeTest, BadTextureBindingsAreRefused) {
    MakeDevice(8, 8);
    IDirect3DTexture8* texture = MakeTexture(1, 1, {0});
    device_->SetTexture(1, texture);
    // Not one of ours.
    struct Foreign : IDirect3DTexture8 {
        HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
        ULONG AddRef() override { return 2; }
        ULONG Release() override { return 1; }
        D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
        HRESULT GetSurfaceLevel(UINT, IDirect3DSurface8**) override { return E_FAIL; }
        HRESULT LockRect(UINT, D3DLOCKED_RECT*, const RECT*, DWORD) override { return E_FAIL; }
        HRESULT UnlockRect(UINT) override { return E_FAIL; }
    } foreign;
    IDirect3DDevice8* other = nullptr;
    D3DPRESENT_PARAMETERS8 pp = Parameters(4, 4);
    ASSERT_EQ(CreateDevice(&pp, &other), D3D_OK);
    IDirect3DTexture8* otherTexture = nullptr;
    ASSERT_EQ(other->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &otherTexture),
              D3D_OK);
    // Each refused call leaves stage 1 holding texture: a foreign implementation, another device's
    // texture, and stage 8, which is refused even when unbinding.
    EXPECT_EQ(device_->SetTexture(1, &foreign), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetTexture(1, otherTexture), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetTexture(8, texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetTexture(8, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(SoftD3D8::GetBoundTexture(device_, 1), texture);
    // 2 is the creator's reference plus stage 1's binding. The other device's texture gained no
    // reference from its refused bind.
    EXPECT_EQ(RefCount(texture), 2u);
    EXPECT_EQ(RefCount(otherTexture), 1u);
    otherTexture->Release();
    other->Release();
    texture->Release();
}

TEST_F(LifetimeTest, SwapChainSurfacesAreTheSameObjectsUntilReset) {
    MakeDevice(8, 8);
    IDirect3DSurface8* back = nullptr;
    IDirect3DSurface8* again = nullptr;
    ASSERT_EQ(device_->GetRenderTarget(&back), D3D_OK);
    ASSERT_EQ(device_->GetRenderTarget(&again), D3D_OK);
    // GetRenderTarget hands out the same back-buffer object on each call and adds one reference
    // per call.
    EXPECT_EQ(back, again);
    ULONG refs = RefCount(back);
    EXPECT_EQ(again->Release(), refs - 1);
    D3DSURFACE_DESC8 desc{};
    ASSERT_EQ(back->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Usage, D3DUSAGE_RENDERTARGET);
    EXPECT_EQ(desc.Width, 8u);

    // Held by the caller, the swap chain cannot be replaced.
    D3DPRESENT_PARAMETERS8 pp = Parameters(12, 6);
    // Reset is refused while the caller still holds the back buffer. The device then reports that
    // it needs a reset until one succeeds.
    EXPECT_EQ(device_->Reset(&pp), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // The refused reset left the surface whole.
    ASSERT_EQ(back->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Width, 8u);
    // refs - 1 shows the refused reset neither released nor added a reference.
    EXPECT_EQ(RefCount(back), refs - 1);
    back->Release();

    // Once the caller's reference is released, the reset goes through and pp keeps the new width.
    ASSERT_EQ(device_->Reset(&pp), D3D_OK);
    EXPECT_EQ(pp.BackBufferWidth, 12u);
    IDirect3DSurface8* fresh = nullptr;
    ASSERT_EQ(device_->GetRenderTarget(&fresh), D3D_OK);
    ASSERT_EQ(fresh->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Width, 12u);
    EXPECT_EQ(desc.Height, 6u);
    IDirect3DSurface8* depth = nullptr;
    ASSERT_EQ(device_->GetDepthStencilSurface(&depth), D3D_OK);
    ASSERT_EQ(depth->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_D24S8);
    EXPECT_EQ(desc.Width, 12u);
    // The same for a held depth surface.
    EXPECT_EQ(device_->Reset(&pp), D3DERR_INVALIDCALL);
    depth->Release();
    fresh->Release();
    // Releasing both held surfaces lets the reset succeed and returns the cooperative level to
    // D3D_OK.
    EXPECT_EQ(device_->Reset(&pp), D3D_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
}

TEST_F(LifetimeTest, ResetWaitsForDefaultPoolObjectsAndUnbindsStages) {
    MakeDevice(8, 8);
    IDirect3DTexture8* managed = MakeTexture(1, 1, {0xFF123456});
    IDirect3DSurface8* back = nullptr;
    IDirect3DSurface8* depth = nullptr;
    ASSERT_EQ(device_->GetRenderTarget(&back), D3D_OK);
    ASSERT_EQ(device_->GetDepthStencilSurface(&depth), D3D_OK);
    IDirect3DTexture8* target = MakeRenderTexture(8, 8);
    IDirect3DSurface8* level = Level(target);
    device_->SetTexture(0, managed);
    device_->SetTexture(5, managed);
    ASSERT_EQ(device_->SetRenderTarget(level, nullptr), D3D_OK);
    level->Release();
    target->Release();  // still the render target, so still alive
    // Restoring the back buffer lets go of the render texture's level. Since the caller's
    // references to it were already released, that render texture no longer holds back the reset
    // below.
    ASSERT_EQ(device_->SetRenderTarget(back, depth), D3D_OK);
    back->Release();
    depth->Release();
    // 3 is the creator's reference plus the bindings on stages 0 and 5.
    EXPECT_EQ(RefCount(managed), 3u);

    // Managed textures, bound or not, do not hold a reset back; every stage
    // is unbound by it.
    D3DPRESENT_PARAMETERS8 pp = params_;
    ASSERT_EQ(device_->Reset(&pp), D3D_OK);
    EXPECT_EQ(SoftD3D8::GetBoundTexture(device_, 0), nullptr);
    EXPECT_EQ(SoftD3D8::GetBoundTexture(device_, 5), nullptr);
    EXPECT_EQ(SoftD3D::GetBoundTexture(SoftD3D8::Inner(device_), 5), nullptr);
    // The reset dropped both stage references, leaving only the creator's.
    EXPECT_EQ(RefCount(managed), 1u);

    // A render-target texture holds the reset back while it lives, bound or not.
    target = MakeRenderTexture(8, 8);
    // The reset is refused even though the new render texture is bound nowhere.
    EXPECT_EQ(device_->Reset(&pp), D3DERR_INVALIDCALL);
    device_->SetTexture(2, target);
    target->Release();
    // Now the stage 2 binding holds the texture's only reference, and the reset is still refused.
    EXPECT_EQ(device_->Reset(&pp), D3DERR_INVALIDCALL);
    EXPECT_EQ(SoftD3D8::GetBoundTexture(device_, 2), target);  // a refused reset keeps it
    device_->SetTexture(2, nullptr);
    // Unbinding drops that last reference, so the reset succeeds.
    EXPECT_EQ(device_->Reset(&pp), D3D_OK);
    managed->Release();
}

TEST_F(LifetimeTest, ResourcesMayOutliveTheirDevice) {
    MakeDevice(8, 8, D3DFMT_A8R8G8B8);
    ClearTo(0xFF336699);
    IDirect3DSurface8* back = nullptr;
    ASSERT_EQ(device_->GetRenderTarget(&back), D3D_OK);
    IDirect3DSurface8* image = nullptr;
    ASSERT_EQ(device_->CreateImageSurface(8, 8, D3DFMT_A8R8G8B8, &image), D3D_OK);
    ASSERT_EQ(device_->CopyRects(back, nullptr, 0, image, nullptr), D3D_OK);
    IDirect3DTexture8* texture = MakeTexture(1, 1, {0xFF010203});
    device_->SetTexture(0, texture);
    IDirect3DSurface8* level = Level(texture);
    texture->Release();  // the level keeps the texture
    // The device's count reaches 0 even though surfaces and a texture it made are still held.
    // LastDevice then reports no device.
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
    EXPECT_EQ(SoftD3D8::LastDevice(), nullptr);

    D3DLOCKED_RECT locked;
    // The image still holds the colour copied from the back buffer before the device went away.
    ASSERT_EQ(image->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(*static_cast<const uint32_t*>(locked.pBits), 0xFF336699u);
    image->UnlockRect();
    ASSERT_EQ(level->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(*static_cast<const uint32_t*>(locked.pBits), 0xFF010203u);
    level->UnlockRect();
    D3DSURFACE_DESC8 desc{};
    ASSERT_EQ(back->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Width, 8u);
    // Each of these is the last reference to its object, so each Release returns 0.
    EXPECT_EQ(level->Release(), 0u);
    EXPECT_EQ(image->Release(), 0u);
    EXPECT_EQ(back->Release(), 0u);
}

// The loader thread makes, fills and drops textures while the main thread
// binds and draws; the device is made multithreaded.
TEST_F(LifetimeTest, LoaderThreadWorkInterleavesWithFrames) {
    MakeDevice(16, 16);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    // failed is set only by the loader and read after join. latest passes one texture reference at
    // a time from the loader to the main thread.
    std::atomic<bool> failed{false};
    std::atomic<IDirect3DTexture8*> latest{nullptr};
    std::thread loader([&] {
        for (int i = 0; i < 100; ++i) {
            IDirect3DTexture8* t = nullptr;
            if (device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t) !=
                D3D_OK) {
                failed = true;
                return;
            }
            IDirect3DSurface8* level = nullptr;
            D3DLOCKED_RECT locked;
            if (t->GetSurfaceLevel(0, &level) != D3D_OK ||
                level->LockRect(&locked, nullptr, 0) != D3D_OK) {
                failed = true;
                return;
            }
            // Fills all 16 pixels of the 4x4 level with one colour.
            for (int p = 0; p < 16; ++p) static_cast<uint32_t*>(locked.pBits)[p] = 0xFF00FF00;
            level->UnlockRect();
            level->Release();
            // exchange hands t to the main thread. A texture the main thread never took is
            // released here, so each texture is released once, by whichever side holds it last.
            if (IDirect3DTexture8* old = latest.exchange(t)) old->Release();
        }
    });
    for (int frame = 0; frame < 50; ++frame) {
        // Takes whatever the loader posted since the last frame, which may be nothing.
        if (IDirect3DTexture8* t = latest.exchange(nullptr)) {
            device_->SetTexture(0, t);
            t->Release();  // the binding keeps it
        }
        ClearTo(0xFF000000);
        DrawQuad(0, 0, 16, 16, 0xFFFFFFFF);
        device_->Present(nullptr, nullptr, nullptr, nullptr);
    }
    loader.join();
    EXPECT_FALSE(failed);
    // The loader's final texture may still be waiting after the frames end. Binding it here makes
    // the draw use a texture filled like every other, so the centre pixel shows the fill colour
    // either way.
    if (IDirect3DTexture8* t = latest.exchange(nullptr)) {
        device_->SetTexture(0, t);
        t->Release();
    }
    DrawQuad(0, 0, 16, 16, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(8, 8), 0xFF00FF00u);
    // Unbinding releases the last texture before the fixture tears down.
    device_->SetTexture(0, nullptr);
}

}  // namespace
}  // namespace D3D8Test
