// The Direct3D 8 state cache, counted through the adapter's call log: the
// version-8 forms of the calls (texture-stage filters and addressing, vertex
// formats as the vertex shader), no blend constant, and every stage re-sent.
#include "RendererFixture.h"

namespace D3D8RendererTest {
namespace {

// Adds nothing of its own; MakeRenderer, Device, CallCount and Calls all come from
// RendererFixture.
class StateCacheTest : public RendererFixture {};

TEST_F(StateCacheTest, DeviceIsMadeWithTheVersion8Values) {
    // The creation calls, logged from a clean start.
    D3D8Renderer& r = MakeRenderer();
    // The fixture's renderer already has a device. Destroying it and resetting the hooks makes the
    // log hold only the calls from the CreateDevice below.
    r.DestroyDevice();
    SoftD3D8::ResetHooks();
    // The library is loaded before CreateDevice, because the renderer makes its device on the
    // library that is already loaded.
    ASSERT_TRUE(Engine::LoadDirect3DLibrary("d3d8.dll"));
    Engine::OsWinData window(FakeWindow());
    ASSERT_TRUE(r.CreateDevice(&window, 64, 48));
    IDirect3DDevice8* device = Device();
    // Exactly one creation call is logged with 220 as its argument.
    EXPECT_EQ(CallCount(Call::Direct3DCreate8, 220), 1);
    const std::vector<SoftD3D8::CallRecord> created = Calls(Call::CreateDevice);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].arg1, DWORD(D3DDEVTYPE_HAL));
    // Exact equality: software vertex processing and the multithreaded flag, with no other
    // creation flags.
    EXPECT_EQ(created[0].arg2, D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED);
    const D3DPRESENT_PARAMETERS8& p = r.GetPresentParameters();
    EXPECT_TRUE(p.Windowed);
    EXPECT_EQ(p.FullScreen_PresentationInterval, D3DPRESENT_INTERVAL_DEFAULT);
    EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(p.AutoDepthStencilFormat, D3DFMT_D24S8);
    EXPECT_EQ(p.SwapEffect, D3DSWAPEFFECT_FLIP);

    // Starting state: culling is off and the source blend is source alpha.
    EXPECT_EQ(SoftD3D8::GetRenderState(device, D3DRS_CULLMODE), DWORD(D3DCULL_NONE));
    EXPECT_EQ(SoftD3D8::GetRenderState(device, D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));
    // The vertex format is set through SetVertexShader. 0x142 is the value that FillRect and
    // ApplyRenderState also leave on the device.
    EXPECT_EQ(SoftD3D8::GetVertexShader(device), 0x142u);
    // Each of the 8 stages starts with clamp addressing, point minification, modulate, and current
    // and texture arguments.
    for (DWORD stage = 0; stage < 8; ++stage) {
        EXPECT_EQ(SoftD3D8::GetTextureStageState(device, stage, D3DTSS_ADDRESSU),
                  DWORD(D3DTADDRESS_CLAMP));
        EXPECT_EQ(SoftD3D8::GetTextureStageState(device, stage, D3DTSS_MINFILTER),
                  DWORD(D3DTEXF_POINT));
        EXPECT_EQ(SoftD3D8::GetTextureStageState(device, stage, D3DTSS_COLOROP),
                  DWORD(D3DTOP_MODULATE));
        EXPECT_EQ(SoftD3D8::GetTextureStageState(device, stage, D3DTSS_COLORARG1),
                  DWORD(D3DTA_CURRENT));
        EXPECT_EQ(SoftD3D8::GetTextureStageState(device, stage, D3DTSS_ALPHAARG2),
                  DWORD(D3DTA_TEXTURE));
    }
    // Nothing the adapter refuses: no blend constant, no sampler states.
    EXPECT_EQ(CallCount(Call::SetRenderState, D3DRS_BLENDFACTOR), 0);
    // The version-8 renderer reports the same API kind as Direct3D 9.
    EXPECT_EQ(r.GetApiKind(), Engine::kApiDirect3D);
}

TEST_F(StateCacheTest, BlendConstantIsIgnored) {
    D3D8Renderer& r = MakeRenderer();
    // Any colour, including 0 and all bits set, reads back as 0.
    for (uint32_t color : {0x80402010u, 0xFFFFFFFFu, 0u}) {
        r.SetBlendConstant(color);
        EXPECT_EQ(r.GetBlendConstant(), 0u);
    }
    // Even a full apply sends no blend-factor state.
    r.ApplyRenderState();
    EXPECT_EQ(CallCount(Call::SetRenderState, D3DRS_BLENDFACTOR), 0);
}

