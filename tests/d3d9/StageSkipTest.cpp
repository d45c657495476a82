// Texture stages that change nothing (as the Direct3D 8 renderer leaves its
// unused stages) must give the very pixels of the scene without them, and
// stages that do change the colour must still be applied.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "DeviceFixture.h"

namespace D3D9Test {
namespace {

// The back buffer is kSize square, and FirstDifference uses the same value to turn an index back
// into x and y, so the two must agree.
constexpr UINT kSize = 24;
// The second test also clears to ~kBackground and treats pixels that come out the same under both
// clears as covered by the draws.
constexpr uint32_t kBackground = 0x80204060;
// Used both as the TEXTUREFACTOR render state and as the single texel of tint_, so the "texture
// bound" and "texture factor" cases expect the same byFactor result.
constexpr uint32_t kFactor = 0x80C04020;

// The six stage states that SetStage writes, in the order it writes them.
struct StageSetup {
    DWORD colorOp, colorArg1, colorArg2;
    DWORD alphaOp, alphaArg1, alphaArg2;
};

// How the Direct3D 8 renderer leaves every stage it does not use.
constexpr StageSetup kLeftover = {D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEXTURE,
                                  D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEXTURE};
// Stage 0 uses this setup with the pattern bound, so the reference scene is the diffuse colour
// modulated by a real texture. The leftover cases use the same setup with no texture and must
// leave that scene unchanged.
constexpr StageSetup kTextured = kLeftover;

// Texture bound to a stage of a case.
enum class Bound { kNone, kWhite, kTint, kPattern, kOther };

// One later stage of a case: its operations and which texture SetStage binds to it.
struct StageCase {
    StageSetup setup;
    Bound texture;
};

// Render states the scene is drawn under.
enum class Output { kWrite, kAlphaBlend, kAlphaTest };

// Each test draws the same scene under two stage setups and compares the whole back buffers. SetUp
// leaves stage 0 textured and stages 1 to 7 disabled.
class StageSkipTest : public DeviceFixture {
protected:
    // The device has to exist before the textures are made. TEXTUREFACTOR is set only here,
    // because neither ResetStages nor SetStage touches it, so it holds for every case.
    void SetUp() override {
        DeviceFixture::SetUp();
        MakeDevice(kSize, kSize, D3DFMT_A8R8G8B8);
        // Sixteen texels fill the 4x4 pattern texture built on the next lines.
        std::vector<uint32_t> pattern(16);
        for (size_t i = 0; i < pattern.size(); ++i)
            pattern[i] = 0x10305070u * uint32_t(i + 1) ^ (uint32_t(i) * 0x0B0D0F11u);
        pattern_ = MakeTexture(4, 4, pattern);
        white_ = MakeTexture(1, 1, {0xFFFFFFFFu});
        tint_ = MakeTexture(1, 1, {kFactor});
        other_ = MakeTexture(2, 2, {0xFF00FF00u, 0x80FF0000u, 0xC00000FFu, 0x40FFFFFFu});
        device_->SetRenderState(D3DRS_TEXTUREFACTOR, kFactor);
        ResetStages();
    }
    // All eight stages are unbound before the textures are released. The null checks cover a SetUp
    // that stopped before making them.
    void TearDown() override {
        for (DWORD s = 0; s < 8; ++s) device_->SetTexture(s, nullptr);
        for (IDirect3DTexture9* t : {pattern_, white_, tint_, other_})
            if (t) t->Release();
        DeviceFixture::TearDown();
    }

    // Maps a case's Bound to the fixture's texture. kNone, and any other value, gives null, so the
    // stage has no texture bound.
    IDirect3DTexture9* TextureOf(Bound b) const {
        switch (b) {
            case Bound::kWhite:
                return white_;
            case Bound::kTint:
                return tint_;
            case Bound::kPattern:
                return pattern_;
            case Bound::kOther:
                return other_;
            default:
                return nullptr;
        }
    }

