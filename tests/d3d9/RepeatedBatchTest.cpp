// A batch of draws that repeats what its target holds already is not drawn
// again. Whatever happened in between, the pixels must be those of the
// frame drawn afresh.
#include <functional>
#include <string>
#include <vector>

#include "DeviceFixture.h"

namespace D3D9Test {
namespace {

constexpr UINT kWidth = 24, kHeight = 16;
// The scene's texture (8 x 4) and the render target it is drawn into first,
// of which the frame uses the top 16 x 12, as a game drawing its scene into
// a power-of-two texture does.
constexpr UINT kTargetSide = 16, kSceneHeight = 12;

std::vector<uint32_t> Texels(uint32_t seed) {
    std::vector<uint32_t> texels(32);
    for (size_t i = 0; i < texels.size(); ++i) {
        const uint32_t alpha = i % 5 == 0 ? 0u : i % 3 == 0 ? 255u : uint32_t(i * 37 % 256);
        texels[i] = alpha << 24 | uint32_t(i * 0x0B1D3F + seed) % 0x1000000;
    }
    return texels;
}

std::vector<uint32_t> Bytes(const SoftD3D::PixelView& view) {
    std::vector<uint32_t> bytes;
    for (UINT y = 0; y < view.height; ++y)
        for (UINT x = 0; x < view.width; ++x) bytes.push_back(view.At(x, y));
    return bytes;
}

// The renderer's quad: two triangles, shifted by half a pixel.
void Quad(QuadVertex (&out)[6], float x, float y, float w, float h, uint32_t color,
          float v1 = 1) {
    const QuadVertex c[4] = {{x, y, 0, color, 0, 0, 0},
                             {x + w, y, 0, color, 1, 0, 0},
                             {x + w, y + h, 0, color, 1, v1, 0},
                             {x, y + h, 0, color, 0, v1, 0}};
    const int order[6] = {0, 1, 3, 1, 2, 3};
    for (int i = 0; i < 6; ++i) {
        out[i] = c[order[i]];
        out[i].x -= 0.5f;
        out[i].y -= 0.5f;
    }
}

void WriteTexels(IDirect3DTexture9* texture, const std::vector<uint32_t>& texels) {
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < 4; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, &texels[y * 8], 32);
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
}

// A device drawing a menu frame: the scene into a render target, then the
// target onto the back buffer (or the scene straight onto the back buffer).
class Menu {
public:
    Menu(IDirect3D9* d3d, bool throughTarget, uint32_t seed = 0x204060)
        : throughTarget_(throughTarget) {
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = kWidth;
        pp.BackBufferHeight = kHeight;
        pp.BackBufferFormat = D3DFMT_X8R8G8B8;
        pp.SwapEffect = D3DSWAPEFFECT_FLIP;
        pp.Windowed = TRUE;
        pp.EnableAutoDepthStencil = TRUE;
        pp.AutoDepthStencilFormat = D3DFMT_D24S8;
        pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        params_ = pp;
        EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr,
                                    D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params_, &device_),
                  D3D_OK);
        if (!device_) return;
        ReplaceTexture(Texels(seed));
        if (throughTarget_) MakeTarget();
    }
    ~Menu() {
        if (targetSurface_) targetSurface_->Release();
        if (target_) target_->Release();
        if (texture_) texture_->Release();
        if (device_) device_->Release();
    }
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // A new texture in place of the old one, released first so that the new
    // one may take its memory.
    void ReplaceTexture(const std::vector<uint32_t>& texels) {
        if (texture_) texture_->Release();
        texture_ = nullptr;
        ASSERT_EQ(device_->CreateTexture(8, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture_,
                                         nullptr),
                  D3D_OK);
        WriteTexels(texture_, texels);
    }

    // Reset with the same parameters: the default-pool target goes first.
    void Reset() {
        if (targetSurface_) targetSurface_->Release();
        if (target_) target_->Release();
        targetSurface_ = nullptr;
        target_ = nullptr;
        ASSERT_EQ(device_->Reset(&params_), D3D_OK);
        if (throughTarget_) MakeTarget();
    }

    void MakeTarget() {
        ASSERT_EQ(device_->CreateTexture(kTargetSide, kTargetSide, 1, D3DUSAGE_RENDERTARGET,
                                         D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target_, nullptr),
                  D3D_OK);
        ASSERT_EQ(target_->GetSurfaceLevel(0, &targetSurface_), D3D_OK);
    }

    void DrawFrame(uint32_t diffuse = 0xFFFFFFFF) {
        IDirect3DSurface9* back = nullptr;
        IDirect3DSurface9* depth = nullptr;
        ASSERT_EQ(device_->GetRenderTarget(0, &back), D3D_OK);
        ASSERT_EQ(device_->GetDepthStencilSurface(&depth), D3D_OK);
        if (throughTarget_) {
            device_->SetRenderTarget(0, targetSurface_);
            device_->SetDepthStencilSurface(nullptr);
            const D3DVIEWPORT9 scene = {0, 0, kTargetSide, kSceneHeight, 0.0f, 1.0f};
            device_->SetViewport(&scene);
            DrawScene(kTargetSide, kSceneHeight, diffuse);
            device_->SetRenderTarget(0, back);
            device_->SetDepthStencilSurface(depth);
            // The target copied 1:1 onto the back buffer, without blending.
            Prepare(kWidth, kHeight, FALSE);
            device_->SetTexture(0, target_);
            device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
            device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
            QuadVertex v[6];
            Quad(v, 4, 2, kTargetSide, kSceneHeight, 0xFFFFFFFF, float(kSceneHeight) / kTargetSide);
            device_->BeginScene();
            device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
            device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(QuadVertex));
            device_->EndScene();
        } else {
            DrawScene(kWidth, kHeight, diffuse);
        }
        back->Release();
        depth->Release();
        device_->SetTexture(0, nullptr);
    }

    std::vector<uint32_t> Frame() { return Bytes(SoftD3D::BackBuffer(device_)); }
    int Repeats() { return SoftD3D::RepeatedBatches(device_); }
    int Drawn() { return SoftD3D::DrawnBatches(device_); }

    IDirect3DDevice9* device() { return device_; }
    IDirect3DTexture9* texture() { return texture_; }
    IDirect3DTexture9* target() { return target_; }
    IDirect3DSurface9* targetSurface() { return targetSurface_; }
    D3DPRESENT_PARAMETERS& params() { return params_; }

