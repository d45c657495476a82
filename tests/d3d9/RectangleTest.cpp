// A quad's two triangles in one draw may be filled as one rectangle; the
// bytes must be those of the same triangles drawn one draw each.
#include "DeviceFixture.h"

namespace D3D9Test {
namespace {

using RectangleTest = DeviceFixture;

// An odd-sized target, so that the projection is not exact in floats.
constexpr UINT kWidth = 37, kHeight = 29;

std::vector<uint32_t> BackBufferBytes(IDirect3DDevice9* device) {
    SoftD3D::PixelView view = SoftD3D::BackBuffer(device);
    std::vector<uint32_t> bytes;
    for (UINT y = 0; y < view.height; ++y)
        for (UINT x = 0; x < view.width; ++x) bytes.push_back(view.At(x, y));
    return bytes;
}

TEST_F(RectangleTest, OneDrawGivesTheBytesOfTwoTriangleDraws) {
    MakeDevice(kWidth, kHeight);
    // 8 x 4 texels of varied alpha (0 and 255 among them) and colour.
    std::vector<uint32_t> texels(32);
    for (size_t i = 0; i < texels.size(); ++i) {
        const uint32_t alpha = i % 5 == 0 ? 0u : i % 3 == 0 ? 255u : uint32_t(i * 37 % 256);
        texels[i] = alpha << 24 | uint32_t(i * 0x0B1D3F + 0x204060) % 0x1000000;
    }
    IDirect3DTexture9* texture = MakeTexture(8, 4, texels);
    device_->SetTexture(0, texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);

    struct Case {
        float x, y, w, h;  // on the target, before the renderer's half-pixel shift
        float u0, v0;      // the texture's part: from (u0, v0), w x h texels
        float scale;       // texels per pixel
        uint32_t color;
    } cases[] = {
        {3, 2, 8, 4, 0, 0, 1, 0xFFFFFFFF},          // whole texture, 1:1
        {3.25f, 2.75f, 8, 4, 0, 0, 1, 0xFFFFFFFF},  // between pixel centres
        {3.5f, 2.5f, 8, 4, 0, 0, 1, 0xFFFFFFFF},    // edges through pixel centres
        {3 + 1.0f / 512, 2 - 1.0f / 512, 8, 4, 0, 0, 1, 0xFFFFFFFF},
        {-3, -1, 8, 4, 0, 0, 1, 0xFFFFFFFF},  // cut by the target's edges
        {33, 27, 8, 4, 0, 0, 1, 0xFFFFFFFF},
        {5, 6, 4, 2, 0.25f, 0.5f, 1, 0x80FF8040},              // part of the texture, modulated
        {5, 6, 4, 2, 0.25f + 1.0f / 16, 0.5f, 1, 0xFFFFFFFF},  // half a texel in
        {5, 6, 4, 2, 0.25f + 1.0f / 4096, 0.5f, 1, 0xFFFFFFFF},
        {2, 3, 16, 8, 0, 0, 0.5f, 0xFFFFFFFF},  // magnified
        {2, 3, 4, 2, 0, 0, 2, 0xFFFFFFFF},      // minified
        {6, 5, 12, 4, 0, 0, 1, 0xFFFFFFFF},     // past the texture's right side
    };
    for (const Case& c : cases)
        for (DWORD filter : {D3DTEXF_POINT, D3DTEXF_LINEAR})
            for (DWORD address : {D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP})
                for (BOOL blend : {FALSE, TRUE}) {
                    device_->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
                    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
                    device_->SetSamplerState(0, D3DSAMP_ADDRESSU, address);
                    device_->SetSamplerState(0, D3DSAMP_ADDRESSV, address);
                    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
                    QuadVertex quad[6];
                    const float u1 = c.u0 + c.w * c.scale / 8, v1 = c.v0 + c.h * c.scale / 4;
                    BuildQuad(quad, c.x, c.y, c.w, c.h, c.color, c.u0, c.v0, u1, v1);

                    ClearTo(0xFF336699);
                    device_->BeginScene();
                    ASSERT_EQ(
                        device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(QuadVertex)),
                        D3D_OK);
                    device_->EndScene();
                    const std::vector<uint32_t> oneDraw = BackBufferBytes(device_);

                    ClearTo(0xFF336699);
                    device_->BeginScene();
                    for (int t = 0; t < 2; ++t)
                        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, quad + 3 * t,
                                                           sizeof(QuadVertex)),
                                  D3D_OK);
                    device_->EndScene();
                    ASSERT_EQ(oneDraw, BackBufferBytes(device_))
                        << "quad at " << c.x << "," << c.y << " size " << c.w << "x" << c.h
                        << " from " << c.u0 << "," << c.v0 << " filter " << filter << " address "
                        << address << " blend " << blend;
                }
    device_->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(RectangleTest, PairsThatAreNoRectangleDrawAsTriangles) {
    MakeDevice(kWidth, kHeight);
    IDirect3DTexture9* texture =
        MakeTexture(2, 2, {0x800000FF, 0x8000FF00, 0x80FF0000, 0x80FFFFFF});
    device_->SetTexture(0, texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    QuadVertex q[6];
    BuildQuad(q, 4, 4, 2, 2, 0xFFFFFFFF);  // corners 0 1 3 and 1 2 3
    QuadVertex recoloured[6] = {q[0], q[1], q[2], q[3], q[4], q[5]};
    for (int k = 3; k < 6; ++k) recoloured[k].color = 0xFF8080FF;
    QuadVertex twisted[6] = {q[0], q[1], q[2], q[3], q[4], q[5]};
    twisted[4].v = 0.5f;  // the bottom right corner's v differs from its row's
    struct Case {
        const char* name;
        QuadVertex v[6];
    } cases[] = {
        {"the same triangle twice", {q[0], q[1], q[2], q[0], q[1], q[2]}},
        {"halves that overlap", {q[0], q[1], q[2], q[0], q[1], q[4]}},
        {"halves of two colours", {}},
        {"texture not following the axes", {}},
    };
    std::memcpy(cases[2].v, recoloured, sizeof recoloured);
    std::memcpy(cases[3].v, twisted, sizeof twisted);
    for (const Case& c : cases) {
        ClearTo(0xFF336699);
        device_->BeginScene();
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, c.v, sizeof(QuadVertex)), D3D_OK);
        device_->EndScene();
        const std::vector<uint32_t> oneDraw = BackBufferBytes(device_);
        ClearTo(0xFF336699);
        device_->BeginScene();
        for (int t = 0; t < 2; ++t)
            ASSERT_EQ(
                device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, c.v + 3 * t, sizeof(QuadVertex)),
                D3D_OK);
        device_->EndScene();
        EXPECT_EQ(oneDraw, BackBufferBytes(device_)) << c.name;
    }
    device_->SetTexture(0, nullptr);
    texture->Release();
}

}  // namespace
}  // namespace D3D9Test
