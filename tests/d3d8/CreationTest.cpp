/*
 * Tests how the version-8 interface is created on top of the version-9 software device. It covers
 * which runtime versions are served and how injected failures in either layer surface. It also
 * checks how caps and present parameters are forwarded or completed, and which CreateDevice and
 * Reset arguments are refused. The last tests exercise QueryInterface reference counts, the call
 * log and failure injection at version 8, each starting from hooks the fixture has reset.
 */
#include "Device8Fixture.h"

namespace D3D8Test {
namespace {

using CreationTest = Device8Fixture;
using SoftD3D8::Call;

TEST_F(CreationTest, OnlyTheEightOneRuntimeVersionIsServed) {
    // Every version other than D3D_SDK_VERSION8 gets null.
    for (UINT version : {0u, 32u, 219u, 221u}) EXPECT_EQ(Direct3DCreate8(version), nullptr);
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION8);
    ASSERT_NE(d3d, nullptr);
    // Release returning 0 shows the caller held the only reference.
    EXPECT_EQ(d3d->Release(), 0u);
    // Either layer failing to make its object gives null.
    SoftD3D8::FailCall(Call::Direct3DCreate8, E_FAIL);
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION8), nullptr);
    SoftD3D::FailCall(SoftD3D::Call::Direct3DCreate9, E_FAIL);
    EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION8), nullptr);
    d3d = Direct3DCreate8(D3D_SDK_VERSION8);
    ASSERT_NE(d3d, nullptr);
    d3d->Release();
}

TEST_F(CreationTest, CapsComeFromTheDeviceUnderneath) {
    d3d_ = Direct3DCreate8(D3D_SDK_VERSION8);
    D3DCAPS9 changed = SoftD3D::DefaultCaps();
    changed.MaxTextureWidth = 4096;
    changed.MaxTextureHeight = 2048;
    changed.MaxSimultaneousTextures = 4;
    changed.TextureCaps = D3DPTEXTURECAPS_NONPOW2CONDITIONAL;
    // Caps set on the version-9 layer are what GetDeviceCaps reports, both the changed fields and
    // those left at their defaults.
    SoftD3D::SetCaps(changed);
    D3DCAPS8 caps{};
    ASSERT_EQ(d3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_HAL);
    EXPECT_EQ(caps.MaxTextureWidth, 4096u);
    EXPECT_EQ(caps.MaxTextureHeight, 2048u);
    EXPECT_EQ(caps.MaxSimultaneousTextures, 4u);
    EXPECT_EQ(caps.MaxTextureBlendStages, changed.MaxTextureBlendStages);
    EXPECT_EQ(caps.TextureCaps, DWORD(D3DPTEXTURECAPS_NONPOW2CONDITIONAL));
    EXPECT_EQ(caps.PresentationIntervals, changed.PresentationIntervals);

    // Only adapter 0 with the HAL type is answered, and a null output is refused.
    EXPECT_EQ(d3d_->GetDeviceCaps(1, D3DDEVTYPE_HAL, &caps), D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d_->GetDeviceCaps(0, D3DDEVTYPE_REF, &caps), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, nullptr), D3DERR_INVALIDCALL);
}

// Version 8 names the presentation interval for full screen only: a windowed
// device must keep the default.
TEST_F(CreationTest, PresentationIntervalFollowsTheWindowMode) {
    // Full-screen devices accept the named intervals listed here but refuse the raw value 3.
    struct Case {
        BOOL windowed;
        UINT interval;
        HRESULT expected;
    } cases[] = {
        {TRUE, D3DPRESENT_INTERVAL_DEFAULT, D3D_OK},
        {TRUE, D3DPRESENT_INTERVAL_ONE, D3DERR_INVALIDCALL},
        {TRUE, D3DPRESENT_INTERVAL_IMMEDIATE, D3DERR_INVALIDCALL},
        {FALSE, D3DPRESENT_INTERVAL_DEFAULT, D3D_OK},
        {FALSE, D3DPRESENT_INTERVAL_ONE, D3D_OK},
        {FALSE, D3DPRESENT_INTERVAL_IMMEDIATE, D3D_OK},
        {FALSE, D3DPRESENT_INTERVAL_FOUR, D3D_OK},
        {FALSE, 3, D3DERR_INVALIDCALL},
    };
    for (const Case& c : cases) {
        D3DPRESENT_PARAMETERS8 pp = Parameters(16, 8);
        pp.Windowed = c.windowed;
        pp.FullScreen_PresentationInterval = c.interval;
        // A non-null junk value, so the later check proves a refused creation writes null rather
        // than leaving the old pointer.
        IDirect3DDevice8* device = reinterpret_cast<IDirect3DDevice8*>(&pp);  // must be cleared
        EXPECT_EQ(CreateDevice(&pp, &device), c.expected) << c.windowed << " " << c.interval;
        if (device) {
            // A successful creation leaves the interval in the caller's parameters as it was.
            EXPECT_EQ(pp.FullScreen_PresentationInterval, c.interval);
            device->Release();
        }
        // Each case yields a device exactly when it returns D3D_OK.
        EXPECT_EQ(device != nullptr, c.expected == D3D_OK);
    }
}

