// The state cache, counted through the device's call log: a setter reaches
// the device only when its value changes, codes outside the tables never do.
#include "RendererFixture.h"

namespace D3D9RendererTest {
namespace {

using SoftD3D::Call;
using SoftD3D::CallCount;

// A fixture of its own, so every test here shares the setup and teardown of RendererFixture.
class StateCacheTest : public RendererFixture {};

TEST_F(StateCacheTest, DeviceCreationSendsTheDefaults) {
    SoftD3D::ResetHooks();
    Engine::RegisterDirect3D9Module();
    D3D9Renderer& r = MakeRenderer();
    IDirect3DDevice9* device = Device();
    (void)r;
    EXPECT_EQ(SoftD3D::GetRenderState(device, D3DRS_CULLMODE), DWORD(D3DCULL_NONE));
    EXPECT_EQ(SoftD3D::GetRenderState(device, D3DRS_LIGHTING), DWORD(FALSE));
    EXPECT_EQ(SoftD3D::GetRenderState(device, D3DRS_SRCBLEND), DWORD(D3DBLEND_SRCALPHA));
    EXPECT_EQ(SoftD3D::GetRenderState(device, D3DRS_DESTBLEND), DWORD(D3DBLEND_INVSRCALPHA));
    EXPECT_EQ(SoftD3D::GetRenderState(device, D3DRS_ALPHABLENDENABLE), DWORD(TRUE));
    EXPECT_EQ(SoftD3D::GetRenderState(device, D3DRS_ALPHAFUNC), DWORD(D3DCMP_ALWAYS));
    EXPECT_EQ(SoftD3D::GetFVF(device), DWORD(0x142));
    // Checks every one of the eight cached stages, not only stage 0.
    for (DWORD stage = 0; stage < 8; ++stage) {
        EXPECT_EQ(SoftD3D::GetSamplerState(device, stage, D3DSAMP_ADDRESSU),
                  DWORD(D3DTADDRESS_CLAMP));
        EXPECT_EQ(SoftD3D::GetSamplerState(device, stage, D3DSAMP_MINFILTER), DWORD(D3DTEXF_POINT));
        EXPECT_EQ(SoftD3D::GetTextureStageState(device, stage, D3DTSS_COLORARG1),
                  DWORD(D3DTA_CURRENT));
        EXPECT_EQ(SoftD3D::GetTextureStageState(device, stage, D3DTSS_ALPHAARG2),
                  DWORD(D3DTA_TEXTURE));
        EXPECT_EQ(SoftD3D::GetTextureStageState(device, stage, D3DTSS_TEXCOORDINDEX), 0u);
    }
    EXPECT_EQ(r.GetApiKind(), Engine::kApiDirect3D);
    EXPECT_FALSE(r.IsFullscreen());
    EXPECT_FALSE(r.IsVSyncEnabled());
}

TEST_F(StateCacheTest, UnchangedValuesAreNotSent) {
    D3D9Renderer& r = MakeRenderer();
    // Each value in this block equals what device creation already sent: min filter code 1 is
    // point, and blend codes 4 and 5 are source alpha and inverse source alpha, so the call log
    // stays empty.
    r.SetBlendFactors(4, 5);  // the defaults
    r.SetBlendingEnabled(true);
    r.SetLightingEnabled(false);
    r.SetAlphaTestEnabled(false);
    r.SetFillMode(Engine::kFillSolid);
    r.SetMinFilter(1);
    r.SetWrapU(1);
    r.SetColorOp(0);
    r.SetBlendConstant(0);
    EXPECT_TRUE(SoftD3D::CallLog().empty());

    // Each value is set twice, but only the first call changes the cache, so each state reaches
    // the device once; min filter code 2 is linear.
    r.SetMinFilter(2);
    r.SetMinFilter(2);
    // Only the destination changes, from 5 to 1 (one), so the source blend is not sent again.
    r.SetBlendFactors(4, 1);
    r.SetBlendFactors(4, 1);
    r.SetAlphaTestRef(128);
    r.SetAlphaTestRef(128);
    EXPECT_EQ(CallCount(Call::SetSamplerState, 0, D3DSAMP_MINFILTER), 1);
    EXPECT_EQ(SoftD3D::GetSamplerState(Device(), 0, D3DSAMP_MINFILTER), DWORD(D3DTEXF_LINEAR));
    EXPECT_EQ(CallCount(Call::SetRenderState, D3DRS_SRCBLEND), 0);
    EXPECT_EQ(CallCount(Call::SetRenderState, D3DRS_DESTBLEND), 1);
    EXPECT_EQ(SoftD3D::GetRenderState(Device(), D3DRS_DESTBLEND), DWORD(D3DBLEND_ONE));
    EXPECT_EQ(CallCount(Call::SetRenderState, D3DRS_ALPHAREF), 1);
    EXPECT_EQ(r.GetAlphaTestRef(), 128);

    // Per stage: stage 1 has a cache of its own.
    ASSERT_TRUE(r.SetActiveTextureStage(1));
    // Stage 0 already caches 2, yet stage 1 sends it, because each stage's cache is separate.
    r.SetMinFilter(2);
    EXPECT_EQ(CallCount(Call::SetSamplerState, 1, D3DSAMP_MINFILTER), 1);
}

// Each row: a setter call and the device state it must leave, or none.
struct TableCase {
    const char* name;
    // A captureless lambda converts to this function pointer, so the cases can sit in a plain
    // array.
    void (*set)(D3D9Renderer&);
    D3DRENDERSTATETYPE state;
    DWORD expected;
};

TEST_F(StateCacheTest, CodesTranslateThroughTheTable) {
    // Code 10 maps to the blend factor and 11 to its inverse, 8 to destination colour, alpha
    // function codes 0 and 1 to never and less, and fill mode 1 to wireframe.
    const TableCase cases[] = {
        {"blend constant source", [](D3D9Renderer& r) { r.SetBlendFactors(10, 11); },
         D3DRS_SRCBLEND, D3DBLEND_BLENDFACTOR},
        {"inverse constant destination", [](D3D9Renderer& r) { r.SetBlendFactors(10, 11); },
         D3DRS_DESTBLEND, D3DBLEND_INVBLENDFACTOR},
        {"dest colour", [](D3D9Renderer& r) { r.SetBlendFactors(8, 0); }, D3DRS_SRCBLEND,
         D3DBLEND_DESTCOLOR},
        {"compare less", [](D3D9Renderer& r) { r.SetAlphaTestFunc(1); }, D3DRS_ALPHAFUNC,
         D3DCMP_LESS},
        {"compare never", [](D3D9Renderer& r) { r.SetAlphaTestFunc(0); }, D3DRS_ALPHAFUNC,
         D3DCMP_NEVER},
        {"wireframe", [](D3D9Renderer& r) { r.SetFillMode(1); }, D3DRS_FILLMODE, D3DFILL_WIREFRAME},
        {"blend off", [](D3D9Renderer& r) { r.SetBlendingEnabled(false); }, D3DRS_ALPHABLENDENABLE,
         FALSE},
        {"constant", [](D3D9Renderer& r) { r.SetBlendConstant(0x80402010u); }, D3DRS_BLENDFACTOR,
         0x80402010u},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh renderer, so a previous case's cached state cannot hide a call.
        D3D9Renderer& r = MakeRenderer();
        c.set(r);
        EXPECT_EQ(SoftD3D::GetRenderState(Device(), c.state), c.expected);
        // The device is destroyed and the renderer un-set before the next MakeRenderer replaces
        // renderer_.
        r.DestroyDevice();
        Engine::SetCurrentRenderer(nullptr);
    }
}

TEST_F(StateCacheTest, OutOfTableCodesChangeNothing) {
    D3D9Renderer& r = MakeRenderer();
    // Each code lies outside its table, whether too high or negative; each call is dropped and
    // nothing is sent.
    r.SetBlendFactors(12, 5);
    r.SetBlendFactors(4, -1);
    r.SetAlphaTestFunc(8);
    r.SetAlphaTestFunc(-3);
    r.SetMinFilter(3);
    r.SetWrapU(2);
    r.SetFillMode(3);
    EXPECT_TRUE(SoftD3D::CallLog().empty());
    int source = 0, destination = 0;
    // The rejected factors left the cache untouched, so the defaults 4 and 5 are still read back.
    r.GetBlendFactors(&source, &destination);
    EXPECT_EQ(source, 4);
    EXPECT_EQ(destination, 5);

    // An operation code above 4 is cached but not sent, so the next valid
    // one is always sent.
    r.SetColorOp(7);
    EXPECT_EQ(CallCount(Call::SetTextureStageState), 0);
    // Code 0 sent nothing when it was the default, but once 7 is cached, 0 differs from the cache
    // and is sent as modulate.
    r.SetColorOp(0);
    EXPECT_EQ(CallCount(Call::SetTextureStageState, 0, D3DTSS_COLOROP), 1);
    EXPECT_EQ(SoftD3D::GetTextureStageState(Device(), 0, D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
}

TEST_F(StateCacheTest, OperationsMapToTheirArgumentSelections) {
    D3D9Renderer& r = MakeRenderer();
    // Operation codes 1 to 4 pick add, subtract, the first argument and the second argument.
    const std::pair<int, DWORD> ops[] = {
        {1, D3DTOP_ADD}, {2, D3DTOP_SUBTRACT}, {3, D3DTOP_SELECTARG1}, {4, D3DTOP_SELECTARG2}};
    for (const auto& op : ops) {
        r.SetAlphaOp(op.first);
        EXPECT_EQ(SoftD3D::GetTextureStageState(Device(), 0, D3DTSS_ALPHAOP), op.second);
    }
}

TEST_F(StateCacheTest, StagesStopAtTheDeviceLimit) {
    D3DCAPS9 caps = SoftD3D::DefaultCaps();
    caps.MaxSimultaneousTextures = 4;
    SoftD3D::SetCaps(caps);
    D3D9Renderer& r = MakeRenderer();
    // With four stages reported, only 0 to 3 are valid; the failed calls leave the active stage at
    // 3.
    EXPECT_TRUE(r.SetActiveTextureStage(3));
    EXPECT_FALSE(r.SetActiveTextureStage(4));
    EXPECT_FALSE(r.SetActiveTextureStage(-1));
    EXPECT_EQ(r.GetActiveStage(), 3);
}

TEST_F(StateCacheTest, MoreStagesThanTheCacheHoldsAreCappedAtEight) {
    D3DCAPS9 caps = SoftD3D::DefaultCaps();
    caps.MaxSimultaneousTextures = 16;
    SoftD3D::SetCaps(caps);
    D3D9Renderer& r = MakeRenderer();
    // The device reports 16 stages, but the cache holds 8, so the stage count and the valid stage
    // indices stop there.
    EXPECT_EQ(r.GetStageCount(), 8);
    EXPECT_FALSE(r.SetActiveTextureStage(8));
    r.UnbindTexturesFrom(0);  // must stay inside the eight cached stages
}

TEST_F(StateCacheTest, ApplyRenderStateResendsStageZeroAndTheRenderStates) {
    D3D9Renderer& r = MakeRenderer();
    // Resends stage 0's four sampler states, two texture-stage states, the material, ten render
    // states and the FVF, but not the texture binding.
    r.ApplyRenderState();
    EXPECT_EQ(CallCount(Call::SetSamplerState), 4);
    EXPECT_EQ(CallCount(Call::SetSamplerState, 0, D3DSAMP_ADDRESSV), 1);
    EXPECT_EQ(CallCount(Call::SetTextureStageState), 2);
    EXPECT_EQ(CallCount(Call::SetTexture), 0);
    EXPECT_EQ(CallCount(Call::SetMaterial), 1);
    EXPECT_EQ(CallCount(Call::SetRenderState), 10);
    EXPECT_EQ(CallCount(Call::SetFVF), 1);
}

TEST_F(StateCacheTest, WorldStackHoldsSixtyFourMatrices) {
    D3D9Renderer& r = MakeRenderer();
    // Each push keeps the current matrix on top, so after 64 pushes the translation still reads 5.
    Engine::Matrix4 moved = Engine::TranslationMatrix4(5.0f, 6.0f, 0.0f);
    r.SetWorldMatrix(&moved);
    for (int i = 0; i < 64; ++i) r.PushWorldMatrix();
    EXPECT_FLOAT_EQ(r.GetWorldMatrix()->m[3][0], 5.0f);
    const Engine::Matrix4 other = Engine::TranslationMatrix4(1.0f, 2.0f, 0.0f);
    r.SetWorldMatrix(&other);
    // After these pops the current matrix is the one set before the pushes, so the later
    // SetWorldMatrix did not reach the bottom of the stack.
    for (int i = 0; i < 63; ++i) r.PopWorldMatrix();
    EXPECT_FLOAT_EQ(r.GetWorldMatrix()->m[3][0], 5.0f);
    SoftD3D::ClearCallLog();
    r.PopWorldMatrix();  // at the bottom already
    EXPECT_EQ(CallCount(Call::SetTransform), 0);
}

TEST_F(StateCacheTest, CapabilitiesDecideSizesAndPowersOfTwo) {
    struct Case {
        DWORD width, height, textureCaps;
        int maxSize;
        bool anySize;
    };
    // The maximum size is the smaller of the two caps (4096 and 2048 give 2048); any size is
    // allowed only when neither POW2 nor NONPOW2CONDITIONAL is reported.
    const Case cases[] = {
        {4096, 2048, 0, 2048, true},
        {1024, 1024, D3DPTEXTURECAPS_NONPOW2CONDITIONAL, 1024, false},
        {1024, 1024, D3DPTEXTURECAPS_POW2, 1024, false},
        {1024, 1024, D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL, 1024, false},
    };
    for (const Case& c : cases) {
        D3DCAPS9 caps = SoftD3D::DefaultCaps();
        caps.MaxTextureWidth = c.width;
        caps.MaxTextureHeight = c.height;
        caps.TextureCaps = c.textureCaps;
        SoftD3D::SetCaps(caps);
        D3D9Renderer& r = MakeRenderer();
        EXPECT_EQ(r.GetMaxTextureSize(), c.maxSize);
        EXPECT_EQ(r.SupportsNonPowerOfTwo(), c.anySize);
        r.DestroyDevice();
    }
}

TEST_F(StateCacheTest, MaterialBindsItsTextureWithTheImagesWrap) {
    D3D9Renderer& r = MakeRenderer();
    D3D9Image& wrapped = NewImage();
    ASSERT_TRUE(wrapped.SetPixels(4, 4, Solid(4, 4, 0xFFFFFFFFu).data()));
    // A 4 x 4 image with no atlas placement is wrapped, so binding it sets both address modes to
    // wrap.
    wrapped.SetSourceFiles("", "");  // a 4 x 4 image outside an atlas repeats
    ASSERT_TRUE(wrapped.IsWrapped());
    r.SetMaterial(&wrapped);
    EXPECT_EQ(SoftD3D::GetSamplerState(Device(), 0, D3DSAMP_ADDRESSU), DWORD(D3DTADDRESS_WRAP));
    EXPECT_EQ(SoftD3D::GetSamplerState(Device(), 0, D3DSAMP_ADDRESSV), DWORD(D3DTADDRESS_WRAP));
    EXPECT_NE(SoftD3D::GetBoundTexture(Device(), 0), nullptr);

    D3D9Image& atlas = NewImage();
    ASSERT_TRUE(atlas.SetPixels(8, 8, Solid(8, 8, 0xFFFFFFFFu).data()));
    // Placing the image in an atlas makes it clamp, since repeating would sample its neighbours.
    atlas.SetAtlasPlacement(0, 0, false, 4, 4);
    atlas.SetSourceFiles("", "");
    r.SetMaterial(&atlas);
    EXPECT_EQ(SoftD3D::GetSamplerState(Device(), 0, D3DSAMP_ADDRESSU), DWORD(D3DTADDRESS_CLAMP));
    EXPECT_EQ(SoftD3D::GetSamplerState(Device(), 0, D3DSAMP_ADDRESSV), DWORD(D3DTADDRESS_CLAMP));

    // The same texture again: nothing is sent.
    SoftD3D::ClearCallLog();
    // The texture is already bound at stage 0, so the cache sends nothing; binding null then sends
    // one call that unbinds it.
    r.SetMaterial(&atlas);
    EXPECT_EQ(CallCount(Call::SetTexture), 0);
    r.SetMaterial(nullptr);
    EXPECT_EQ(CallCount(Call::SetTexture), 1);
    EXPECT_EQ(SoftD3D::GetBoundTexture(Device(), 0), nullptr);
}

TEST_F(StateCacheTest, UnbindTexturesFromClearsOnlyBoundStages) {
    D3D9Renderer& r = MakeRenderer();
    D3D9Image& image = ImageOf(2, 2, Solid(2, 2, 0xFFFFFFFFu));
    // The texture is bound at stage 2 only, so UnbindTexturesFrom(1) sends one call for that
    // stage, and a repeated unbind sends none.
    ASSERT_TRUE(r.SetActiveTextureStage(2));
    r.SetMaterial(&image);
    SoftD3D::ClearCallLog();
    r.UnbindTexturesFrom(1);
    EXPECT_EQ(CallCount(Call::SetTexture), 1);
    EXPECT_EQ(CallCount(Call::SetTexture, 2), 1);
    r.UnbindTexturesFrom(1);
    EXPECT_EQ(CallCount(Call::SetTexture), 1);
}

TEST_F(StateCacheTest, NothingIsSentWithoutADevice) {
    // The renderer has no device yet: setters only touch the cache, frame calls and DestroyDevice
    // return false, and the call log stays empty.
    std::shared_ptr<Engine::Renderer> made = Engine::CreateD3D9Renderer();
    ASSERT_TRUE(made);
    made->SetBlendFactors(1, 1);
    made->SetColorOp(1);
    made->SetViewport(0, 0, 10, 10);
    made->ClearColorBuffer();
    EXPECT_FALSE(made->BeginFrame());
    EXPECT_FALSE(made->EndFrame());
    EXPECT_FALSE(made->DestroyDevice());
    EXPECT_FALSE(made->IsFullscreen());
    EXPECT_TRUE(SoftD3D::CallLog().empty());
}

}  // namespace
}  // namespace D3D9RendererTest