    // All six operations and arguments are written each time, so nothing from an earlier case
    // survives on the stage. Every stage samples with coordinate set 0.
    void SetStage(DWORD s, const StageSetup& st, Bound texture) {
        device_->SetTextureStageState(s, D3DTSS_COLOROP, st.colorOp);
        device_->SetTextureStageState(s, D3DTSS_COLORARG1, st.colorArg1);
        device_->SetTextureStageState(s, D3DTSS_COLORARG2, st.colorArg2);
        device_->SetTextureStageState(s, D3DTSS_ALPHAOP, st.alphaOp);
        device_->SetTextureStageState(s, D3DTSS_ALPHAARG1, st.alphaArg1);
        device_->SetTextureStageState(s, D3DTSS_ALPHAARG2, st.alphaArg2);
        device_->SetTextureStageState(s, D3DTSS_TEXCOORDINDEX, 0);
        device_->SetTexture(s, TextureOf(texture));
    }

    // Minification and magnification use the same filter, and U and V use the same addressing.
    void SetSampler(DWORD s, DWORD filter, DWORD address) {
        device_->SetSamplerState(s, D3DSAMP_MINFILTER, filter);
        device_->SetSamplerState(s, D3DSAMP_MAGFILTER, filter);
        device_->SetSamplerState(s, D3DSAMP_ADDRESSU, address);
        device_->SetSamplerState(s, D3DSAMP_ADDRESSV, address);
    }

    // Stage 0 modulates the diffuse colour by the pattern, bilinear; the
    // others are off.
    void ResetStages() {
        SetStage(0, kTextured, Bound::kPattern);
        SetSampler(0, D3DTEXF_LINEAR, D3DTADDRESS_WRAP);
        // Stages 1 to 7 get their samplers reset as well, so a sampler changed by an earlier test
        // or case does not carry over.
        for (DWORD s = 1; s < 8; ++s) {
            SetStage(s,
                     {D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_DISABLE, D3DTA_TEXTURE,
                      D3DTA_CURRENT},
                     Bound::kNone);
            SetSampler(s, D3DTEXF_POINT, D3DTADDRESS_WRAP);
        }
    }

    // Stages 1, 2, ... as listed, then the rest off.
    void SetLaterStages(const std::vector<StageCase>& stages) {
        // Resetting first means a shorter list than the last case's leaves no stale stages behind.
        // It also leaves every later stage's sampler at point and wrap, so a test that wants other
        // sampling must set it after this call.
        ResetStages();
        for (size_t i = 0; i < stages.size(); ++i)
            SetStage(DWORD(i + 1), stages[i].setup, stages[i].texture);
    }

    // The blend factors and the alpha test settings are written every time, so outputs differ only
    // in which of the two enables is on. The alpha test passes alpha above 0x50.
    void SetOutput(Output output) {
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, output == Output::kAlphaBlend);
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device_->SetRenderState(D3DRS_ALPHATESTENABLE, output == Output::kAlphaTest);
        device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        device_->SetRenderState(D3DRS_ALPHAREF, 0x50);
    }

