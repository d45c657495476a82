/*
 * Exercises the software Direct3D 9 device through its call rules: the BeginScene/EndScene/Present
 * protocol, refusal of malformed draws and state calls, cross-device resources, lost-device
 * handling, injected failures and the call log, plus texture work from a second thread. Every test
 * builds its device through DeviceFixture's MakeDevice, draws with BuildQuad or DrawQuad and reads
 * the frame back with Pixel or CountOther. SoftD3D hooks such as FailCall and SetCooperativeLevel
 * change how later calls answer, so each test arms them right before the calls they target.
 */
#include <atomic>
#include <thread>

#include "DeviceFixture.h"

namespace D3D9Test {
namespace {

using SceneTest = DeviceFixture;
using SoftD3D::Call;

// Every call outside its allowed place must be refused with D3DERR_INVALIDCALL, and a refused call
// must not count as a present.
TEST_F(SceneTest, SceneProtocol) {
    MakeDevice(4, 4);
    QuadVertex v[6];
    BuildQuad(v, 0, 0, 4, 4, 0xFFFFFFFF);
    // No scene is open yet, so both ending one and drawing are refused.
    EXPECT_EQ(device_->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(QuadVertex)),
              D3DERR_INVALIDCALL);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    // Scenes do not nest: a second BeginScene inside an open scene is refused, and so is
    // presenting before EndScene.
    EXPECT_EQ(device_->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(QuadVertex)), D3D_OK);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    RECT part = {0, 0, 2, 2};
    // A source rectangle is refused, so PresentCount stays at 1: only the present on the line
    // before succeeded.
    EXPECT_EQ(device_->Present(&part, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(SoftD3D::PresentCount(device_), 1);
    // Presenting keeps the frame readable.
    EXPECT_EQ(Pixel(3, 3), 0xFFFFFFFFu);
}

// Each case breaks exactly one rule for an otherwise valid 28-byte-stride quad draw, and none may
// touch the black frame.
TEST_F(SceneTest, BadDrawsAreRefusedAndDrawNothing) {
    MakeDevice(4, 4);
    ClearTo(0xFF000000);
    QuadVertex v[6];
    BuildQuad(v, 0, 0, 4, 4, 0xFFFFFFFF);
    struct Case {
        const char* name;
        D3DPRIMITIVETYPE type;
        UINT count;
        const void* data;
        UINT stride;
        DWORD fvf;
    } cases[] = {
        {"null vertices", D3DPT_TRIANGLELIST, 2, nullptr, 28, kQuadFvf},
        {"zero count", D3DPT_TRIANGLELIST, 0, v, 28, kQuadFvf},
        {"zero stride", D3DPT_TRIANGLELIST, 2, v, 0, kQuadFvf},
        {"stride below the format", D3DPT_TRIANGLELIST, 2, v, 20, kQuadFvf},
        {"strip", D3DPT_TRIANGLESTRIP, 2, v, 28, kQuadFvf},
        {"point list", D3DPT_POINTLIST, 2, v, 28, kQuadFvf},
        {"no format", D3DPT_TRIANGLELIST, 2, v, 28, 0},
        {"no position", D3DPT_TRIANGLELIST, 2, v, 28, D3DFVF_DIFFUSE},
        {"vertex weights", D3DPT_TRIANGLELIST, 2, v, 28, 0x006 | D3DFVF_DIFFUSE},
    };
    // The scene stays open for all cases so that a refusal cannot come from the scene protocol
    // instead of the bad argument.
    device_->BeginScene();
    for (const Case& c : cases) {
        // The format is set per case because the last three cases vary only the FVF.
        device_->SetFVF(c.fvf);
        EXPECT_EQ(device_->DrawPrimitiveUP(c.type, c.count, c.data, c.stride), D3DERR_INVALIDCALL)
            << c.name;
    }
    device_->EndScene();
    // Zero pixels differ from the clear colour, so no refused draw wrote anything.
    EXPECT_EQ(CountOther(0xFF000000), 0);
    // A rectangle count of 1 with no array, an array with a count of 0 and no clear flags are each
    // refused.
    EXPECT_EQ(device_->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    D3DRECT rect = {0, 0, 1, 1};
    EXPECT_EQ(device_->Clear(0, &rect, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->Clear(0, nullptr, 0, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetTransform(D3DTS_WORLD, nullptr), D3DERR_INVALIDCALL);
    // Render state 500, stage 8 (one past stages 0 to 7) and sampler state 40 lie outside the
    // ranges the device accepts.
    EXPECT_EQ(device_->SetRenderState(D3DRENDERSTATETYPE(500), 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetTexture(8, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetTextureStageState(8, D3DTSS_COLOROP, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetSamplerState(0, D3DSAMPLERSTATETYPE(40), 0), D3DERR_INVALIDCALL);
}

// A texture or render target made by a second device must be refused, even when that device shares
// the adapter and parameters.
TEST_F(SceneTest, TexturesOfAnotherDeviceAreRefused) {
    MakeDevice(4, 4);
    IDirect3DDevice9* other = nullptr;
    D3DPRESENT_PARAMETERS pp = Parameters(4, 4, D3DFMT_X8R8G8B8);
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                 &pp, &other),
              D3D_OK);
    IDirect3DTexture9* texture = nullptr;
    other->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr);
    EXPECT_EQ(device_->SetTexture(0, texture), D3DERR_INVALIDCALL);
    IDirect3DSurface9* target = nullptr;
    other->GetRenderTarget(0, &target);
    EXPECT_EQ(device_->SetRenderTarget(0, target), D3DERR_INVALIDCALL);
    // The surface, texture and second device are released in that order, dependents before their
    // device.
    target->Release();
    texture->Release();
    other->Release();
}

// While the device reports lost, scene calls, draws and clears still answer D3D_OK but leave the
// frame black; only Present and Reset report the loss.
TEST_F(SceneTest, LostDeviceDrawsNothingUntilReset) {
    MakeDevice(4, 4);
    ClearTo(0xFF000000);
    SoftD3D::SetCooperativeLevel(device_, D3DERR_DEVICELOST);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    QuadVertex v[6];
    BuildQuad(v, 0, 0, 4, 4, 0xFFFFFFFF);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(QuadVertex)), D3D_OK);
    EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(CountOther(0xFF000000), 0);
    D3DPRESENT_PARAMETERS pp = params_;
    // Reset cannot succeed while the level is DEVICELOST; it needs DEVICENOTRESET first.
    EXPECT_EQ(device_->Reset(&pp), D3DERR_DEVICELOST);

    SoftD3D::SetCooperativeLevel(device_, D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // Even in the not-reset state Present keeps answering DEVICELOST until a Reset succeeds.
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    ASSERT_EQ(device_->Reset(&pp), D3D_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

// An injected failure returns its code without doing the work, so later calls see the state as if
// the failed call never happened.
TEST_F(SceneTest, InjectedFailuresAnswerWithoutActing) {
    MakeDevice(4, 4);
    // With skip 1 and count 1, the first BeginScene passes, the second fails with E_FAIL and the
    // third passes again.
    SoftD3D::FailCall(Call::BeginScene, E_FAIL, 1, 1);
    EXPECT_EQ(device_->BeginScene(), D3D_OK);  // skipped
    EXPECT_EQ(device_->EndScene(), D3D_OK);
    EXPECT_EQ(device_->BeginScene(), E_FAIL);
    // The failed BeginScene opened no scene, so this EndScene has nothing to close.
    EXPECT_EQ(device_->EndScene(), D3DERR_INVALIDCALL);  // no scene was begun
    EXPECT_EQ(device_->BeginScene(), D3D_OK);            // armed once only
    SoftD3D::FailCall(Call::EndScene, D3DERR_DRIVERINTERNALERROR);
    EXPECT_EQ(device_->EndScene(), D3DERR_DRIVERINTERNALERROR);
    // With no counts given, FailCall fails just the next call; this EndScene then closes the scene
    // the third BeginScene opened.
    EXPECT_EQ(device_->EndScene(), D3D_OK);

    // Fails the next two CreateTexture calls; the third succeeds.
    SoftD3D::FailCall(Call::CreateTexture, D3DERR_OUTOFVIDEOMEMORY, 2);
    // The output starts non-null so the test can see each failed CreateTexture reset it to
    // nullptr.
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(device_);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(
            device_->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
            D3DERR_OUTOFVIDEOMEMORY);
        EXPECT_EQ(texture, nullptr);
    }
    ASSERT_EQ(
        device_->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
        D3D_OK);
    SoftD3D::FailCall(Call::TextureLockRect, D3DERR_INVALIDCALL);
    SoftD3D::FailCall(Call::SurfaceLockRect, MAKE_D3DHRESULT(540));
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    // The failed LockRect locked nothing, so unlocking is refused.
    EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);  // nothing was locked
    IDirect3DSurface9* level = nullptr;
    texture->GetSurfaceLevel(0, &level);
    // The surface-level hook is separate from the texture one, and its arbitrary HRESULT comes
    // back unchanged.
    EXPECT_EQ(level->LockRect(&locked, nullptr, 0), MAKE_D3DHRESULT(540));
    EXPECT_EQ(level->LockRect(&locked, nullptr, 0), D3D_OK);
    level->UnlockRect();
    level->Release();
    texture->Release();

    // A failed reset leaves the device waiting for the next one.
    SoftD3D::FailCall(Call::Reset, D3DERR_INVALIDCALL);
    D3DPRESENT_PARAMETERS pp = params_;
    pp.Windowed = FALSE;
    // The windowed flag differs between the two resets so CallCount can tell the failed call from
    // the successful one by its first argument.
    EXPECT_EQ(device_->Reset(&pp), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    pp.Windowed = TRUE;
    EXPECT_EQ(device_->Reset(&pp), D3D_OK);
    // Both resets were counted, the failed one included.
    EXPECT_EQ(SoftD3D::CallCount(Call::Reset, FALSE), 1);
    EXPECT_EQ(SoftD3D::CallCount(Call::Reset, TRUE), 1);
}

// The factory and the device creation can each be failed once, after which a retry succeeds.
TEST_F(SceneTest, DeviceCreationCanBeMadeToFail) {
    SoftD3D::FailCall(Call::Direct3DCreate9, E_FAIL);
    EXPECT_EQ(Direct3DCreate9(D3D_SDK_VERSION), nullptr);
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d_, nullptr);
    SoftD3D::FailCall(Call::CreateDevice, D3DERR_NOTAVAILABLE);
    D3DPRESENT_PARAMETERS pp = Parameters(4, 4, D3DFMT_X8R8G8B8);
    EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                 &pp, &device_),
              D3DERR_NOTAVAILABLE);
    // A failed CreateDevice leaves its output pointer null.
    EXPECT_EQ(device_, nullptr);
    EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                 &pp, &device_),
              D3D_OK);
}