TEST_F(StateCacheTest, BlendConstantFactorsAreRefusedByTheDevice) {
    D3D8Renderer& r = MakeRenderer();
    // Version 8 has no constant blend factors. Each is sent once as 0xFFFFFFFF, and the device
    // refuses it and keeps source alpha and inverse source alpha.
    r.SetBlendFactors(Engine::kBlendConstant, Engine::kBlendInvConstant);
    // Sent as the value version 8 does not know; the device keeps its blend.
    EXPECT_EQ(CallCount(Call::SetRenderState, D3DRS_SRCBLEND, 0xFFFFFFFFu), 1);
    EXPECT_EQ(CallCount(Call::SetRenderState, D3DRS_DESTBLEND, 0xFFFFFFFFu), 1);
    EXPECT_EQ(SoftD3D8::GetRenderState(Device(), D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));
    EXPECT_EQ(SoftD3D8::GetRenderState(Device(), D3DRS_DESTBLEND), DWORD(D3DBLEND_INVSRCALPHA));
    // A supported pair sent afterwards does reach the device.
    r.SetBlendFactors(Engine::kBlendOne, Engine::kBlendOne);
    EXPECT_EQ(SoftD3D8::GetRenderState(Device(), D3DRS_SRCBLEND), DWORD(D3DBLEND_ONE));
    EXPECT_EQ(SoftD3D8::GetRenderState(Device(), D3DRS_DESTBLEND), DWORD(D3DBLEND_ONE));
}

TEST_F(StateCacheTest, FiltersAndAddressingAreStageStates) {
    D3D8Renderer& r = MakeRenderer();
    // Filters and addressing go to the active stage, 2, as texture-stage states.
    ASSERT_TRUE(r.SetActiveTextureStage(2));
    r.SetMinFilter(Engine::kFilterLinear);
    r.SetMagFilter(Engine::kFilterLinear);
    r.SetWrapU(Engine::kWrapRepeat);
    r.SetWrapV(Engine::kWrapRepeat);
    // Each count below is exactly one because the repeated value hits the cache.
    r.SetWrapV(Engine::kWrapRepeat);  // unchanged: not sent
    EXPECT_EQ(CallCount(Call::SetTextureStageState, 2, D3DTSS_MINFILTER, D3DTEXF_LINEAR), 1);
    EXPECT_EQ(CallCount(Call::SetTextureStageState, 2, D3DTSS_MAGFILTER, D3DTEXF_LINEAR), 1);
    EXPECT_EQ(CallCount(Call::SetTextureStageState, 2, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP), 1);
    EXPECT_EQ(CallCount(Call::SetTextureStageState, 2, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP), 1);
    EXPECT_EQ(SoftD3D8::GetTextureStageState(Device(), 2, D3DTSS_ADDRESSV),
              DWORD(D3DTADDRESS_WRAP));
    // Stage 0 keeps clamp; only the active stage was changed.
    EXPECT_EQ(SoftD3D8::GetTextureStageState(Device(), 0, D3DTSS_ADDRESSV),
              DWORD(D3DTADDRESS_CLAMP));
}

TEST_F(StateCacheTest, VertexFormatsGoThroughTheVertexShader) {
    D3D8Renderer& r = MakeRenderer();
    // DrawLine sets 0x42 and FillRect switches to 0x142. The second line reuses 0x42 without a
    // call, so there are exactly two SetVertexShader calls.
    ASSERT_TRUE(r.BeginFrame());
    r.DrawLine(0.0f, 0.0f, 8.0f, 0.0f, kRed);
    EXPECT_EQ(SoftD3D8::GetVertexShader(Device()), 0x42u);
    r.DrawLine(0.0f, 2.0f, 8.0f, 2.0f, kRed);
    r.FillRect(0.0f, 4.0f, 8.0f, 8.0f, kRed);
    EXPECT_EQ(SoftD3D8::GetVertexShader(Device()), 0x142u);
    ASSERT_TRUE(r.EndFrame());
    EXPECT_EQ(CallCount(Call::SetVertexShader), 2);
    // Both the line and the rectangle reached the target.
    EXPECT_EQ(Pixel(4, 0), kRed);
    EXPECT_EQ(Pixel(4, 8), kRed);
}

