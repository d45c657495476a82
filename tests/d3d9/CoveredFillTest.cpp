// A clear whose every pixel the next draw overwrites, whatever the pixel
// held, is left out. The picture must be the one of the clear done first.
#include <functional>
#include <string>
#include <vector>

#include "DeviceFixture.h"

namespace D3D9Test {
namespace {

constexpr UINT kWidth = 16, kHeight = 8;
constexpr D3DCOLOR kJunk = 0xFF13579B, kClear = 0xFF2468AC;

// The picture of the target's size in the top-left quarter of a texture
// twice as wide and high, as an image sits in a power-of-two texture: varied
// colours, alpha 255 but at the `translucent`-th pixel of the picture; the
// rest of the texture is transparent.
constexpr UINT kTextureWidth = 2 * kWidth, kTextureHeight = 2 * kHeight;
std::vector<uint32_t> Picture(int translucent = -1) {
    std::vector<uint32_t> texels(kTextureWidth * kTextureHeight, 0u);
    for (UINT y = 0; y < kHeight; ++y)
        for (UINT x = 0; x < kWidth; ++x)
            texels[y * kTextureWidth + x] =
                0xFF000000u | uint32_t((y * kWidth + x) * 0x0A1B2C + 0x102030) % 0x1000000;
    if (translucent >= 0)
        texels[UINT(translucent) / kWidth * kTextureWidth + UINT(translucent) % kWidth] =
            0x80FFFFFFu;
    return texels;
}

class CoveredFillTest : public DeviceFixture {
protected:
    // Junk in the render target, then the clear and `draw` in one scene; the
    // target's pixels.
    std::vector<uint32_t> ClearThenDraw(const std::function<void()>& draw, bool oneScene) {
        device_->BeginScene();
        ClearTo(kJunk);
        device_->EndScene();
        device_->BeginScene();
        ClearTo(kClear);
        if (!oneScene) {
            // A scene of its own: the clear is certainly done.
            device_->EndScene();
            device_->BeginScene();
        }
        draw();
        device_->EndScene();
        IDirect3DSurface9* target = nullptr;
        EXPECT_EQ(device_->GetRenderTarget(0, &target), D3D_OK);
        SoftD3D::PixelView view = SoftD3D::SurfacePixels(target);
        target->Release();
        std::vector<uint32_t> bytes;
        for (UINT y = 0; y < view.height; ++y)
            for (UINT x = 0; x < view.width; ++x) bytes.push_back(view.At(x, y));
        return bytes;
    }

    // The texture, clamped and modulated, blended by its alpha.
    void DrawBlended(IDirect3DTexture9* texture) {
        device_->SetTexture(0, texture);
        device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }

    void ReleaseDevice() {
        device_->Release();
        device_ = nullptr;
        d3d_->Release();
        d3d_ = nullptr;
    }