// CallCount narrows by call kind, then by the first argument, then by the second: three
// SetRenderState calls, two of them for SRCBLEND, one of those with D3DBLEND_ONE.
TEST_F(SceneTest, CallLogRecordsArguments) {
    MakeDevice(4, 4);
    // Clearing first drops the calls MakeDevice made, so the counts below see only this test's
    // calls.
    SoftD3D::ClearCallLog();
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device_->SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    IDirect3DTexture9* texture = MakeTexture(1, 1, {0});
    device_->SetTexture(3, texture);
    EXPECT_EQ(SoftD3D::CallCount(Call::SetRenderState), 3);
    EXPECT_EQ(SoftD3D::CallCount(Call::SetRenderState, D3DRS_SRCBLEND), 2);
    EXPECT_EQ(SoftD3D::CallCount(Call::SetRenderState, D3DRS_SRCBLEND, D3DBLEND_ONE), 1);
    EXPECT_EQ(SoftD3D::CallCount(Call::SetSamplerState, 1, D3DSAMP_MAGFILTER), 1);
    std::vector<SoftD3D::CallRecord> log = SoftD3D::CallLog();
    ASSERT_FALSE(log.empty());
    // The last record is the SetTexture call, holding stage 3 as arg0 and the texture as its
    // object.
    EXPECT_EQ(log.back().call, Call::SetTexture);
    EXPECT_EQ(log.back().arg0, 3u);
    EXPECT_EQ(log.back().object, texture);
    // The texture is unbound before its release.
    device_->SetTexture(3, nullptr);
    texture->Release();
}

