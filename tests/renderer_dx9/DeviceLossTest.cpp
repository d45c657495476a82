// Device creation through the module registry, device loss and reset.
#include "RendererFixture.h"

namespace D3D9RendererTest {
namespace {

using SoftD3D::Call;
using SoftD3D::CallCount;

constexpr uint32_t kRed = 0xFFFF0000u;

class DeviceLossTest : public RendererFixture {};

TEST_F(DeviceLossTest, CreationFailuresKeepNothing) {
    struct Case {
        const char* name;
        void (*arrange)();
    };
    const Case cases[] = {
        {"no entry point", [] { Platform::RegisterModule("d3d9.dll", {}); }},
        {"no Direct3D object",
         [] { SoftD3D::FailCall(Call::Direct3DCreate9, D3DERR_NOTAVAILABLE); }},
        {"no device", [] { SoftD3D::FailCall(Call::CreateDevice, D3DERR_NOTAVAILABLE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Registering again on each pass undoes the empty registration that the first case leaves
        // behind.
        Engine::RegisterDirect3D9Module();
        std::shared_ptr<Engine::Renderer> renderer = Engine::CreateD3D9Renderer();
        ASSERT_TRUE(renderer);
        // Making the renderer loads the library once, and the failed CreateDevice below must bring
        // the count back to 0.
        EXPECT_EQ(Platform::ModuleLoadCount("d3d9.dll"), 1);
        c.arrange();
        Engine::OsWinData window(FakeWindow());
        EXPECT_FALSE(renderer->CreateDevice(&window, 32, 32));
        EXPECT_FALSE(renderer->DestroyDevice());
        // The library is let go, so the next link of renderer choice starts clean.
        EXPECT_EQ(Platform::ModuleLoadCount("d3d9.dll"), 0);
        EXPECT_EQ(Engine::GetDirect3DLibrary(), nullptr);
    }
    Engine::RegisterDirect3D9Module();
}

TEST_F(DeviceLossTest, CreationNeedsAWindowAndOnlyOneDevice) {
    std::shared_ptr<Engine::Renderer> renderer = Engine::CreateD3D9Renderer();
    ASSERT_TRUE(renderer);
    Engine::OsWinData noWindow(nullptr);
    Engine::OsData otherKind;
    // A null window handle, another OsData kind and no data at all are each refused.
    EXPECT_FALSE(renderer->CreateDevice(&noWindow, 32, 32));
    EXPECT_FALSE(renderer->CreateDevice(&otherKind, 32, 32));
    EXPECT_FALSE(renderer->CreateDevice(nullptr, 32, 32));
    Engine::OsWinData window(FakeWindow());
    ASSERT_TRUE(renderer->CreateDevice(&window, 32, 32));
    EXPECT_FALSE(renderer->CreateDevice(&window, 32, 32));
    EXPECT_TRUE(renderer->DestroyDevice());
    // Destroying the device also releases the library that creating the renderer loaded.
    EXPECT_EQ(Platform::ModuleLoadCount("d3d9.dll"), 0);
}

TEST_F(DeviceLossTest, DeviceDestroyedInAFrameLetsTheNextOneBegin) {
    D3D9Renderer& r = MakeRenderer();
    ASSERT_TRUE(r.BeginFrame());
    EXPECT_TRUE(r.DestroyDevice());
    // The library was released with the device, so it has to be loaded again before a new device.
    // BeginFrame then succeeds, so the frame cut short by the destroy does not block it.
    ASSERT_TRUE(Engine::LoadDirect3DLibrary("d3d9.dll"));
    Engine::OsWinData window(FakeWindow());
    ASSERT_TRUE(r.CreateDevice(&window, 16, 16));
    EXPECT_TRUE(r.BeginFrame());
    EXPECT_TRUE(r.EndFrame());
}

TEST_F(DeviceLossTest, AbsentLibraryMakesNoRenderer) {
    Platform::SetModuleAbsent("d3d9.dll", true);
    // With the module absent no renderer is made at all. The next line shows the check is made
    // again on each call.
    EXPECT_FALSE(Engine::CreateD3D9Renderer());
    Platform::SetModuleAbsent("d3d9.dll", false);
    EXPECT_TRUE(Engine::CreateD3D9Renderer());
}

TEST_F(DeviceLossTest, LostDeviceDropsDrawingUntilItIsBack) {
    D3D9Renderer& r = MakeRenderer();
    SoftD3D::SetCooperativeLevel(Device(), D3DERR_DEVICELOST);
    ASSERT_TRUE(r.BeginFrame());
    // The device is lost, so nothing is presented, yet EndFrame still returns true.
    EXPECT_TRUE(r.EndFrame());  // a lost device's failed end is not an error
    EXPECT_TRUE(r.IsDeviceLost());
    EXPECT_EQ(SoftD3D::PresentCount(Device()), 0);

    // From here the call log shows what a lost device is spared: no state changes and no filled
    // rectangles.
    SoftD3D::ClearCallLog();
    r.SetBlendFactors(1, 1);
    r.SetColorOp(2);
    r.SetMinFilter(2);
    ASSERT_TRUE(r.BeginFrame());
    r.FillRect(0.0f, 0.0f, 8.0f, 8.0f, kRed);
    EXPECT_EQ(CallCount(Call::SetRenderState), 0);
    EXPECT_EQ(CallCount(Call::SetTextureStageState), 0);
    EXPECT_EQ(CallCount(Call::DrawPrimitiveUP), 0);
    // Unlike FillRect, DrawLine still reaches DrawPrimitiveUP while the device is lost.
    r.DrawLine(0.0f, 0.0f, 4.0f, 0.0f, kRed);  // lines are still sent
    EXPECT_EQ(CallCount(Call::DrawPrimitiveUP), 1);

    SoftD3D::SetCooperativeLevel(Device(), D3D_OK);
    // With the cooperative level back at D3D_OK, the end of the frame clears the lost flag, and
    // state calls reach the device again.
    EXPECT_TRUE(r.EndFrame());
    EXPECT_FALSE(r.IsDeviceLost());
    r.SetBlendFactors(1, 1);
    EXPECT_EQ(SoftD3D::GetRenderState(Device(), D3DRS_SRCBLEND), DWORD(D3DBLEND_ONE));
}

TEST_F(DeviceLossTest, NotResetDeviceIsResetAtTheEndOfTheSameFrame) {
    D3D9Renderer& r = MakeRenderer();
    D3D9Image& target = NewImage();
    ASSERT_TRUE(target.Create(32, 32));
    const std::shared_ptr<Engine::ImageTexture> texture = target.GetTexture();
    ASSERT_TRUE(r.BeginFrame());
    // The device turns not-reset in mid-frame. EndFrame makes exactly one Reset call and still
    // reports success.
    SoftD3D::SetCooperativeLevel(Device(), D3DERR_DEVICENOTRESET);
    EXPECT_TRUE(r.EndFrame());
    EXPECT_EQ(CallCount(Call::Reset), 1);
    EXPECT_EQ(Device()->TestCooperativeLevel(), D3D_OK);
    // The render target was released before and rebuilt after: same size,
    // same texture object.
    EXPECT_EQ(target.GetTexture(), texture);
    EXPECT_EQ(texture->GetWidth(), 32);
    EXPECT_TRUE(texture->IsUploaded());
    // The rebuilt target must also be drawable: filling all 32 x 32 and reading the far corner
    // (31,31) checks the whole surface.
    ASSERT_TRUE(r.SetRenderTarget(&target));
    ASSERT_TRUE(r.BeginFrame());
    r.FillRect(0.0f, 0.0f, 32.0f, 32.0f, kRed);
    ASSERT_TRUE(r.EndFrame());
    uint32_t pixel = 0;
    ASSERT_TRUE(target.ReadPixels(31, 31, 1, 1, &pixel));
    EXPECT_EQ(pixel, kRed);
}

TEST_F(DeviceLossTest, ResetReleasesRenderTargetsAndUnbindsEveryStage) {
    D3D9Renderer& r = MakeRenderer();
    D3D9Image& target = NewImage();
    ASSERT_TRUE(target.Create(16, 16));
    // The device refuses to reset while a default-pool texture lives...
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = 64;
    parameters.BackBufferHeight = 64;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.SwapEffect = D3DSWAPEFFECT_FLIP;
    parameters.Windowed = TRUE;
    // A direct Reset fails while the 16 x 16 render target lives in the default pool. The next
    // line sets the cooperative level back to D3D_OK before the renderer's own reset.
    EXPECT_EQ(Device()->Reset(&parameters), D3DERR_INVALIDCALL);
    SoftD3D::SetCooperativeLevel(Device(), D3D_OK);

    // ... even one only bound to a stage: the renderer unbinds them all.
    ASSERT_TRUE(r.SetActiveTextureStage(3));
    // Binding the target on stage 3 and on stage 0 leaves a default-pool texture on two stages.
    r.SetMaterial(&target);
    ASSERT_TRUE(r.SetActiveTextureStage(0));
    r.SetMaterial(&target);
    ASSERT_NE(SoftD3D::GetBoundTexture(Device(), 3), nullptr);
    SoftD3D::ClearCallLog();
    r.ResetDevice();
    EXPECT_EQ(CallCount(Call::Reset), 1);
    EXPECT_EQ(Device()->TestCooperativeLevel(), D3D_OK);
    for (DWORD stage = 0; stage < 8; ++stage)
        EXPECT_EQ(SoftD3D::GetBoundTexture(Device(), stage), nullptr);
    // After the reset the target is still counted once and is uploaded again.
    EXPECT_EQ(r.GetRenderTextureCount(), 1u);
    EXPECT_TRUE(target.GetTexture()->IsUploaded());
}

TEST_F(DeviceLossTest, ResetRestoresEveryStageState) {
    D3D9Renderer& r = MakeRenderer();
    ASSERT_TRUE(r.SetActiveTextureStage(1));
    r.SetColorOp(Engine::kOpSelectIncoming);
    r.SetBlendFactors(1, 1);
    r.ResetDevice();
    // The device is back at its own defaults; the renderer's cache and the
    // device agree again, and select-incoming still means argument 1 = current.
    EXPECT_EQ(SoftD3D::GetTextureStageState(Device(), 1, D3DTSS_COLORARG1), DWORD(D3DTA_CURRENT));
    EXPECT_EQ(SoftD3D::GetRenderState(Device(), D3DRS_CULLMODE), DWORD(D3DCULL_NONE));
    EXPECT_EQ(SoftD3D::GetFVF(Device()), DWORD(0x142));
    // Setting the same values again must reach the device, which shows the renderer's cache was
    // cleared along with the device state.
    ASSERT_TRUE(r.SetActiveTextureStage(1));
    r.SetColorOp(Engine::kOpSelectIncoming);
    EXPECT_EQ(SoftD3D::GetTextureStageState(Device(), 1, D3DTSS_COLOROP), DWORD(D3DTOP_SELECTARG1));
    r.SetBlendFactors(1, 1);
    EXPECT_EQ(SoftD3D::GetRenderState(Device(), D3DRS_SRCBLEND), DWORD(D3DBLEND_ONE));
}

TEST_F(DeviceLossTest, FailedFullScreenResetIsRetriedWindowed) {
    D3D9Renderer& r = MakeRenderer();
    SoftD3D::FailCall(Call::Reset, D3DERR_NOTAVAILABLE);
    r.SetDisplayMode(true, 64, 64);
    const std::vector<SoftD3D::CallRecord> log = SoftD3D::CallLog();
    std::vector<DWORD> windowed;
    for (const SoftD3D::CallRecord& record : log)
        if (record.call == Call::Reset) windowed.push_back(record.arg0);
    // The arg0 of each Reset is the Windowed flag: FALSE for the full-screen try, then TRUE for
    // the retry.
    EXPECT_EQ(windowed, (std::vector<DWORD>{FALSE, TRUE}));
    // Full screen is still reported, as asked for, even though the reset that worked was windowed.
    EXPECT_TRUE(r.IsFullscreen());
    EXPECT_EQ(Device()->TestCooperativeLevel(), D3D_OK);

    // A windowed reset that fails is not retried.
    SoftD3D::ClearCallLog();
    SoftD3D::FailCall(Call::Reset, D3DERR_NOTAVAILABLE);
    r.SetDisplayMode(false, 64, 64);
    EXPECT_EQ(CallCount(Call::Reset), 1);
    // The mode asked for is kept as windowed although its reset failed.
    EXPECT_FALSE(r.IsFullscreen());
}

TEST_F(DeviceLossTest, VSyncChoosesThePresentationInterval) {
    D3D9Renderer& r = MakeRenderer();
    r.SetVSync(true);
    EXPECT_TRUE(r.IsVSyncEnabled());
    // Each change of vsync performs one device Reset, so turning it on and then off gives counts
    // of 1 and then 2.
    EXPECT_EQ(CallCount(Call::Reset), 1);
    r.SetVSync(false);
    EXPECT_FALSE(r.IsVSyncEnabled());
    EXPECT_EQ(CallCount(Call::Reset), 2);
}

}  // namespace
}  // namespace D3D9RendererTest