    // The renderer's quad, shifted by half a pixel.
    void Quad(float x, float y, float w, float h, uint32_t color) {
        QuadVertex v[6];
        BuildQuad(v, x, y, w, h, color, 0, 0, 0.5f, 0.5f);
        device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(QuadVertex));
    }
};

TEST_F(CoveredFillTest, AClearIsLeftOutOnlyWhereTheDrawOverwritesAllOfIt) {
    struct Case {
        const char* name;
        D3DFORMAT format;
        int translucent;            // a texel of alpha 128, or -1
        std::function<void()> set;  // states before the clear and the draw
        std::function<void()> draw;
        bool leftOut;
    };
    auto full = [this] { Quad(0, 0, kWidth, kHeight, 0xFFFFFFFF); };
    auto none = [] {};
    const Case cases[] = {
        {"an opaque picture over the whole target", D3DFMT_A8R8G8B8, -1, none, full, true},
        {"the same with one translucent texel", D3DFMT_A8R8G8B8, 37, none, full, false},
        {"the same with the last texel translucent", D3DFMT_A8R8G8B8, kWidth * kHeight - 1, none,
         full, false},
        // Not drawn texel for pixel, the texels read are not told one by
        // one: the whole texture counts, transparent rest and all.
        {"an opaque picture magnified", D3DFMT_A8R8G8B8, -1, none,
         [this] {
             QuadVertex v[6];
             BuildQuad(v, 0, 0, kWidth, kHeight, 0xFFFFFFFF, 0, 0, 0.25f, 0.25f);
             device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(QuadVertex));
         },
         false},
        {"a picture without alpha", D3DFMT_X8R8G8B8, 37, none, full, true},
        {"a translucent picture, not blended", D3DFMT_A8R8G8B8, 37,
         [this] { device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE); }, full, true},
        {"a picture modulated by translucent white", D3DFMT_A8R8G8B8, -1, none,
         [this] { Quad(0, 0, kWidth, kHeight, 0xFEFFFFFF); }, false},
        {"an alpha-tested picture, not blended", D3DFMT_A8R8G8B8, 37,
         [this] {
             device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
             device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
             device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
             device_->SetRenderState(D3DRS_ALPHAREF, 0x90);
         },
         full, false},
        {"a picture over part of the target", D3DFMT_A8R8G8B8, -1, none,
         [this] { Quad(2, 1, 8, 4, 0xFFFFFFFF); }, false},
        // Edges through pixel centres: the left and top ones hold those
        // pixels, the right and bottom ones do not.
        {"edges through the centres of the first column and row", D3DFMT_A8R8G8B8, -1, none,
         [this] { Quad(0.5f, 0.5f, kWidth, kHeight, 0xFFFFFFFF); }, true},
        {"the right edge through the centres of the last column", D3DFMT_A8R8G8B8, -1, none,
         [this] { Quad(-0.5f, 0, kWidth, kHeight, 0xFFFFFFFF); }, false},
        {"the bottom edge through the centres of the last row", D3DFMT_A8R8G8B8, -1, none,
         [this] { Quad(0, -0.5f, kWidth, kHeight, 0xFFFFFFFF); }, false},
        {"a picture a quarter pixel right of the first column", D3DFMT_A8R8G8B8, -1, none,
         [this] { Quad(0.75f, 0, kWidth, kHeight, 0xFFFFFFFF); }, false},
        {"a picture a quarter pixel below the first row", D3DFMT_A8R8G8B8, -1, none,
         [this] { Quad(0, 0.75f, kWidth, kHeight, 0xFFFFFFFF); }, false},
        {"a picture through a smaller view port than the clear's", D3DFMT_A8R8G8B8, -1, none,
         [this] {
             const D3DVIEWPORT9 small = {2, 1, 10, 5, 0, 1}, whole = {0, 0, kWidth, kHeight, 0, 1};
             device_->SetViewport(&small);
             // Past the whole target once the view port has scaled it.
             Quad(-4, -4, 28, 20, 0xFFFFFFFF);
             device_->SetViewport(&whole);
         },
         false},
        {"a culled picture", D3DFMT_A8R8G8B8, -1,
         [this] { device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW); }, full, false},
        {"a wire frame", D3DFMT_A8R8G8B8, -1,
         [this] { device_->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME); }, full, false},
        {"a flat opaque rectangle", D3DFMT_A8R8G8B8, -1,
         [this] { device_->SetTexture(0, nullptr); },
         [this] { Quad(0, 0, kWidth, kHeight, 0xFF406080); }, true},
        {"a flat translucent rectangle", D3DFMT_A8R8G8B8, -1,
         [this] { device_->SetTexture(0, nullptr); },
         [this] { Quad(0, 0, kWidth, kHeight, 0x80406080); }, false},
        {"a clear under a larger clear", D3DFMT_A8R8G8B8, -1, none,
         [this] { device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0); }, true},
        {"a clear under a smaller one", D3DFMT_A8R8G8B8, -1, none,
         [this] {
             const D3DRECT part = {1, 1, 15, 7};
             device_->Clear(1, &part, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDevice(kWidth, kHeight);
        IDirect3DTexture9* texture =
            MakeTexture(kTextureWidth, kTextureHeight, Picture(c.translucent), c.format);
        DrawBlended(texture);
        c.set();
        const std::vector<uint32_t> cleared = ClearThenDraw(c.draw, false);
        const int before = SoftD3D::CoveredFills(device_);
        EXPECT_EQ(ClearThenDraw(c.draw, true), cleared);
        EXPECT_EQ(SoftD3D::CoveredFills(device_) - before, c.leftOut ? 1 : 0);
        device_->SetTexture(0, nullptr);
        texture->Release();
        ReleaseDevice();
    }
}

TEST_F(CoveredFillTest, AClearUnderADrawFromItsOwnTargetIsDone) {
    // A picture drawn from the render target it is drawn into, texel for
    // pixel over all of it, reads the clear: the clear must be done first.
    struct Case {
        const char* name;
        BOOL blended;
        uint32_t diffuse;
    };
    const Case cases[] = {
        {"copied onto itself", FALSE, 0xFFFFFFFF},
        {"darkened, blended by its own alpha", TRUE, 0xFF808080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDevice(kWidth, kHeight);
        IDirect3DTexture9* texture = nullptr;
        IDirect3DSurface9* surface = nullptr;
        IDirect3DSurface9* back = nullptr;
        ASSERT_EQ(device_->CreateTexture(kWidth, kHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                         D3DPOOL_DEFAULT, &texture, nullptr),
                  D3D_OK);
        ASSERT_EQ(texture->GetSurfaceLevel(0, &surface), D3D_OK);
        ASSERT_EQ(device_->GetRenderTarget(0, &back), D3D_OK);
        ASSERT_EQ(device_->SetRenderTarget(0, surface), D3D_OK);
        DrawBlended(texture);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, c.blended);
        auto draw = [&] {
            QuadVertex v[6];
            BuildQuad(v, 0, 0, kWidth, kHeight, c.diffuse);
            device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(QuadVertex));
        };
        const std::vector<uint32_t> cleared = ClearThenDraw(draw, false);
        // Copied, the picture is the clear itself.
        if (c.diffuse == 0xFFFFFFFF) {
            EXPECT_EQ(cleared, std::vector<uint32_t>(cleared.size(), kClear));
        }
        const int before = SoftD3D::CoveredFills(device_);
        EXPECT_EQ(ClearThenDraw(draw, true), cleared);
        EXPECT_EQ(SoftD3D::CoveredFills(device_) - before, 0);
        device_->SetTexture(0, nullptr);
        device_->SetRenderTarget(0, back);
        back->Release();
        surface->Release();
        texture->Release();
        ReleaseDevice();
    }
}