    // A quad with a colour and alpha gradient, a flat half-transparent quad
    // with the texture repeated over it, and a few lines; every pixel.
    std::vector<uint32_t> DrawScene(uint32_t background = kBackground) {
        ClearTo(background);
        QuadVertex gradient[6];
        // The corner colours run from alpha 0x00 to 0xFF, so blending and the alpha test see the
        // whole range.
        BuildQuad(gradient, 1, 1, 20, 18, 0);
        const uint32_t corners[4] = {0x00000000u, 0xFFFFFFFFu, 0x80FF0040u, 0x4000FF80u};
        // Maps the six vertices of the two triangles onto the four corner colours, so the vertices
        // the triangles share get the same colour.
        const int order[6] = {0, 1, 3, 1, 2, 3};
        for (int i = 0; i < 6; ++i) gradient[i].color = corners[order[i]];
        QuadVertex flat[6];
        BuildQuad(flat, 8, 6, 15, 16, 0x90A0C0E0u, -0.5f, 0.25f, 2.5f, 3.0f);
        device_->BeginScene();
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, gradient, sizeof(QuadVertex)),
                  D3D_OK);
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, flat, sizeof(QuadVertex)),
                  D3D_OK);
        device_->EndScene();
        EXPECT_EQ(DrawLines({{0, 23, 0, 0xFF80FF20u, 0},
                             {23, 0, 0, 0x20FF0080u, 0},
                             {0, 2, 0, 0xC0123456u, 0},
                             {23, 4, 0, 0xC0123456u, 0}}),
                  D3D_OK);
        // Pixels are read row by row, so index i is x = i % width and y = i / width.
        // FirstDifference relies on this order.
        SoftD3D::PixelView view = SoftD3D::BackBuffer(device_);
        std::vector<uint32_t> pixels;
        for (UINT y = 0; y < view.height; ++y)
            for (UINT x = 0; x < view.width; ++x) pixels.push_back(view.At(x, y));
        return pixels;
    }

    // The first pixel where the two scenes differ, for the failure message.
    static std::string FirstDifference(const std::vector<uint32_t>& got,
                                       const std::vector<uint32_t>& expected) {
        // Only the common length is compared. Example: index 50 with kSize 24 is reported as (2,
        // 2). When every common pixel matches, the result is "none" for equal sizes and "size"
        // otherwise.
        for (size_t i = 0; i < got.size() && i < expected.size(); ++i)
            if (got[i] != expected[i]) {
                char text[80];
                std::snprintf(text, sizeof text, "(%zu, %zu): %08X, expected %08X", i % kSize,
                              i / kSize, got[i], expected[i]);
                return text;
            }
        return got.size() == expected.size() ? "none" : "size";
    }

    // A 4x4 texture filled from the formula in SetUp; stage 0 samples it bilinear with wrap.
    IDirect3DTexture9* pattern_ = nullptr;
    // One opaque white texel; binding it must give the same pixels as binding nothing.
    IDirect3DTexture9* white_ = nullptr;
    IDirect3DTexture9* tint_ = nullptr;  // one texel, kFactor
    // A 2x2 texture whose four texels have different colours and alphas, so any stage that really
    // applies it shows up in the pixels.
    IDirect3DTexture9* other_ = nullptr;
};

