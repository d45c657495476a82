/*
 * Tests how the software Direct3D 9 device ties object lifetimes to Reset. Default-pool resources,
 * whether the test holds them or the device has them bound, make Reset fail with INVALIDCALL and
 * leave the device not reset until they are released. Managed and system-memory objects do not
 * block Reset. Other cases check that Reset restores default states, the viewport and empty
 * bindings, and that managed texture contents survive it. The rest check how reference counts link
 * textures, their surface levels and the device, including resources that outlive the device.
 */
#include "DeviceFixture.h"

namespace D3D9Test {
namespace {

using LifetimeTest = DeviceFixture;

TEST_F(LifetimeTest, ResetIsRefusedWhileDefaultPoolObjectsLive) {
    MakeDevice(16, 16);
    struct Case {
        const char* name;
        // Creates or fetches one object and hands it back with one reference owned by the test; a
        // null return stops the test at the ASSERT below.
        IUnknown* (*make)(IDirect3DDevice9*);
        ULONG deviceRefs;  // left after our release: the device owns and binds swap surfaces
    } cases[] = {
        {"render-target texture",
         [](IDirect3DDevice9* d) -> IUnknown* {
             IDirect3DTexture9* t = nullptr;
             d->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &t,
                              nullptr);
             return t;
         },
         0},
        {"depth surface",
         [](IDirect3DDevice9* d) -> IUnknown* {
             IDirect3DSurface9* s = nullptr;
             d->CreateDepthStencilSurface(8, 8, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0, TRUE, &s,
                                          nullptr);
             return s;
         },
         0},
        {"offscreen surface in the default pool",
         [](IDirect3DDevice9* d) -> IUnknown* {
             IDirect3DSurface9* s = nullptr;
             d->CreateOffscreenPlainSurface(8, 8, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &s, nullptr);
             return s;
         },
         0},
        {"held back buffer",
         [](IDirect3DDevice9* d) -> IUnknown* {
             IDirect3DSurface9* s = nullptr;
             d->GetRenderTarget(0, &s);
             return s;
         },
         2},
        {"held depth surface",
         [](IDirect3DDevice9* d) -> IUnknown* {
             IDirect3DSurface9* s = nullptr;
             d->GetDepthStencilSurface(&s);
             return s;
         },
         2},
    };
    // Every case runs on the same device. The refused Reset leaves it in DEVICENOTRESET, and only
    // the second Reset, after the test's reference is gone, brings it back to D3D_OK, so the next
    // case starts from a working device.
    for (const Case& c : cases) {
        IUnknown* object = c.make(device_);
        ASSERT_NE(object, nullptr) << c.name;
        // Reset takes a non-const pointer, so each call gets a fresh copy of the fixture's
        // parameters instead of params_ itself.
        D3DPRESENT_PARAMETERS pp = params_;
        EXPECT_EQ(device_->Reset(&pp), D3DERR_INVALIDCALL) << c.name;
        // A refused Reset still leaves the device lost: the cooperative level reports
        // DEVICENOTRESET instead of OK.
        EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET) << c.name;
        // Release returns the count left: 0 for objects only the test held, 2 for the back buffer
        // and depth surface.
        EXPECT_EQ(object->Release(), c.deviceRefs) << c.name;
        EXPECT_EQ(device_->Reset(&pp), D3D_OK) << c.name;
        EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK) << c.name;
    }
    // Managed and system-memory objects do not hold a reset back.
    IDirect3DTexture9* managed = MakeTexture(2, 2, {1, 2, 3, 4});
    // A system-memory surface, kept alive across the Reset below.
    IDirect3DSurface9* system = nullptr;
    device_->CreateOffscreenPlainSurface(4, 4, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &system,
                                         nullptr);
    D3DPRESENT_PARAMETERS pp = params_;
    // Both objects are still alive here, so a successful Reset shows that neither pool holds it
    // back.
    EXPECT_EQ(device_->Reset(&pp), D3D_OK);
    managed->Release();
    system->Release();
}