TEST_F(CreationTest, ResetKeepsTheIntervalRule) {
    MakeDevice(16, 8);
    D3DPRESENT_PARAMETERS8 pp = params_;
    pp.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    // These are the working device's parameters except the interval, which a windowed device
    // refuses.
    EXPECT_EQ(device_->Reset(&pp), D3DERR_INVALIDCALL);
    // A refused reset leaves the device waiting for a good one.
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // A null pointer is refused too, and the device is still waiting.
    EXPECT_EQ(device_->Reset(nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    pp.Windowed = FALSE;
    // Going full screen makes the same interval acceptable and brings the device back to D3D_OK.
    ASSERT_EQ(device_->Reset(&pp), D3D_OK);
    EXPECT_EQ(pp.FullScreen_PresentationInterval, D3DPRESENT_INTERVAL_ONE);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
    // The full-screen retry of the renderer: windowed with the default interval.
    pp.Windowed = TRUE;
    pp.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    EXPECT_EQ(device_->Reset(&pp), D3D_OK);
}

// An unknown back-buffer format and a count of 0 are filled in on the caller's structure; the
// depth format stays as given.
TEST_F(CreationTest, ParametersAreCompletedLikeVersionNine) {
    D3DPRESENT_PARAMETERS8 pp = Parameters(40, 30, D3DFMT_UNKNOWN);
    pp.BackBufferCount = 0;
    ASSERT_EQ(CreateDevice(&pp, &device_), D3D_OK);
    EXPECT_EQ(pp.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(pp.BackBufferCount, 1u);
    EXPECT_EQ(pp.AutoDepthStencilFormat, D3DFMT_D24S8);
    // The hook records the newest version-8 device, whose back buffer has the requested 40 by 30
    // size.
    EXPECT_EQ(SoftD3D8::LastDevice(), device_);
    SoftD3D::PixelView back = SoftD3D8::BackBuffer(device_);
    EXPECT_EQ(back.width, 40u);
    EXPECT_EQ(back.height, 30u);
}

TEST_F(CreationTest, BadCreateDeviceCallsAreRefused) {
    d3d_ = Direct3DCreate8(D3D_SDK_VERSION8);
    const DWORD flags = D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED;
    D3DPRESENT_PARAMETERS8 pp = Parameters(16, 16);
    IDirect3DDevice8* device = nullptr;
    EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, flags, nullptr, &device),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, flags, &pp, nullptr),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d_->CreateDevice(1, D3DDEVTYPE_HAL, nullptr, flags, &pp, &device),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_REF, nullptr, flags, &pp, &device),
              D3DERR_NOTAVAILABLE);
    // A depth format given as back-buffer format is refused.
    pp.BackBufferFormat = D3DFMT_D16;
    EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, flags, &pp, &device),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(pp.BackBufferFormat, D3DFMT_D16);  // untouched on failure
    EXPECT_EQ(device, nullptr);
    // No refused call left a device recorded in either layer.
    EXPECT_EQ(SoftD3D8::LastDevice(), nullptr);
    EXPECT_EQ(SoftD3D::LastDevice(), nullptr);
}

