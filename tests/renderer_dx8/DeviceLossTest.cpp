// Device creation through the module registry, the presentation interval,
// device loss and reset of the Direct3D 8 renderer.
#include "Renderer/Renderer/DirectX8/D3D8Combiner.h"
#include "RendererFixture.h"

namespace D3D8RendererTest {
namespace {

class DeviceLossTest : public RendererFixture {};

TEST_F(DeviceLossTest, CreationFailuresKeepNothing) {
    struct Case {
        const char* name;
        void (*arrange)();
    };
    const Case cases[] = {
        {"no entry point", [] { Platform::RegisterModule("d3d8.dll", {}); }},
        {"no Direct3D object",
         [] { SoftD3D8::FailCall(Call::Direct3DCreate8, D3DERR_NOTAVAILABLE); }},
        {"no device", [] { SoftD3D8::FailCall(Call::CreateDevice, D3DERR_NOTAVAILABLE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::RegisterDirect3D8Module();
        std::shared_ptr<Engine::Renderer> renderer = Engine::CreateD3D8Renderer();
        ASSERT_TRUE(renderer);
        EXPECT_EQ(Platform::ModuleLoadCount("d3d8.dll"), 1);
        c.arrange();
        Engine::OsWinData window(FakeWindow());
        EXPECT_FALSE(renderer->CreateDevice(&window, 32, 32));
        EXPECT_FALSE(renderer->DestroyDevice());
        // The library is let go, so the next link of renderer choice starts clean.
        EXPECT_EQ(Platform::ModuleLoadCount("d3d8.dll"), 0);
        EXPECT_EQ(Engine::GetDirect3DLibrary(), nullptr);
    }
    Engine::RegisterDirect3D8Module();
}

TEST_F(DeviceLossTest, AbsentLibraryMakesNoRenderer) {
    Platform::SetModuleAbsent("d3d8.dll", true);
    EXPECT_FALSE(Engine::CreateD3D8Renderer());
    Platform::SetModuleAbsent("d3d8.dll", false);
    EXPECT_TRUE(Engine::CreateD3D8Renderer());
    EXPECT_TRUE(Engine::FreeDirect3DLibrary());
}

// The interval names full screen only: a window keeps the default, which is
// the only value a windowed version-8 device accepts.
TEST_F(DeviceLossTest, VSyncSetsTheIntervalOnlyInFullScreen) {
    D3D8Renderer& r = MakeRenderer();
    r.SetVSync(true);
    EXPECT_TRUE(r.IsVSyncEnabled());
    EXPECT_EQ(r.GetPresentParameters().FullScreen_PresentationInterval,
              D3DPRESENT_INTERVAL_DEFAULT);
    EXPECT_EQ(Device()->TestCooperativeLevel(), D3D_OK);

    r.SetDisplayMode(true, 64, 64);
    EXPECT_TRUE(r.IsFullscreen());
    r.SetVSync(true);
    EXPECT_EQ(r.GetPresentParameters().FullScreen_PresentationInterval, D3DPRESENT_INTERVAL_ONE);
    r.SetVSync(false);
    EXPECT_EQ(r.GetPresentParameters().FullScreen_PresentationInterval,
              D3DPRESENT_INTERVAL_IMMEDIATE);
    EXPECT_EQ(CallCount(Call::Reset), 4);
    EXPECT_EQ(Device()->TestCooperativeLevel(), D3D_OK);
}

TEST_F(DeviceLossTest, BackToAWindowDropsTheFullScreenInterval) {
    D3D8Renderer& r = MakeRenderer();
    r.SetDisplayMode(true, 64, 64);
    r.SetVSync(true);
    SoftD3D8::ClearCallLog();
    r.SetDisplayMode(false, 64, 64);
    EXPECT_FALSE(r.IsFullscreen());
    EXPECT_EQ(r.GetPresentParameters().FullScreen_PresentationInterval,
              D3DPRESENT_INTERVAL_DEFAULT);
    // The device took the reset, and the next frame presents.
    EXPECT_EQ(CallCount(Call::Reset), 1);
    EXPECT_EQ(Device()->TestCooperativeLevel(), D3D_OK);
    ASSERT_TRUE(r.BeginFrame());
    ASSERT_TRUE(r.EndFrame());
    EXPECT_EQ(SoftD3D8::PresentCount(Device()), 1);
}

TEST_F(DeviceLossTest, FailedFullScreenResetIsRetriedWindowedWithTheDefaultInterval) {
    D3D8Renderer& r = MakeRenderer();
    r.SetDisplayMode(true, 64, 64);
    r.SetVSync(true);
    SoftD3D8::ClearCallLog();
    SoftD3D8::FailCall(Call::Reset, D3DERR_NOTAVAILABLE);
    r.ResetDevice();
    std::vector<DWORD> windowed;
    for (const SoftD3D8::CallRecord& record : Calls(Call::Reset)) windowed.push_back(record.arg0);
    EXPECT_EQ(windowed, (std::vector<DWORD>{FALSE, TRUE}));
    EXPECT_EQ(Device()->TestCooperativeLevel(), D3D_OK);  // the windowed retry was taken
    // The stored parameters still say full screen, with vsync.
    EXPECT_TRUE(r.IsFullscreen());
    EXPECT_EQ(r.GetPresentParameters().FullScreen_PresentationInterval, D3DPRESENT_INTERVAL_ONE);
}

TEST_F(DeviceLossTest, NotResetDeviceIsResetAtTheEndOfTheSameFrame) {
    D3D8Renderer& r = MakeRenderer();
    D3D8Image& target = NewImage();
    ASSERT_TRUE(target.Create(32, 32));
    const std::shared_ptr<Engine::ImageTexture> texture = target.GetTexture();
    ASSERT_TRUE(r.SetActiveTextureStage(3));
    r.SetMaterial(&target);  // bound render targets must not block the reset
    ASSERT_TRUE(r.SetActiveTextureStage(0));
    ASSERT_TRUE(r.BeginFrame());
    SoftD3D8::SetCooperativeLevel(Device(), D3DERR_DEVICENOTRESET);
    EXPECT_TRUE(r.EndFrame());
    EXPECT_EQ(CallCount(Call::Reset), 1);
    EXPECT_EQ(Device()->TestCooperativeLevel(), D3D_OK);
    for (DWORD stage = 0; stage < 8; ++stage)
        EXPECT_EQ(SoftD3D8::GetBoundTexture(Device(), stage), nullptr);
    // The render target was released before and rebuilt after: same size,
    // same texture object, and it can be drawn into.
    EXPECT_EQ(target.GetTexture(), texture);
    EXPECT_EQ(texture->GetWidth(), 32);
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_EQ(r.GetRenderTextureCount(), 1u);
    ASSERT_TRUE(r.SetRenderTarget(&target));
    ASSERT_TRUE(r.BeginFrame());
    r.FillRect(0.0f, 0.0f, 32.0f, 32.0f, kRed);
    ASSERT_TRUE(r.EndFrame());
    uint32_t pixel = 0;
    ASSERT_TRUE(target.ReadPixels(31, 31, 1, 1, &pixel));
    EXPECT_EQ(pixel, kRed);
}

TEST_F(DeviceLossTest, WhileLostOnlyBindingsAndLinesReachTheDevice) {
    D3D8Renderer& r = MakeRenderer();
    D3D8Image& image = ImageOf(4, 4, Solid(4, 4, kWhite));
    D3D8Image& other = ImageOf(4, 4, Solid(4, 4, kBlue));
    Engine::D3D8Combiner combiner;
    combiner.SetInputs(&image, &other, Engine::kOpModulate, 2);
    SoftD3D8::SetCooperativeLevel(Device(), D3DERR_DEVICELOST);
    ASSERT_TRUE(r.BeginFrame());
    EXPECT_TRUE(r.EndFrame());  // a lost device's failed end is not an error
    EXPECT_TRUE(r.IsDeviceLost());
    EXPECT_EQ(SoftD3D8::PresentCount(Device()), 0);

    SoftD3D8::ClearCallLog();
    ASSERT_TRUE(r.BeginFrame());
    // SetMaterial still binds its texture...
    r.SetMaterial(&image);
    EXPECT_EQ(CallCount(Call::SetTexture, 0), 1);
    EXPECT_EQ(SoftD3D8::GetBoundTexture(Device(), 0), TextureOf(image)->GetDeviceTexture());
    // ... the default material, states, fills, images and combiners do not.
    r.ApplyDefaultMaterial();
    r.SetBlendFactors(1, 1);
    r.SetMinFilter(2);
    r.FillRect(0.0f, 0.0f, 8.0f, 8.0f, kRed);
    r.DrawImageAt(&other, 0.0f, 0.0f, kWhite);
    r.DrawCombinerAt(&combiner, 8.0f, 8.0f, kWhite);
    EXPECT_EQ(CallCount(Call::SetMaterial), 0);
    EXPECT_EQ(CallCount(Call::SetRenderState), 0);
    EXPECT_EQ(CallCount(Call::SetTextureStageState), 0);
    EXPECT_EQ(CallCount(Call::DrawPrimitiveUP), 0);
    r.DrawLine(0.0f, 0.0f, 4.0f, 0.0f, kRed);  // lines are still sent
    EXPECT_EQ(CallCount(Call::DrawPrimitiveUP), 1);

    SoftD3D8::SetCooperativeLevel(Device(), D3D_OK);
    EXPECT_TRUE(r.EndFrame());
    EXPECT_FALSE(r.IsDeviceLost());
    r.SetBlendFactors(1, 1);
    EXPECT_EQ(SoftD3D8::GetRenderState(Device(), D3DRS_SRCBLEND), DWORD(D3DBLEND_ONE));
}

}  // namespace
}  // namespace D3D8RendererTest
