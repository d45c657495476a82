/*
 * Checks the software device's fixed-function pixel path: texture stage operations, blend factors,
 * multi-stage cascades and alpha testing, each on both X8R8G8B8 and A8R8G8B8 render targets. The
 * fixture binds a 1 by 1 texture holding kTexel to stage 0, and Draw clears to a destination
 * colour, draws a full-target quad with a diffuse colour and returns one pixel. Expected values
 * are computed per channel in 8-bit fixed point; on an X8R8G8B8 target the stored alpha reads back
 * as 0xFF and destination alpha reads as 0xFF too.
 */
#include "DeviceFixture.h"

namespace D3D9Test {
namespace {

// Diffuse and texel of every case: the stage reads ARG1 = CURRENT (the
// diffuse colour) and ARG2 = TEXTURE, as the renderer sets them.
constexpr uint32_t kDiffuse = 0xFFFF8000;
constexpr uint32_t kTexel = 0x8080FF40;

// The parameter is the render target's format.
class StageBlendTest : public DeviceFixture, public ::testing::WithParamInterface<D3DFORMAT> {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        MakeDevice(4, 4, GetParam());
        texture_ = MakeTexture(1, 1, {kTexel});
        device_->SetTexture(0, texture_);
    }
    void TearDown() override {
        device_->SetTexture(0, nullptr);
        // Unbinds before releasing so stage 0 no longer holds the texture.
        texture_->Release();
        DeviceFixture::TearDown();
    }

    uint32_t Draw(uint32_t dest, uint32_t diffuse) {
        ClearTo(dest);
        EXPECT_EQ(DrawQuad(0, 0, 4, 4, diffuse), D3D_OK);
        return Pixel(1, 1);
    }

    // True only for the A8R8G8B8 target.
    bool Alpha() const { return GetParam() == D3DFMT_A8R8G8B8; }

    IDirect3DTexture9* texture_ = nullptr;
};

TEST_P(StageBlendTest, StageOperations) {
    struct Case {
        DWORD colorOp, alphaOp;
        uint32_t argb;  // X8R8G8B8 targets store alpha 0xFF
    } cases[] = {
        {D3DTOP_MODULATE, D3DTOP_MODULATE, 0x80808000},
        {D3DTOP_ADD, D3DTOP_ADD, 0xFFFFFF40},
        {D3DTOP_SUBTRACT, D3DTOP_SUBTRACT, 0x7F7F0000},
        {D3DTOP_SELECTARG1, D3DTOP_SELECTARG1, 0xFFFF8000},
        {D3DTOP_SELECTARG2, D3DTOP_SELECTARG2, 0x8080FF40},
        {D3DTOP_SELECTARG2, D3DTOP_SELECTARG1, 0xFF80FF40},
        {D3DTOP_MODULATE, D3DTOP_SELECTARG2, 0x80808000},
    };
    for (const Case& c : cases) {
        device_->SetTextureStageState(0, D3DTSS_COLOROP, c.colorOp);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, c.alphaOp);
        uint32_t expected = Alpha() ? c.argb : c.argb | 0xFF000000u;
        EXPECT_EQ(Draw(0, kDiffuse), expected) << c.colorOp << "/" << c.alphaOp;
    }
}

// Without a bound texture the stage reads 0xFFFFFFFF, so MODULATE leaves the diffuse as it is and
// SELECTARG2 yields pure white.
TEST_P(StageBlendTest, MissingTextureReadsOpaqueWhite) {
    device_->SetTexture(0, nullptr);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    EXPECT_EQ(Draw(0, 0x80FF8000), Alpha() ? 0x80FF8000u : 0xFFFF8000u);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    EXPECT_EQ(Draw(0, 0x80FF8000), 0xFFFFFFFFu);
}

