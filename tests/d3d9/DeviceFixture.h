/*
 * Shared fixture for the Direct3D 9 tests. It resets the SoftD3D hooks around every test and
 * creates a software device whose back buffer lives in memory. It also sets states so that
 * positions map to pixels and stage 0 multiplies diffuse by texel. Its helpers build the
 * renderer's quads, draw them in their own scenes, fill textures and read pixels through
 * SoftD3D::BackBuffer. MakeDevice must come before the other helpers, since they dereference
 * device_.
 */
#pragma once
// A headless device drawing into memory, with the vertex layout, projection
// and states the Direct3D renderer uses.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3D9Hooks.h"

namespace D3D9Test {

// Position, diffuse, one texture pair and a trailing unused word: stride 28.
struct QuadVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
    uint32_t unused;
};
// The FVF describes only 24 bytes; the trailing word is skipped because draws pass
// sizeof(QuadVertex) as the stride.
constexpr DWORD kQuadFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Position and diffuse with a trailing unused word: stride 20.
struct LineVertex {
    float x, y, z;
    uint32_t color;
    uint32_t unused;
};
// Likewise 16 bytes of FVF data inside a 20-byte stride.
constexpr DWORD kLineFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// Maps x from 0..w to -1..1 and y from 0..h to 1..-1, so y grows downward. With w = 16, x = 16
// gives 2/16*16 - 1 = 1. The offsets sit in _41 and _42 because Direct3D multiplies row vectors by
// the matrix.
inline D3DMATRIX Ortho(float w, float h) {
    D3DMATRIX m;
    std::memset(&m, 0, sizeof m);
    m._11 = 2.0f / w;
    m._22 = -2.0f / h;
    m._33 = -1.0f;
    m._41 = -1.0f;
    m._42 = 1.0f;
    m._44 = 1.0f;
    return m;
}

class DeviceFixture : public ::testing::Test {
protected:
    void SetUp() override { SoftD3D::ResetHooks(); }
    // The device is released before the runtime object that made it. The null checks allow tests
    // that release and clear these pointers themselves.
    void TearDown() override {
        if (device_) device_->Release();
        if (d3d_) d3d_->Release();
        SoftD3D::ResetHooks();
    }

    static D3DPRESENT_PARAMETERS Parameters(UINT w, UINT h, D3DFORMAT format) {
        D3DPRESENT_PARAMETERS pp{};
        pp.BackBufferWidth = w;
        pp.BackBufferHeight = h;
        pp.BackBufferFormat = format;
        pp.SwapEffect = D3DSWAPEFFECT_FLIP;
        pp.Windowed = TRUE;
        pp.EnableAutoDepthStencil = TRUE;
        pp.AutoDepthStencilFormat = D3DFMT_D24S8;
        pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        return pp;
    }

    // A device with a w x h back buffer, culling and lighting off and the
    // 2-D projection of the whole target.
    IDirect3DDevice9* MakeDevice(UINT w, UINT h, D3DFORMAT format = D3DFMT_X8R8G8B8) {
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        EXPECT_NE(d3d_, nullptr);
        params_ = Parameters(w, h, format);
        // params_ is passed rather than a local, so it keeps what CreateDevice writes back.
        HRESULT hr = d3d_->CreateDevice(
            D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
            D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, &params_, &device_);
        EXPECT_EQ(hr, D3D_OK);
        // EXPECT rather than ASSERT lets the test go on, so a failed creation returns null without
        // touching the missing device.
        if (!device_) return nullptr;
        Prepare2D(w, h);
        return device_;
    }

    void Prepare2D(UINT w, UINT h) {
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device_->SetRenderState(D3DRS_LIGHTING, FALSE);
        D3DMATRIX projection = Ortho(float(w), float(h));
        device_->SetTransform(D3DTS_PROJECTION, &projection);
        // Argument 1 is the current colour, which is the diffuse at stage 0, and argument 2 is the
        // texel, so MODULATE yields diffuse times texel for both colour and alpha.
        device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_CURRENT);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device_->SetFVF(kQuadFvf);
    }

    // A managed texture filled row by row from `pixels`.
    IDirect3DTexture9* MakeTexture(UINT w, UINT h, const std::vector<uint32_t>& pixels,
                                   D3DFORMAT format = D3DFMT_A8R8G8B8) {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(device_->CreateTexture(w, h, 1, 0, format, D3DPOOL_MANAGED, &texture, nullptr),
                  D3D_OK);
        if (!texture) return nullptr;
        D3DLOCKED_RECT locked;
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Rows are copied one at a time because the locked pitch may be wider than w * 4; pixels
        // must hold w * h four-byte entries.
        for (UINT y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, &pixels[y * w],
                        w * 4);
        EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
        return texture;
    }

    // Two triangles as the renderer builds a quad, shifted by half a pixel.
    static void BuildQuad(QuadVertex* out, float x, float y, float w, float h, uint32_t color,
                          float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1,
                          float shift = 0.5f) {
        QuadVertex c[4] = {{x, y, 0, color, u0, v0, 0},
                           {x + w, y, 0, color, u1, v0, 0},
                           {x + w, y + h, 0, color, u1, v1, 0},
                           {x, y + h, 0, color, u0, v1, 0}};
        // The two triangles share the diagonal from the top-right to the bottom-left corner.
        // Subtracting shift = 0.5 makes x = 0, w = 16 span -0.5..15.5, so the edges fall half way
        // between the integer pixel centres.
        const int order[6] = {0, 1, 3, 1, 2, 3};
        for (int i = 0; i < 6; ++i) {
            out[i] = c[order[i]];
            out[i].x -= shift;
            out[i].y -= shift;
        }
    }

    HRESULT DrawQuad(float x, float y, float w, float h, uint32_t color, float u0 = 0, float v0 = 0,
                     float u1 = 1, float v1 = 1, float shift = 0.5f) {
        QuadVertex v[6];
        BuildQuad(v, x, y, w, h, color, u0, v0, u1, v1, shift);
        device_->BeginScene();
        HRESULT hr = device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(QuadVertex));
        device_->EndScene();
        return hr;
    }

    HRESULT DrawLines(const std::vector<LineVertex>& lines) {
        // The line layout is set only for this draw and the quad layout is restored afterwards,
        // since the other helpers assume kQuadFvf. The division drops an odd last vertex.
        device_->SetFVF(kLineFvf);
        device_->BeginScene();
        HRESULT hr = device_->DrawPrimitiveUP(D3DPT_LINELIST, UINT(lines.size() / 2), lines.data(),
                                              sizeof(LineVertex));
        device_->EndScene();
        device_->SetFVF(kQuadFvf);
        return hr;
    }

    void ClearTo(D3DCOLOR color) {
        // On failure this ASSERT only leaves the helper, not the calling test.
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0), D3D_OK);
    }

    uint32_t Pixel(UINT x, UINT y) { return SoftD3D::BackBuffer(device_).At(x, y); }

    // Back-buffer pixels that are not `color`.
    int CountOther(uint32_t color) {
        SoftD3D::PixelView view = SoftD3D::BackBuffer(device_);
        int n = 0;
        for (UINT y = 0; y < view.height; ++y)
            for (UINT x = 0; x < view.width; ++x) n += view.At(x, y) != color;
        return n;
    }

    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    D3DPRESENT_PARAMETERS params_{};
};

// References left on a COM object.
inline ULONG RefCount(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

}  // namespace D3D9Test