TEST_F(CoveredFillTest, APictureMadeOpaqueOrTranslucentIsSeenAsItIsNow) {
    // Opacity follows the texture's content: rewritten translucent after
    // being seen opaque, and back.
    MakeDevice(kWidth, kHeight);
    IDirect3DTexture9* texture = MakeTexture(kTextureWidth, kTextureHeight, Picture());
    DrawBlended(texture);
    auto draw = [&] { Quad(0, 0, kWidth, kHeight, 0xFFFFFFFF); };
    for (int translucent : {-1, 5, -1, 100}) {
        SCOPED_TRACE(translucent);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        const std::vector<uint32_t> texels = Picture(translucent);
        for (UINT y = 0; y < kTextureHeight; ++y)
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch,
                        &texels[y * kTextureWidth], kTextureWidth * 4);
        ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
        const std::vector<uint32_t> cleared = ClearThenDraw(draw, false);
        const int before = SoftD3D::CoveredFills(device_);
        EXPECT_EQ(ClearThenDraw(draw, true), cleared);
        EXPECT_EQ(SoftD3D::CoveredFills(device_) - before, translucent < 0 ? 1 : 0);
    }
    device_->SetTexture(0, nullptr);
    texture->Release();
}

}  // namespace
}  // namespace D3D9Test