private:
    void Prepare(UINT w, UINT h, BOOL blend) {
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        device_->SetRenderState(D3DRS_ZENABLE, FALSE);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        D3DMATRIX projection = Ortho(float(w), float(h));
        device_->SetTransform(D3DTS_PROJECTION, &projection);
        device_->SetFVF(kQuadFvf);
    }

    // A clear, the texture modulated and blended, and a flat quad.
    void DrawScene(UINT w, UINT h, uint32_t diffuse) {
        Prepare(w, h, TRUE);
        device_->SetTexture(0, texture_);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
        QuadVertex sprite[6], flat[6];
        Quad(sprite, 2, 3, 8, 4, diffuse);
        Quad(flat, 9, 1, 5, 9, 0x8040C020);
        device_->BeginScene();
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF203040, 1.0f, 0);
        device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, sprite, sizeof(QuadVertex));
        device_->SetTexture(0, nullptr);
        device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, flat, sizeof(QuadVertex));
        device_->EndScene();
    }

    bool throughTarget_;
    D3DPRESENT_PARAMETERS params_{};
    IDirect3DDevice9* device_ = nullptr;
    IDirect3DTexture9* texture_ = nullptr;
    IDirect3DTexture9* target_ = nullptr;
    IDirect3DSurface9* targetSurface_ = nullptr;
};

class RepeatedBatchTest : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d_, nullptr);
    }
};

TEST_F(RepeatedBatchTest, AnUnchangedFrameIsDrawnOnceAndReadsBackWhole) {
    for (bool throughTarget : {false, true}) {
        SCOPED_TRACE(throughTarget);
        Menu menu(d3d_, throughTarget);
        menu.DrawFrame();
        const std::vector<uint32_t> first = menu.Frame();
        const int batches = throughTarget ? 2 : 1;
        EXPECT_EQ(menu.Drawn(), batches);
        for (int k = 0; k < 3; ++k) menu.DrawFrame();
        // Every batch of the three frames after the first repeated.
        EXPECT_EQ(menu.Repeats(), 3 * batches);
        EXPECT_EQ(menu.Drawn(), batches);
        EXPECT_EQ(menu.Frame(), first);

        // A screenshot reads the frame; reading changes nothing.
        IDirect3DSurface9* back = nullptr;
        IDirect3DSurface9* copy = nullptr;
        ASSERT_EQ(menu.device()->GetRenderTarget(0, &back), D3D_OK);
        ASSERT_EQ(menu.device()->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_X8R8G8B8,
                                                             D3DPOOL_SYSTEMMEM, &copy, nullptr),
                  D3D_OK);
        ASSERT_EQ(menu.device()->GetRenderTargetData(back, copy), D3D_OK);
        EXPECT_EQ(Bytes(SoftD3D::SurfacePixels(copy)), first);
        menu.DrawFrame();
        EXPECT_EQ(menu.Repeats(), 4 * batches);
        EXPECT_EQ(menu.Drawn(), batches);
        EXPECT_EQ(menu.Frame(), first);
        copy->Release();
        back->Release();
    }
}