TEST_F(LifetimeTest, BoundDefaultPoolTextureHoldsResetUntilUnbound) {
    MakeDevice(8, 8);
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device_->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &target, nullptr),
              D3D_OK);
    // Binding to stage 2 gives the device its own reference, which is why the Release below leaves
    // 1.
    device_->SetTexture(2, target);
    EXPECT_EQ(target->Release(), 1u);  // the device's reference
    D3DPRESENT_PARAMETERS pp = params_;
    // The test holds no reference now; the binding alone keeps this default-pool object alive and
    // blocks Reset.
    EXPECT_EQ(device_->Reset(&pp), D3DERR_INVALIDCALL);
    // Unbinding drops the device's reference, and with it the last hold on the texture, so Reset
    // goes through.
    device_->SetTexture(2, nullptr);
    EXPECT_EQ(device_->Reset(&pp), D3D_OK);
}

TEST_F(LifetimeTest, ManagedTexturesKeepTheirContentAcrossReset) {
    MakeDevice(8, 8);
    // Texels are row-major and 2 wide: row 0 holds 0x11111111 and 0x22222222, row 1 holds
    // 0x33333333 and 0x44.
    IDirect3DTexture9* texture = MakeTexture(2, 2, {0x11111111, 0x22222222, 0x33333333, 0x44});
    // The new back buffer is 32 x 16 instead of 8 x 8, so the reset has to rebuild the swap chain.
    D3DPRESENT_PARAMETERS pp = Parameters(32, 16, D3DFMT_A8R8G8B8);
    ASSERT_EQ(device_->Reset(&pp), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Row 1 starts Pitch bytes past pBits, so row1[0] and row1[1] are texels (0,1) and (1,1).
    const uint32_t* row1 =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + locked.Pitch);
    EXPECT_EQ(row1[0], 0x33333333u);
    EXPECT_EQ(row1[1], 0x44u);
    texture->UnlockRect(0);
    texture->Release();
    // The back buffer follows the new parameters: 32 wide now, not 8.
    SoftD3D::PixelView back = SoftD3D::BackBuffer(device_);
    EXPECT_EQ(back.width, 32u);
    EXPECT_EQ(back.format, D3DFMT_A8R8G8B8);
}

TEST_F(LifetimeTest, ResetRestoresDefaultStates) {
    MakeDevice(8, 8);
    IDirect3DTexture9* texture = MakeTexture(1, 1, {0});
    device_->SetTexture(0, texture);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_ADD);
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    // X 1, Y 1, width 2, height 2, depth 0 to 1; the reset must undo this.
    D3DVIEWPORT9 vp = {1, 1, 2, 2, 0.0f, 1.0f};
    device_->SetViewport(&vp);
    device_->BeginScene();  // a reset also ends a scene
    D3DPRESENT_PARAMETERS pp = params_;
    ASSERT_EQ(device_->Reset(&pp), D3D_OK);
    // Each value is the Direct3D 9 default: SRCBLEND ONE, blending off, counter-clockwise culling,
    // lighting on.
    EXPECT_EQ(SoftD3D::GetRenderState(device_, D3DRS_SRCBLEND), DWORD(D3DBLEND_ONE));
    EXPECT_EQ(SoftD3D::GetRenderState(device_, D3DRS_ALPHABLENDENABLE), DWORD(FALSE));
    EXPECT_EQ(SoftD3D::GetRenderState(device_, D3DRS_CULLMODE), DWORD(D3DCULL_CCW));
    EXPECT_EQ(SoftD3D::GetRenderState(device_, D3DRS_LIGHTING), DWORD(TRUE));
    // Stage 1 returns to DISABLE and stage 0's first colour argument to TEXTURE.
    EXPECT_EQ(SoftD3D::GetTextureStageState(device_, 1, D3DTSS_COLOROP), DWORD(D3DTOP_DISABLE));
    EXPECT_EQ(SoftD3D::GetTextureStageState(device_, 0, D3DTSS_COLORARG1), D3DTA_TEXTURE);
    EXPECT_EQ(SoftD3D::GetSamplerState(device_, 0, D3DSAMP_MINFILTER), DWORD(D3DTEXF_POINT));
    EXPECT_EQ(SoftD3D::GetFVF(device_), 0u);
    EXPECT_EQ(SoftD3D::GetBoundTexture(device_, 0), nullptr);
    // The viewport again covers the whole 8 x 8 back buffer from the origin.
    D3DVIEWPORT9 after = SoftD3D::GetViewport(device_);
    EXPECT_EQ(after.X, 0u);
    EXPECT_EQ(after.Width, 8u);
    // The reset closed the scene begun above, so this EndScene has no scene to end.
    EXPECT_EQ(device_->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->Release(), 0u);  // the reset dropped the binding
}