TEST_P(StageBlendTest, BlendFactors) {
    // Source 0x80FF8000 (from the diffuse colour) over destination
    // 0x400080FF; an X8R8G8B8 target reads its alpha as 0xFF.
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetRenderState(D3DRS_BLENDFACTOR, 0x4080FF00);
    struct Case {
        DWORD source, dest;
        uint32_t withAlpha, withoutAlpha;
    } cases[] = {
        {D3DBLEND_ZERO, D3DBLEND_ONE, 0x400080FF, 0xFF0080FF},
        {D3DBLEND_ONE, D3DBLEND_ZERO, 0x80FF8000, 0xFFFF8000},
        {D3DBLEND_ONE, D3DBLEND_ONE, 0xC0FFFFFF, 0xFFFFFFFF},
        {D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0x6080807F, 0xFF80807F},
        {D3DBLEND_SRCCOLOR, D3DBLEND_ZERO, 0x40FF4000, 0xFFFF4000},
        {D3DBLEND_INVSRCCOLOR, D3DBLEND_ZERO, 0x40004000, 0xFF004000},
        {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, 0x20004000, 0xFF004000},
        {D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR, 0x200040FF, 0xFF0040FF},
        {D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA, 0x504080BF, 0xFFFF8000},
        {D3DBLEND_INVDESTALPHA, D3DBLEND_DESTALPHA, 0x70BF8040, 0xFF0080FF},
        {D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, 0x20004000, 0xFF004000},
        {D3DBLEND_INVDESTCOLOR, D3DBLEND_ZERO, 0x60FF4000, 0xFFFF4000},
        {D3DBLEND_BLENDFACTOR, D3DBLEND_INVBLENDFACTOR, 0x508080FF, 0xFF8080FF},
    };
    // Blending is switched on once; each case changes only the two factors.
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    for (const Case& c : cases) {
        device_->SetRenderState(D3DRS_SRCBLEND, c.source);
        device_->SetRenderState(D3DRS_DESTBLEND, c.dest);
        EXPECT_EQ(Draw(0x400080FF, 0x80FF8000), Alpha() ? c.withAlpha : c.withoutAlpha)
            << c.source << "/" << c.dest;
    }
    // Blending off writes the source whatever the factors say.
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    EXPECT_EQ(Draw(0x400080FF, 0x80FF8000), Alpha() ? 0x80FF8000u : 0xFFFF8000u);
}

TEST_P(StageBlendTest, ModulatedTextureBlendedOver) {
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Modulating gives source 0x80808000, and alpha 0x80 over 0x400080FF blends it to 0x6040807F.
    EXPECT_EQ(Draw(0x400080FF, kDiffuse), Alpha() ? 0x6040807Fu : 0xFF40807Fu);
}

// Stage 1 multiplies the output of stage 0 by its own grey texel, taking coordinates from set 0.
TEST_P(StageBlendTest, SecondStageCombinesItsTexture) {
    IDirect3DTexture9* second = MakeTexture(1, 1, {0xFF808080});
    IDirect3DTexture9* white = MakeTexture(1, 1, {0xFFFFFFFF});
    // White on stage 0 keeps the diffuse 0xFFFF8000 as the current colour entering stage 1.
    device_->SetTexture(0, white);
    device_->SetTexture(1, second);
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    device_->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    device_->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    // Diffuse times grey 0x80: red 0xFF to 0x80, green 0x80 to 0x40, blue 0; alpha comes from
    // stage 0 as 0xFF.
    EXPECT_EQ(Draw(0, kDiffuse), 0xFF804000u);
    // Disabling stage 1 ends the cascade there.
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    EXPECT_EQ(Draw(0, kDiffuse), kDiffuse);
    // Restores the fixture's texture on stage 0, since TearDown unbinds and releases only
    // texture_.
    device_->SetTexture(0, texture_);
    device_->SetTexture(1, nullptr);
    second->Release();
    white->Release();
}

// Draws alpha 0x80 against reference 0x80, so only the comparisons that accept equal values may
// change the black pixel.
TEST_P(StageBlendTest, AlphaTestDiscardsFailingPixels) {
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device_->SetRenderState(D3DRS_ALPHAREF, 0x80);
    struct Case {
        DWORD func;
        bool passes;  // for alpha 0x80 against reference 0x80
    } cases[] = {{D3DCMP_NEVER, false},       {D3DCMP_LESS, false},    {D3DCMP_EQUAL, true},
                 {D3DCMP_LESSEQUAL, true},    {D3DCMP_GREATER, false}, {D3DCMP_NOTEQUAL, false},
                 {D3DCMP_GREATEREQUAL, true}, {D3DCMP_ALWAYS, true}};
    for (const Case& c : cases) {
        device_->SetRenderState(D3DRS_ALPHAFUNC, c.func);
        uint32_t got = Draw(0xFF000000, 0x80FFFFFF);
        // A passing pixel overwrites the black with white, so any change from black means the test
        // passed.
        EXPECT_EQ(got != 0xFF000000u, c.passes) << c.func;
    }
}

// The name generator gives each instance the format's name instead of an index.
INSTANTIATE_TEST_SUITE_P(Targets, StageBlendTest,
                         ::testing::Values(D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8),
                         [](const ::testing::TestParamInfo<D3DFORMAT>& info) {
                             return info.param == D3DFMT_A8R8G8B8 ? std::string("A8R8G8B8")
                                                                  : std::string("X8R8G8B8");
                         });

}  // namespace
}  // namespace D3D9Test