// Every case must reproduce, pixel for pixel, the scene drawn with stage 0 alone, under all three
// outputs.
TEST_F(StageSkipTest, StagesThatChangeNothingLeaveEveryPixel) {
    // D3DTA_ALPHAREPLICATE is or-ed into an argument, as the cases below do.
    constexpr DWORD kCur = D3DTA_CURRENT, kTex = D3DTA_TEXTURE, kRep = D3DTA_ALPHAREPLICATE;
    // Each case lists stages from 1 upward. In "after the first disabled stage", stage 2 adds the
    // texture factor but comes after a disabled stage 1, so the test expects it to be ignored. In
    // "selecting current past a bound texture", other_ is bound, but only the current colour is
    // selected.
    struct Case {
        const char* name;
        std::vector<StageCase> stages;
    } cases[] = {
        {"leftovers on all seven", std::vector<StageCase>(7, {kLeftover, Bound::kNone})},
        {"texture first",
         {{{D3DTOP_MODULATE, kTex, kCur, D3DTOP_MODULATE, kTex, kCur}, Bound::kNone}}},
        {"select current, alpha off",
         {{{D3DTOP_SELECTARG1, kCur, D3DTA_TFACTOR, D3DTOP_DISABLE, kTex, kTex}, Bound::kNone}}},
        {"select second",
         {{{D3DTOP_SELECTARG2, D3DTA_TFACTOR, kCur, D3DTOP_SELECTARG2, D3DTA_DIFFUSE, kCur},
           Bound::kNone}}},
        {"alpha replicated where it changes nothing",
         {{{D3DTOP_MODULATE, kCur, kTex | kRep, D3DTOP_SELECTARG1, kCur | kRep, kTex},
           Bound::kNone}}},
        // Not a missing texture: drawn in full, and must agree with the rest.
        {"white texture bound", {{kLeftover, Bound::kWhite}, {kLeftover, Bound::kNone}}},
        {"selecting current past a bound texture",
         {{{D3DTOP_SELECTARG1, kCur, kTex, D3DTOP_SELECTARG1, kCur, kTex}, Bound::kOther}}},
        {"after the first disabled stage",
         {{{D3DTOP_DISABLE, kCur, kTex, D3DTOP_DISABLE, kCur, kTex}, Bound::kNone},
          {{D3DTOP_ADD, kCur, D3DTA_TFACTOR, D3DTOP_ADD, kCur, D3DTA_TFACTOR}, Bound::kOther}}},
    };
    // The reference is drawn again for each output, because SetOutput changes the reference as
    // well. ResetStages undoes the last case of the previous output.
    for (Output output : {Output::kWrite, Output::kAlphaBlend, Output::kAlphaTest}) {
        SetOutput(output);
        ResetStages();
        const std::vector<uint32_t> reference = DrawScene();
        for (const Case& c : cases) {
            SetLaterStages(c.stages);
            const std::vector<uint32_t> pixels = DrawScene();
            // The whole vectors are compared; the message names the case, the output and the first
            // pixel that differs.
            EXPECT_TRUE(pixels == reference)
                << c.name << ", output " << int(output) << ": first difference at "
                << FirstDifference(pixels, reference);
        }
    }
}

// a, r, g, b of a word through `rgb` and `alpha`.
uint32_t PerChannel(uint32_t argb, const std::function<int(int)>& alpha,
                    const std::function<int(int)>& rgb) {
    // Alpha comes from the top byte and `rgb` is applied to each of the three lower bytes.
    // Example: 0x80FF0000 with alpha kept and rgb as 255 - x gives 0x8000FFFF.
    uint32_t out = uint32_t(alpha(int(argb >> 24))) << 24;
    for (int shift = 0; shift < 24; shift += 8)
        out |= uint32_t(rgb(int((argb >> shift) & 0xFF))) << shift;
    return out;
}

// Rounded product of two 0..255 channels scaled back to 0..255. Example: Mul(255, 255) = 65152 /
// 255 = 255, and Mul(128, 128) = 16511 / 255 = 64.
int Mul(int a, int b) {
    return (a * b + 127) / 255;
}