TEST_F(LifetimeTest, BoundTextureOutlivesItsRelease) {
    MakeDevice(4, 4);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    IDirect3DTexture9* texture = MakeTexture(1, 1, {0xFFFF0000});
    ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
    // The application's reference is gone; the device's binding is now the only one.
    EXPECT_EQ(texture->Release(), 1u);
    ClearTo(0);
    DrawQuad(0, 0, 4, 4, 0xFFFFFFFF);
    // The centre pixel shows the red texel, so the released texture still samples.
    EXPECT_EQ(Pixel(2, 2), 0xFFFF0000u);
    // The binding still names the same object the application released.
    EXPECT_EQ(SoftD3D::GetBoundTexture(device_, 0), texture);
    ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
    EXPECT_EQ(SoftD3D::GetBoundTexture(device_, 0), nullptr);
}

TEST_F(LifetimeTest, ResourcesMayOutliveTheirDevice) {
    MakeDevice(4, 4);
    IDirect3DTexture9* texture = MakeTexture(2, 2, {1, 2, 3, 4});
    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(device_->GetRenderTarget(0, &back), D3D_OK);
    // The binding gives the device a texture reference that it must drop when it is destroyed, or
    // the texture's final count below would not reach 0.
    device_->SetTexture(0, texture);
    // The count reaches 0 while the texture, its level and the back buffer are still held, so
    // those resources do not keep the device alive.
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
    // With the only device gone, LastDevice reports null.
    EXPECT_EQ(SoftD3D::LastDevice(), nullptr);
    D3DSURFACE_DESC desc;
    EXPECT_EQ(level->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Width, 2u);
    // The back buffer taken before destruction still answers GetDesc and keeps its render-target
    // usage.
    EXPECT_EQ(back->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Usage, D3DUSAGE_RENDERTARGET);
    EXPECT_EQ(level->Release(), 1u);  // the level counts on its texture
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(back->Release(), 0u);
}

TEST_F(LifetimeTest, TextureLevelCountsOnItsTexture) {
    MakeDevice(4, 4);
    IDirect3DTexture9* texture = MakeTexture(2, 2, {1, 2, 3, 4});
    IDirect3DSurface9* level = nullptr;
    ASSERT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
    // GetSurfaceLevel adds a reference to the texture itself: one from MakeTexture plus one for
    // the level makes 2.
    EXPECT_EQ(RefCount(texture), 2u);
    EXPECT_EQ(texture->Release(), 1u);
    // The level keeps the texture alive.
    D3DSURFACE_DESC desc;
    EXPECT_EQ(level->GetDesc(&desc), D3D_OK);
    // MakeTexture creates managed textures, and the level reports its parent's pool.
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(level->Release(), 0u);
    IDirect3DSurface9* none = reinterpret_cast<IDirect3DSurface9*>(&desc);
    IDirect3DTexture9* other = MakeTexture(1, 1, {0});
    // Level 1 does not exist in a one-level texture.
    EXPECT_EQ(other->GetSurfaceLevel(1, &none), D3DERR_INVALIDCALL);
    // A null output pointer is refused even for a valid level.
    EXPECT_EQ(other->GetSurfaceLevel(0, nullptr), D3DERR_INVALIDCALL);
    other->Release();
}

}  // namespace
}  // namespace D3D9Test