// A loader thread creates, locks, fills and releases 200 textures while the main thread draws and
// presents 50 frames; none of that work may fail or disturb the frames.
TEST_F(SceneTest, LoaderThreadWorkInterleavesWithFrames) {
    MakeDevice(16, 16);
    // SELECTARG1 makes the quad show its diffuse green whatever texture is bound.
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    std::atomic<bool> failed{false};
    std::thread loader([&] {
        for (int i = 0; i < 200; ++i) {
            IDirect3DTexture9* t = nullptr;
            if (device_->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr) !=
                D3D_OK) {
                // An atomic flag carries the failure back, since gtest assertions are made on the
                // main thread.
                failed = true;
                return;
            }
            D3DLOCKED_RECT locked;
            if (t->LockRect(0, &locked, nullptr, 0) == D3D_OK) {
                // The fill byte is i truncated to 8 bits; Pitch times 8 rows covers the whole 8 by
                // 8 level.
                std::memset(locked.pBits, i, size_t(locked.Pitch) * 8);
                t->UnlockRect(0);
            }
            t->Release();
        }
    });
    for (int frame = 0; frame < 50; ++frame) {
        ClearTo(0xFF000000);
        DrawQuad(0, 0, 16, 16, 0xFF00FF00);
        device_->Present(nullptr, nullptr, nullptr, nullptr);
    }
    // Joined before checking, so the flag and the final frame reflect all 200 iterations.
    loader.join();
    EXPECT_FALSE(failed);
    EXPECT_EQ(Pixel(8, 8), 0xFF00FF00u);
}

}  // namespace
}  // namespace D3D9Test