// The expectations treat an unbound texture as opaque white: complementing it gives 0, adding it
// gives 255, and selecting it gives 255.
TEST_F(StageSkipTest, StagesThatChangeTheColourAreApplied) {
    // Written without blending into an A8R8G8B8 target, each pixel is the
    // colour the stages give, so the second stage's effect is a function of
    // the first stage's result. The pixels drawn are those that do not
    // follow the background.
    constexpr DWORD kCur = D3DTA_CURRENT, kTex = D3DTA_TEXTURE, kNot = D3DTA_COMPLEMENT;
    // Identity, for channels that a case's stage leaves alone.
    auto keep = [](int x) { return x; };
    // Multiplies all four channels, alpha included, by the matching byte of kFactor, as MODULATE
    // with the factor or the tint texel does in both colour and alpha. Example: a 0xFF alpha times
    // 0x80 gives Mul(255, 128) = 32767 / 255 = 128.
    auto byFactor = [](uint32_t p) {
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= uint32_t(Mul(int((p >> shift) & 0xFF), int((kFactor >> shift) & 0xFF))) << shift;
        return out;
    };
    // `expect` maps a covered reference pixel to the pixel that the added stage should produce
    // from it.
    struct Case {
        const char* name;
        StageCase stage;
        std::function<uint32_t(uint32_t)> expect;
    } cases[] = {
        {"texture bound", {kLeftover, Bound::kTint}, byFactor},
        {"texture factor",
         {{D3DTOP_MODULATE, kCur, D3DTA_TFACTOR, D3DTOP_MODULATE, D3DTA_TFACTOR, kCur},
          Bound::kNone},
         byFactor},
        {"complemented current",
         {{D3DTOP_MODULATE, kCur | kNot, kTex, D3DTOP_DISABLE, kCur, kTex}, Bound::kNone},
         [&](uint32_t p) { return PerChannel(p, keep, [](int x) { return 255 - x; }); }},
        {"complemented missing texture",
         {{D3DTOP_MODULATE, kCur, kTex | kNot, D3DTOP_SELECTARG1, kCur, kTex}, Bound::kNone},
         [&](uint32_t p) { return PerChannel(p, keep, [](int) { return 0; }); }},
        {"complemented current alpha",
         {{D3DTOP_SELECTARG1, kCur, kTex, D3DTOP_SELECTARG1, kCur | kNot, kTex}, Bound::kNone},
         [&](uint32_t p) {
             // Only alpha is complemented; the colour is selected unchanged.
             return PerChannel(
                 p, [](int a) { return 255 - a; }, keep);
         }},
        {"alpha replicated into the colour",
         {{D3DTOP_SELECTARG1, kCur | D3DTA_ALPHAREPLICATE, kTex, D3DTOP_DISABLE, kCur, kTex},
          Bound::kNone},
         [](uint32_t p) { return (p & 0xFF000000u) | (p >> 24) * 0x010101u; }},
        {"twice white",
         {{D3DTOP_MODULATE2X, kCur, kTex, D3DTOP_MODULATE2X, kCur, kTex}, Bound::kNone},
         [](uint32_t p) {
             // MODULATE2X with the white missing texture doubles each channel and clamps it.
             // Example: 0x40 becomes 0x80, and 0x90 becomes 0xFF.
             auto twice = [](int x) { return std::min(255, 2 * x); };
             return PerChannel(p, twice, twice);
         }},
        {"plus white",
         {{D3DTOP_ADD, kCur, kTex, D3DTOP_DISABLE, kCur, kTex}, Bound::kNone},
         [&](uint32_t p) { return PerChannel(p, keep, [](int) { return 255; }); }},
        {"alpha only",
         {{D3DTOP_SELECTARG1, kCur, kTex, D3DTOP_ADD, kTex, kCur}, Bound::kNone},
         [&](uint32_t p) {
             // ADD of the white texture's alpha to any current alpha saturates at 255, while the
             // colour is selected unchanged.
             return PerChannel(
                 p, [](int) { return 255; }, keep);
         }},
        {"select the first argument when it is the texture",
         {{D3DTOP_SELECTARG1, kTex, kCur, D3DTOP_SELECTARG2, kTex, kCur}, Bound::kNone},
         [&](uint32_t p) { return PerChannel(p, keep, [](int) { return 255; }); }},
    };
    // Only writes, with no blend and no alpha test, are used, so each covered pixel is exactly the
    // colour the stages produce.
    SetOutput(Output::kWrite);
    ResetStages();
    const std::vector<uint32_t> reference = DrawScene();
    // A pixel that matches under both clear colours is one the draws cover. All other pixels show
    // the background, which the stages cannot change.
    const std::vector<uint32_t> otherBackground = DrawScene(~kBackground);
    for (const Case& c : cases) {
        SetLaterStages({c.stage});
        const std::vector<uint32_t> pixels = DrawScene();
        std::vector<uint32_t> expected = reference;
        for (size_t i = 0; i < expected.size(); ++i)
            if (reference[i] == otherBackground[i]) expected[i] = c.expect(reference[i]);
        EXPECT_TRUE(pixels == expected)
            << c.name << ": first difference at " << FirstDifference(pixels, expected);
        // Guards against a case whose expected change happens to give back the reference, which
        // would make the first check prove nothing.
        EXPECT_FALSE(pixels == reference) << c.name << " changed nothing";
    }
}