TEST_F(CreationTest, InterfacesAnswerTheirOwnQueries) {
    MakeDevice(4, 4);
    void* out = nullptr;
    // A matching query returns the same pointer and adds a reference, which is released straight
    // after.
    EXPECT_EQ(device_->QueryInterface(IID_IDirect3DDevice8, &out), S_OK);
    EXPECT_EQ(out, device_);
    device_->Release();
    // Version-9 interface IDs are refused, and the output is cleared.
    EXPECT_EQ(device_->QueryInterface(IID_IDirect3DDevice9, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    IDirect3DTexture8* texture = MakeTexture(1, 1, {0});
    EXPECT_EQ(texture->QueryInterface(IID_IDirect3DBaseTexture8, &out), S_OK);
    // One reference from MakeTexture plus one from the query.
    EXPECT_EQ(RefCount(texture), 2u);
    static_cast<IUnknown*>(out)->Release();
    EXPECT_EQ(texture->QueryInterface(IID_IDirect3DTexture9, &out), E_NOINTERFACE);
    EXPECT_EQ(texture->GetType(), D3DRTYPE_TEXTURE);
    IDirect3DSurface8* level = Level(texture);
    EXPECT_EQ(level->QueryInterface(IID_IDirect3DSurface8, &out), S_OK);
    EXPECT_EQ(out, level);
    // Two releases: one for GetSurfaceLevel's reference and one for the query's.
    level->Release();
    level->Release();
    EXPECT_EQ(d3d_->QueryInterface(IID_IDirect3D8, &out), S_OK);
    d3d_->Release();
    // Release returning 0 shows no other reference to the texture is left.
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(CreationTest, CallLogAndInjectedFailuresWorkAtVersionEight) {
    MakeDevice(4, 4);
    SoftD3D8::ClearCallLog();
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_BLENDFACTOR);  // refused, still logged
    device_->SetTextureStageState(2, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device_->SetVertexShader(kLineFvf);
    // Counts match on the leading arguments given: both SRCBLEND calls count, but only one carried
    // BLENDFACTOR.
    EXPECT_EQ(SoftD3D8::CallCount(Call::SetRenderState, D3DRS_SRCBLEND), 2);
    EXPECT_EQ(SoftD3D8::CallCount(Call::SetRenderState, D3DRS_SRCBLEND, D3DBLEND_BLENDFACTOR), 1);
    EXPECT_EQ(SoftD3D8::CallCount(Call::SetTextureStageState, 2, D3DTSS_MINFILTER, D3DTEXF_LINEAR),
              1);
    EXPECT_EQ(SoftD3D8::CallCount(Call::SetVertexShader, kLineFvf), 1);
    // The version-9 device saw the filter as a sampler state.
    EXPECT_EQ(SoftD3D::CallCount(SoftD3D::Call::SetSamplerState, 2, D3DSAMP_MINFILTER), 1);

    // The extra arguments let the first BeginScene through and fail the second, as the
    // expectations below show.
    SoftD3D8::FailCall(Call::BeginScene, D3DERR_DRIVERINTERNALERROR, 1, 1);
    EXPECT_EQ(device_->BeginScene(), D3D_OK);
    EXPECT_EQ(device_->EndScene(), D3D_OK);
    EXPECT_EQ(device_->BeginScene(), D3DERR_DRIVERINTERNALERROR);
    EXPECT_EQ(device_->EndScene(), D3DERR_INVALIDCALL);  // no scene was begun

    // Preset to a non-null value so the check proves the failed call clears it.
    IDirect3DSurface8* image = reinterpret_cast<IDirect3DSurface8*>(device_);
    SoftD3D8::FailCall(Call::CreateImageSurface, E_OUTOFMEMORY);
    EXPECT_EQ(device_->CreateImageSurface(4, 4, D3DFMT_A8R8G8B8, &image), E_OUTOFMEMORY);
    EXPECT_EQ(image, nullptr);

    // A failure armed on Reset leaves the device waiting, as a failed reset does.
    SoftD3D8::FailCall(Call::Reset, D3DERR_DEVICELOST);
    D3DPRESENT_PARAMETERS8 pp = params_;
    EXPECT_EQ(device_->Reset(&pp), D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // The injected failure was used up, so the retry resets the device.
    EXPECT_EQ(device_->Reset(&pp), D3D_OK);
    // Both Reset calls are logged, the injected failure included.
    EXPECT_EQ(SoftD3D8::CallCount(Call::Reset, TRUE), 2);
}

}  // namespace
}  // namespace D3D8Test
