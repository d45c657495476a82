// An untextured draw of one colour fills or blends its rows with that colour
// alone; its pixels must be those of the same draw taking the colour from a
// white texel (texel times diffuse gives the diffuse colour exactly).
#include "DeviceFixture.h"

namespace D3D9Test {
namespace {

// Each test runs once for each back-buffer format listed below, and SetUp builds the device at
// that format.
class FlatSpanTest : public DeviceFixture, public ::testing::WithParamInterface<D3DFORMAT> {
protected:
    static constexpr UINT kSize = 24;

    void SetUp() override {
        DeviceFixture::SetUp();
        MakeDevice(kSize, kSize, GetParam());
        // A single white texel: modulating any diffuse by it gives that diffuse back, which is the
        // reference the untextured draw must match.
        white_ = MakeTexture(1, 1, {0xFFFFFFFF});
    }
    void TearDown() override {
        // The texture is unbound before its release, and the base TearDown then releases the
        // device.
        device_->SetTexture(0, nullptr);
        white_->Release();
        DeviceFixture::TearDown();
    }

    // A triangle over a background of varied pixels, coloured untextured or
    // through the white texel.
    std::vector<uint32_t> Draw(uint32_t diffuse, bool textured) {
        ClearTo(0x00000000);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device_->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
        device_->SetTexture(0, nullptr);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        // A grid of 6 x 4 quads, four across and six down, drawn unblended with no texture. Each
        // cell takes its quad's diffuse colour and alpha, which become the destination the
        // triangle later blends over.
        const uint32_t stripes[] = {0x00000000, 0xFFFFFFFF, 0x80406020, 0x3FC01080};
        for (UINT row = 0; row < kSize; row += 4)
            for (UINT column = 0; column < kSize; column += 6)
                EXPECT_EQ(DrawQuad(float(column), float(row), 6, 4, stripes[(row + column) % 4]),
                          D3D_OK);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, blend_);
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device_->SetRenderState(D3DRS_ALPHATESTENABLE, alphaTest_);
        device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        device_->SetRenderState(D3DRS_ALPHAREF, 0x60);
        device_->SetTexture(0, textured ? white_ : nullptr);
        // This is the only difference between the two runs: MODULATE with the white texel, against
        // SELECTARG1 of the diffuse alone.
        const DWORD op = textured ? D3DTOP_MODULATE : D3DTOP_SELECTARG1;
        device_->SetTextureStageState(0, D3DTSS_COLOROP, op);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, op);
        // The vertices are not shifted by BuildQuad and lie at fractional positions, so the edges
        // cross pixels partway. The texture coordinates matter only in the textured run, where
        // every one samples the single texel.
        QuadVertex triangle[3] = {{1.5f, 0.25f, 0, diffuse, 0, 0, 0},
                                  {23.0f, 9.5f, 0, diffuse, 1, 0, 0},
                                  {4.0f, 22.75f, 0, diffuse, 0, 1, 0}};
        device_->BeginScene();
        EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(QuadVertex)),
                  D3D_OK);
        device_->EndScene();
        SoftD3D::PixelView view = SoftD3D::BackBuffer(device_);
        std::vector<uint32_t> pixels;
        for (UINT y = 0; y < view.height; ++y)
            for (UINT x = 0; x < view.width; ++x) pixels.push_back(view.At(x, y));
        return pixels;
    }

    IDirect3DTexture9* white_ = nullptr;
    // Draw applies these only to the triangle; the background is always drawn with both off.
    BOOL blend_ = FALSE;
    BOOL alphaTest_ = FALSE;
};

TEST_P(FlatSpanTest, UntexturedColourDrawsAsAWhiteTexelModulated) {
    struct Case {
        uint32_t diffuse;
        // Alphas 0x00, 0x01 and 0xFE probe the ends of the blend range. With GREATER against the
        // reference 0x60, alpha 0x80 passes and 0x50 fails, leaving those pixels as the
        // background.
        BOOL blend, alphaTest;
    } cases[] = {
        {0xFF3080C0, FALSE, FALSE}, {0x803080C0, FALSE, FALSE}, {0xFF3080C0, TRUE, FALSE},
        {0x803080C0, TRUE, FALSE},  {0x00FFFFFF, TRUE, FALSE},  {0x01102030, TRUE, FALSE},
        {0xFE000000, TRUE, FALSE},  {0x803080C0, TRUE, TRUE},   {0x503080C0, TRUE, TRUE},
        {0x503080C0, FALSE, TRUE},  {0xFFFFFFFF, TRUE, TRUE},
    };
    for (const Case& c : cases) {
        blend_ = c.blend;
        alphaTest_ = c.alphaTest;
        const std::vector<uint32_t> textured = Draw(c.diffuse, true);
        EXPECT_EQ(Draw(c.diffuse, false), textured)
            << std::hex << c.diffuse << " blend " << c.blend << " alpha test " << c.alphaTest;
    }
}

// The name generator gives each instance a readable format suffix instead of an index.
INSTANTIATE_TEST_SUITE_P(Targets, FlatSpanTest, ::testing::Values(D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8),
                         [](const ::testing::TestParamInfo<D3DFORMAT>& info) {
                             return info.param == D3DFMT_A8R8G8B8 ? std::string("A8R8G8B8")
                                                                  : std::string("X8R8G8B8");
                         });

}  // namespace
}  // namespace D3D9Test