// A real stage that follows a no-op stage must use its own texture and sampler, not those of the
// slot in front of it.
TEST_F(StageSkipTest, StagesAfterANoOpKeepTheirOwnTextureAndSampler) {
    SetOutput(Output::kAlphaBlend);
    // Stage 1 holds the other texture, point-sampled and clamped.
    SetLaterStages({{kLeftover, Bound::kOther}});
    // This has to come after SetLaterStages, because its ResetStages puts every later sampler back
    // to point and wrap.
    SetSampler(1, D3DTEXF_POINT, D3DTADDRESS_CLAMP);
    const std::vector<uint32_t> reference = DrawScene();
    // The same stage at 2 behind a no-op stage 1 sampling differently.
    SetLaterStages({{kLeftover, Bound::kNone}, {kLeftover, Bound::kOther}});
    // Stage 1 does nothing, so its different filtering must not show in the pixels.
    SetSampler(1, D3DTEXF_LINEAR, D3DTADDRESS_WRAP);
    SetSampler(2, D3DTEXF_POINT, D3DTADDRESS_CLAMP);
    const std::vector<uint32_t> pixels = DrawScene();
    EXPECT_TRUE(pixels == reference) << FirstDifference(pixels, reference);
}

// At stage 0 the current colour is the diffuse colour, so a stage 0 that only selects it must pass
// the vertex colour on unchanged to the textured stage 1.
TEST_F(StageSkipTest, ANoOpFirstStageHandsTheDiffuseColourOn) {
    for (Output output : {Output::kWrite, Output::kAlphaBlend}) {
        SetOutput(output);
        ResetStages();
        const std::vector<uint32_t> reference = DrawScene();
        // Stage 0 selects the current (diffuse) colour, sampling nothing and
        // filtering differently; stage 1 does what stage 0 did.
        SetStage(0,
                 {D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_TEXTURE, D3DTOP_SELECTARG1, D3DTA_CURRENT,
                  D3DTA_TEXTURE},
                 Bound::kNone);
        // Stage 0 binds nothing and samples differently, so any leak from it would change the
        // pixels.
        SetSampler(0, D3DTEXF_POINT, D3DTADDRESS_CLAMP);
        SetStage(1, kTextured, Bound::kPattern);
        SetSampler(1, D3DTEXF_LINEAR, D3DTADDRESS_WRAP);
        const std::vector<uint32_t> pixels = DrawScene();
        EXPECT_TRUE(pixels == reference)
            << "output " << int(output) << ": " << FirstDifference(pixels, reference);
    }
}

// At stage 1, D3DTA_DIFFUSE must still be the vertex colour and not stage 0's textured result.
TEST_F(StageSkipTest, DiffuseAtALaterStageIsNotTheCurrentColour) {
    SetOutput(Output::kWrite);
    // Only the diffuse colour.
    ResetStages();
    SetStage(0,
             {D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_TEXTURE, D3DTOP_SELECTARG1, D3DTA_DIFFUSE,
              D3DTA_TEXTURE},
             Bound::kNone);
    // The scene with only the vertex colour, used as the expected pixels.
    const std::vector<uint32_t> diffuse = DrawScene();
    // The textured stage 0, then a stage selecting the diffuse colour.
    SetLaterStages({{{D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG2,
                      D3DTA_TEXTURE, D3DTA_DIFFUSE},
                     Bound::kNone}});
    // Stage 1 selects the diffuse colour for colour and alpha, so stage 0's texturing must vanish
    // from the pixels.
    const std::vector<uint32_t> pixels = DrawScene();
    EXPECT_TRUE(pixels == diffuse) << FirstDifference(pixels, diffuse);
    ResetStages();
    // The textured scene must differ from the diffuse one; otherwise the earlier check would pass
    // whether or not the rule holds.
    EXPECT_FALSE(DrawScene() == diffuse);
}

}  // namespace
}  // namespace D3D9Test