TEST_F(RepeatedBatchTest, AFrameRepeatedAfterAChangeShowsTheChange) {
    const std::vector<uint32_t> changed = Texels(0x1A2B3C);
    struct Case {
        const char* name;
        std::function<void(Menu&)> change;
        uint32_t expectedSeed;  // the texture the frame must show
    } cases[] = {
        {"texture rewritten", [&](Menu& m) { WriteTexels(m.texture(), changed); }, 0x1A2B3C},
        {"texture level rewritten",
         [&](Menu& m) {
             IDirect3DSurface9* level = nullptr;
             ASSERT_EQ(m.texture()->GetSurfaceLevel(0, &level), D3D_OK);
             D3DLOCKED_RECT locked;
             ASSERT_EQ(level->LockRect(&locked, nullptr, 0), D3D_OK);
             for (UINT y = 0; y < 4; ++y)
                 std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch,
                             &changed[y * 8], 32);
             level->UnlockRect();
             level->Release();
         },
         0x1A2B3C},
        {"back buffer written through a lock",
         [](Menu& m) {
             IDirect3DSurface9* back = nullptr;
             ASSERT_EQ(m.device()->GetRenderTarget(0, &back), D3D_OK);
             D3DLOCKED_RECT locked;
             ASSERT_EQ(back->LockRect(&locked, nullptr, 0), D3D_OK);
             for (UINT y = 0; y < kHeight; ++y)
                 std::memset(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, 0x5A,
                             kWidth * 4);
             back->UnlockRect();
             back->Release();
         },
         0x204060},
        {"render target drawn into in between",
         [](Menu& m) {
             if (!m.targetSurface()) return;
             IDirect3DSurface9* back = nullptr;
             m.device()->GetRenderTarget(0, &back);
             m.device()->SetRenderTarget(0, m.targetSurface());
             m.device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF00FF, 1.0f, 0);
             m.device()->SetRenderTarget(0, back);
             back->Release();
         },
         0x204060},
        {"texture replaced by another", [&](Menu& m) { m.ReplaceTexture(changed); }, 0x1A2B3C},
        {"device reset", [](Menu& m) { m.Reset(); }, 0x204060},
    };
    for (bool throughTarget : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (throughTarget ? " through a target" : ""));
            Menu menu(d3d_, throughTarget);
            menu.DrawFrame();
            menu.DrawFrame();
            c.change(menu);
            menu.DrawFrame();
            Menu fresh(d3d_, throughTarget, c.expectedSeed);
            fresh.DrawFrame();
            EXPECT_EQ(menu.Frame(), fresh.Frame());
        }
}

TEST_F(RepeatedBatchTest, OnlyBatchesKeepingInsideTheirFirstClearRepeat) {
    // Each frame: a clear (through a view port of that rectangle), then a
    // half-transparent quad through the whole target's view port. Where the
    // quad reaches past the clear it blends over what the last frame left,
    // and the pixel at (x, y) changes from frame to frame.
    struct Case {
        const char* name;
        bool clear;
        D3DVIEWPORT9 cleared;
        float quadY, quadHeight;
        UINT x, y;
        bool repeats;
    } cases[] = {
        {"no clear", false, {}, 0, 16, 5, 5, false},
        {"the quad over the whole target, the left half cleared", true, {0, 0, 12, 16, 0, 1}, 0,
         16, 20, 5, false},
        {"the quad reaching below the cleared rows", true, {0, 0, 24, 8, 0, 1}, 4, 8, 5, 10,
         false},
        {"the quad inside the cleared rows", true, {0, 0, 24, 8, 0, 1}, 1, 4, 5, 3, true},
    };
    d3d_->Release();
    d3d_ = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeDevice(kWidth, kHeight);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device_->BeginScene();
        ClearTo(0xFF000000);
        device_->EndScene();
        const D3DVIEWPORT9 whole = {0, 0, kWidth, kHeight, 0, 1};
        std::vector<uint32_t> seen;
        for (int frame = 0; frame < 3; ++frame) {
            device_->BeginScene();
            if (c.clear) {
                device_->SetViewport(&c.cleared);
                device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
                device_->SetViewport(&whole);
            }
            QuadVertex v[6];
            Quad(v, 0, c.quadY, kWidth, c.quadHeight, 0x80FFFFFF);
            device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(QuadVertex));
            device_->EndScene();
            seen.push_back(Pixel(c.x, c.y));
        }
        EXPECT_EQ(seen[0], 0xFF808080u);
        if (c.repeats) {
            EXPECT_EQ(seen, std::vector<uint32_t>(3, 0xFF808080u));
            EXPECT_EQ(SoftD3D::RepeatedBatches(device_), 2);
            EXPECT_EQ(SoftD3D::DrawnBatches(device_), 2);
        } else {
            EXPECT_NE(seen[1], seen[0]);
            EXPECT_NE(seen[2], seen[1]);
            EXPECT_EQ(SoftD3D::RepeatedBatches(device_), 0);
            EXPECT_EQ(SoftD3D::DrawnBatches(device_), 4);
        }
        device_->Release();
        device_ = nullptr;
        d3d_->Release();
        d3d_ = nullptr;
    }
}

}  // namespace
}  // namespace D3D9Test