TEST_F(StateCacheTest, ApplyRenderStateSendsEveryStageWithItsTexture) {
    D3DCAPS9 caps = SoftD3D::DefaultCaps();
    // With the caps lowered to 4 stages, stage 4 is refused below.
    caps.MaxSimultaneousTextures = 4;
    SoftD3D::SetCaps(caps);
    D3D8Renderer& r = MakeRenderer();
    std::vector<IDirect3DTexture8*> bound;
    for (int stage = 0; stage < 4; ++stage) {
        D3D8Image& image = ImageOf(2, 2, Solid(2, 2, 0xFF000000u | uint32_t(stage)));
        ASSERT_TRUE(r.SetActiveTextureStage(stage));
        r.SetMaterial(&image);
        // Stage 3 takes coordinate set 1, which shows that per-stage values, not one shared value,
        // are sent.
        r.SetTexCoordIndex(stage == 3 ? 1 : 0);
        bound.push_back(TextureOf(image)->GetDeviceTexture());
    }
    EXPECT_FALSE(r.SetActiveTextureStage(4));
    // Clearing the log makes every count below cover only ApplyRenderState.
    SoftD3D8::ClearCallLog();
    r.ApplyRenderState();

    // The eleven per-stage states. Each is sent once per stage, so 4 stages give 44
    // SetTextureStageState calls.
    const D3DTEXTURESTAGESTATETYPE states[] = {
        D3DTSS_MINFILTER,     D3DTSS_MAGFILTER, D3DTSS_ADDRESSU,  D3DTSS_ADDRESSV,
        D3DTSS_TEXCOORDINDEX, D3DTSS_COLOROP,   D3DTSS_COLORARG1, D3DTSS_COLORARG2,
        D3DTSS_ALPHAOP,       D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2};
    for (DWORD stage = 0; stage < 4; ++stage) {
        SCOPED_TRACE(stage);
        for (D3DTEXTURESTAGESTATETYPE state : states)
            EXPECT_EQ(CallCount(Call::SetTextureStageState, stage, state), 1) << state;
        EXPECT_EQ(CallCount(Call::SetTexture, stage), 1);
        EXPECT_EQ(SoftD3D8::GetBoundTexture(Device(), stage), bound[stage]);
    }
    EXPECT_EQ(CallCount(Call::SetTextureStageState, 3, D3DTSS_TEXCOORDINDEX, 1), 1);
    EXPECT_EQ(CallCount(Call::SetTextureStageState), 4 * 11);
    EXPECT_EQ(CallCount(Call::SetTexture), 4);
    EXPECT_EQ(CallCount(Call::SetMaterial), 1);
    // Exact totals for the other calls prove nothing beyond these is sent.
    EXPECT_EQ(CallCount(Call::SetRenderState), 9);
    EXPECT_EQ(CallCount(Call::SetVertexShader, 0x142), 1);
}

TEST_F(StateCacheTest, NewTargetRestoresTheWholeStageState) {
    D3D8Renderer& r = MakeRenderer();
    D3D8Image& image = ImageOf(2, 2, Solid(2, 2, kWhite));
    ASSERT_TRUE(r.SetActiveTextureStage(1));
    r.SetMaterial(&image);
    r.SetColorOp(Engine::kOpAdd);
    ASSERT_TRUE(r.SetActiveTextureStage(0));
    // Something else changes the device behind the renderer's back.
    Device()->SetTexture(1, nullptr);
    Device()->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    Device()->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    // After a new target, the next frame re-sends the whole stage state from the cache, so the
    // texture, ADD and CURRENT are back on the device even though only COLOROP was set through the
    // renderer.
    ASSERT_TRUE(r.SetRenderTarget(nullptr));
    ASSERT_TRUE(r.BeginFrame());
    ASSERT_TRUE(r.EndFrame());
    EXPECT_EQ(SoftD3D8::GetBoundTexture(Device(), 1), TextureOf(image)->GetDeviceTexture());
    EXPECT_EQ(SoftD3D8::GetTextureStageState(Device(), 1, D3DTSS_COLOROP), DWORD(D3DTOP_ADD));
    EXPECT_EQ(SoftD3D8::GetTextureStageState(Device(), 1, D3DTSS_COLORARG1), DWORD(D3DTA_CURRENT));
}

TEST_F(StateCacheTest, NothingIsSentWithoutADevice) {
    // Without a device, setters do nothing, the frame and destroy calls return false, and the call
    // log stays empty.
    std::shared_ptr<Engine::Renderer> made = Engine::CreateD3D8Renderer();
    ASSERT_TRUE(made);
    made->SetBlendFactors(1, 1);
    made->SetMinFilter(2);
    made->SetViewport(0, 0, 10, 10);
    made->ClearColorBuffer();
    EXPECT_FALSE(made->BeginFrame());
    EXPECT_FALSE(made->EndFrame());
    EXPECT_FALSE(made->DestroyDevice());
    EXPECT_FALSE(made->IsFullscreen());
    EXPECT_TRUE(SoftD3D8::CallLog().empty());
}

}  // namespace
}  // namespace D3D8RendererTest
