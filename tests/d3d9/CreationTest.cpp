/*
 * Checks how the runtime object and devices are created. Only D3D_SDK_VERSION yields an
 * IDirect3D9, and the caps it reports can be replaced through SoftD3D::SetCaps. Malformed
 * CreateDevice calls fail and leave a null device, while a successful call completes the
 * presentation parameters and sets default states. Devices and textures answer COM queries. Tests
 * keep their objects in the fixture's d3d_ and device_, so TearDown releases whatever a failed
 * assertion leaves behind, and SoftD3D::LastDevice follows the newest live device through creation
 * and release.
 */
#include "DeviceFixture.h"

namespace D3D9Test {
namespace {

using CreationTest = DeviceFixture;

// Any version other than D3D_SDK_VERSION is refused with null. A fresh runtime object holds one
// reference, so its first release returns 0.
TEST_F(CreationTest, OnlyTheNineCRuntimeVersionIsServed) {
    EXPECT_EQ(Direct3DCreate9(31), nullptr);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(d3d->Release(), 0u);
}

// The defaults are read first, then a modified copy of SoftD3D::DefaultCaps is installed, and the
// same d3d_ reports the new values without being recreated.
TEST_F(CreationTest, CapsAreConfigurable) {
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    D3DCAPS9 caps{};
    ASSERT_EQ(d3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_EQ(caps.MaxSimultaneousTextures, 8u);
    // With the power-of-two bit clear, textures of any size are reported as allowed by default.
    EXPECT_EQ(caps.TextureCaps & D3DPTEXTURECAPS_POW2, 0u);

    D3DCAPS9 changed = SoftD3D::DefaultCaps();
    changed.MaxTextureWidth = 4096;
    changed.MaxTextureHeight = 2048;
    changed.MaxSimultaneousTextures = 4;
    changed.TextureCaps = D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
    SoftD3D::SetCaps(changed);
    ASSERT_EQ(d3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_EQ(caps.MaxTextureHeight, 2048u);
    EXPECT_EQ(caps.MaxSimultaneousTextures, 4u);
    EXPECT_EQ(caps.TextureCaps, DWORD(D3DPTEXTURECAPS_NONPOW2CONDITIONAL));

    // Only adapter 0 and the HAL device type exist, and a null output is refused rather than
    // written through.
    EXPECT_EQ(d3d_->GetDeviceCaps(1, D3DDEVTYPE_HAL, &caps), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d_->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(CreationTest, BadCreateDeviceCallsAreRefused) {
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    const DWORD flags = D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED;
    struct Case {
        const char* name;
        UINT adapter;
        D3DDEVTYPE type;
        DWORD flags;
        // Each case starts from valid parameters, and the optional edit breaks one field. A null
        // edit leaves them valid, so the adapter, type or flags alone must cause the failure.
        void (*edit)(D3DPRESENT_PARAMETERS&);
        HRESULT expected;
    } cases[] = {
        {"second adapter", 1, D3DDEVTYPE_HAL, flags, nullptr, D3DERR_INVALIDCALL},
        {"reference device", 0, D3DDEVTYPE_REF, flags, nullptr, D3DERR_NOTAVAILABLE},
        {"no vertex processing", 0, D3DDEVTYPE_HAL, D3DCREATE_MULTITHREADED, nullptr,
         D3DERR_INVALIDCALL},
        {"two vertex processings", 0, D3DDEVTYPE_HAL, flags | D3DCREATE_HARDWARE_VERTEXPROCESSING,
         nullptr, D3DERR_INVALIDCALL},
        {"depth back buffer", 0, D3DDEVTYPE_HAL, flags,
         [](D3DPRESENT_PARAMETERS& p) { p.BackBufferFormat = D3DFMT_D16; }, D3DERR_INVALIDCALL},
        {"colour depth format", 0, D3DDEVTYPE_HAL, flags,
         [](D3DPRESENT_PARAMETERS& p) { p.AutoDepthStencilFormat = D3DFMT_A8R8G8B8; },
         D3DERR_INVALIDCALL},
        {"no size and no window", 0, D3DDEVTYPE_HAL, flags,
         [](D3DPRESENT_PARAMETERS& p) { p.BackBufferWidth = 0; }, D3DERR_INVALIDCALL},
        {"multisampling", 0, D3DDEVTYPE_HAL, flags,
         [](D3DPRESENT_PARAMETERS& p) { p.MultiSampleType = D3DMULTISAMPLE_TYPE(2); },
         D3DERR_INVALIDCALL},
        {"full screen unknown format", 0, D3DDEVTYPE_HAL, flags,
         [](D3DPRESENT_PARAMETERS& p) {
             p.Windowed = FALSE;
             p.BackBufferFormat = D3DFMT_UNKNOWN;
         },
         D3DERR_INVALIDCALL},
        {"huge back buffer", 0, D3DDEVTYPE_HAL, flags,
         [](D3DPRESENT_PARAMETERS& p) { p.BackBufferWidth = 100000; }, D3DERR_INVALIDCALL},
    };
    for (const Case& c : cases) {
        D3DPRESENT_PARAMETERS pp = Parameters(64, 48, D3DFMT_X8R8G8B8);
        if (c.edit) c.edit(pp);
        // The output starts non-null on purpose, so the check below proves that a refused call
        // writes null instead of leaving the old value.
        IDirect3DDevice9* device = reinterpret_cast<IDirect3DDevice9*>(&pp);  // must be cleared
        EXPECT_EQ(d3d_->CreateDevice(c.adapter, c.type, nullptr, c.flags, &pp, &device), c.expected)
            << c.name;
        EXPECT_EQ(device, nullptr) << c.name;
    }
    D3DPRESENT_PARAMETERS pp = Parameters(64, 48, D3DFMT_X8R8G8B8);
    // A null parameter block and a null output pointer are refused too, and since no call
    // succeeded, no device is recorded as the last one.
    EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, flags, nullptr, &device_),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, flags, &pp, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(SoftD3D::LastDevice(), nullptr);
}

TEST_F(CreationTest, ParametersAreCompletedAndDefaultsSet) {
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    // An unknown back-buffer format and a back-buffer count of 0 are accepted and replaced, and
    // CreateDevice writes the chosen values back into pp.
    D3DPRESENT_PARAMETERS pp = Parameters(40, 30, D3DFMT_UNKNOWN);
    pp.BackBufferCount = 0;
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                 &pp, &device_),
              D3D_OK);
    EXPECT_EQ(pp.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(pp.BackBufferCount, 1u);
    EXPECT_EQ(SoftD3D::LastDevice(), device_);
    SoftD3D::PixelView back = SoftD3D::BackBuffer(device_);
    EXPECT_EQ(back.width, 40u);
    EXPECT_EQ(back.height, 30u);
    D3DVIEWPORT9 vp = SoftD3D::GetViewport(device_);
    EXPECT_EQ(vp.Width, 40u);
    EXPECT_EQ(vp.Height, 30u);
    // Depth testing defaults to on here because an automatic depth buffer was asked for; the
    // second device below has none and gets it off.
    EXPECT_EQ(SoftD3D::GetRenderState(device_, D3DRS_ZENABLE), DWORD(D3DZB_TRUE));
    EXPECT_EQ(SoftD3D::GetRenderState(device_, D3DRS_CULLMODE), DWORD(D3DCULL_CCW));
    EXPECT_EQ(SoftD3D::GetRenderState(device_, D3DRS_LIGHTING), DWORD(TRUE));
    EXPECT_EQ(SoftD3D::GetTextureStageState(device_, 0, D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
    EXPECT_EQ(SoftD3D::GetTextureStageState(device_, 1, D3DTSS_COLOROP), DWORD(D3DTOP_DISABLE));
    EXPECT_EQ(SoftD3D::GetTextureStageState(device_, 3, D3DTSS_TEXCOORDINDEX), 3u);
    EXPECT_EQ(SoftD3D::GetSamplerState(device_, 0, D3DSAMP_ADDRESSU), DWORD(D3DTADDRESS_WRAP));

    IDirect3DDevice9* second = nullptr;
    D3DPRESENT_PARAMETERS noDepth = Parameters(8, 8, D3DFMT_A8R8G8B8);
    noDepth.EnableAutoDepthStencil = FALSE;
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_MIXED_VERTEXPROCESSING,
                                 &noDepth, &second),
              D3D_OK);
    EXPECT_EQ(SoftD3D::LastDevice(), second);
    EXPECT_EQ(SoftD3D::GetRenderState(second, D3DRS_ZENABLE), DWORD(D3DZB_FALSE));
    // Preset non-null, as above, to prove that GetDepthStencilSurface clears the output when there
    // is no depth surface.
    IDirect3DSurface9* depth = reinterpret_cast<IDirect3DSurface9*>(&pp);
    EXPECT_EQ(second->GetDepthStencilSurface(&depth), D3DERR_NOTFOUND);
    EXPECT_EQ(depth, nullptr);
    // Releasing the newer device makes the earlier one the last device again.
    EXPECT_EQ(second->Release(), 0u);
    EXPECT_EQ(SoftD3D::LastDevice(), device_);
}

TEST_F(CreationTest, InterfacesAnswerQueries) {
    MakeDevice(4, 4);
    void* out = nullptr;
    EXPECT_EQ(device_->QueryInterface(IID_IDirect3DDevice9, &out), S_OK);
    EXPECT_EQ(out, device_);
    // Drops the reference the successful query added, so TearDown's release is still the last one.
    device_->Release();
    EXPECT_EQ(device_->QueryInterface(IID_IDirect3DTexture9, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    IDirect3DTexture9* texture = MakeTexture(1, 1, {0});
    EXPECT_EQ(texture->QueryInterface(IID_IDirect3DBaseTexture9, &out), S_OK);
    // The query added one reference to the texture's own.
    EXPECT_EQ(RefCount(texture), 2u);
    static_cast<IUnknown*>(out)->Release();
    EXPECT_EQ(texture->GetType(), D3DRTYPE_TEXTURE);
    EXPECT_EQ(texture->Release(), 0u);
}

}  // namespace
}  // namespace D3D9Test
