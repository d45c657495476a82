/*
 * Shared fixture and helpers for the version-8 tests. It builds present parameters, creates the
 * version-8 object on first use and a device from it, and prepares that device for 2-D drawing. It
 * also makes and fills textures, draws quads and reads pixels back from the software back buffer.
 * SetUp and TearDown call SoftD3D8::ResetHooks around each test, and TearDown releases the device
 * before the object that made it.
 */
#pragma once
// A headless version-8 device drawing into memory, set up the way the
// Direct3D 8 renderer sets it up: 2-D projection, culling and lighting off,
// stage arguments current x texture, vertex format through SetVertexShader.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/d3d8/D3D8.h"
#include "platform/d3d8/D3D8Hooks.h"

namespace D3D8Test {

// Position, diffuse, one texture pair and a trailing unused word: stride 28.
struct QuadVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
    uint32_t unused;
};
// The format describes 24 bytes per vertex; the unused word makes the stride 28, more than the
// format needs.
constexpr DWORD kQuadFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// Position and diffuse only, 16 bytes; the line test pads it to a stride of 20.
constexpr DWORD kLineFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// Orthographic projection for row vectors: x 0..w maps to -1..1 and y 0..h to 1..-1, so y grows
// downward as in pixels; for w = 32, x = 32 gives 32 x 2/32 - 1 = 1.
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

// Two triangles as the renderer builds a quad, shifted by half a pixel.
inline void BuildQuad(QuadVertex* out, float x, float y, float w, float h, uint32_t color,
                      float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    // Corners run clockwise from top left; triangles 0-1-3 and 1-2-3 share the diagonal from top
    // right to bottom left.
    QuadVertex c[4] = {{x, y, 0, color, u0, v0, 0},
                       {x + w, y, 0, color, u1, v0, 0},
                       {x + w, y + h, 0, color, u1, v1, 0},
                       {x, y + h, 0, color, u0, v1, 0}};
    const int order[6] = {0, 1, 3, 1, 2, 3};
    for (int i = 0; i < 6; ++i) {
        out[i] = c[order[i]];
        // Pixel centres sit at whole coordinates in this API, so the shift puts quad edges on
        // pixel boundaries and texel centres on pixel centres.
        out[i].x -= 0.5f;
        out[i].y -= 0.5f;
    }
}

// References left on a COM object.
inline ULONG RefCount(IUnknown* object) {
    // Release returns the count after dropping the extra reference, which equals the count before
    // the call.
    object->AddRef();
    return object->Release();
}

class Device8Fixture : public ::testing::Test {
protected:
    void SetUp() override { SoftD3D8::ResetHooks(); }
    void TearDown() override {
        if (device_) device_->Release();
        if (d3d_) d3d_->Release();
        SoftD3D8::ResetHooks();
    }

    // The renderer's parameters: windowed, flip, D24S8 depth, default interval.
    static D3DPRESENT_PARAMETERS8 Parameters(UINT w, UINT h, D3DFORMAT format = D3DFMT_X8R8G8B8) {
        D3DPRESENT_PARAMETERS8 pp{};
        pp.BackBufferWidth = w;
        pp.BackBufferHeight = h;
        pp.BackBufferFormat = format;
        pp.SwapEffect = D3DSWAPEFFECT_FLIP;
        pp.Windowed = TRUE;
        pp.EnableAutoDepthStencil = TRUE;
        pp.AutoDepthStencilFormat = D3DFMT_D24S8;
        pp.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
        return pp;
    }

    HRESULT CreateDevice(D3DPRESENT_PARAMETERS8* pp, IDirect3DDevice8** device) {
        // The version-8 object is made on first use and then kept for later device calls.
        if (!d3d_) d3d_ = Direct3DCreate8(D3D_SDK_VERSION8);
        // Returns E_FAIL when the object cannot be made, leaving *device untouched.
        if (!d3d_) return E_FAIL;
        return d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                  D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, pp,
                                  device);
    }

    IDirect3DDevice8* MakeDevice(UINT w, UINT h, D3DFORMAT format = D3DFMT_X8R8G8B8) {
        // params_ keeps the parameters as CreateDevice completed them, for later Reset calls.
        params_ = Parameters(w, h, format);
        EXPECT_EQ(CreateDevice(&params_, &device_), D3D_OK);
        // The EXPECT above has already marked the failure; returning null lets the test carry on.
        if (!device_) return nullptr;
        Prepare2D(device_, w, h);
        return device_;
    }

    // Stage 0's colour operation is not set here, so tests set it themselves where it matters.
    static void Prepare2D(IDirect3DDevice8* device, UINT w, UINT h) {
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        D3DMATRIX projection = Ortho(float(w), float(h));
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_CURRENT);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetVertexShader(kQuadFvf);
    }

    // A managed texture filled row by row from `pixels`.
    IDirect3DTexture8* MakeTexture(UINT w, UINT h, const std::vector<uint32_t>& pixels) {
        IDirect3DTexture8* texture = nullptr;
        EXPECT_EQ(device_->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
                  D3D_OK);
        if (!texture) return nullptr;
        D3DLOCKED_RECT locked;
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Rows are copied one at a time because the locked pitch may exceed w x 4 bytes; `pixels`
        // must hold at least w x h values.
        for (UINT y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, &pixels[y * w],
                        w * 4);
        EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
        return texture;
    }

    IDirect3DTexture8* MakeRenderTexture(UINT w, UINT h) {
        IDirect3DTexture8* texture = nullptr;
        EXPECT_EQ(device_->CreateTexture(w, h, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                         D3DPOOL_DEFAULT, &texture),
                  D3D_OK);
        // Null when creation fails; the caller checks.
        return texture;
    }

    IDirect3DSurface8* Level(IDirect3DTexture8* texture) {
        IDirect3DSurface8* level = nullptr;
        // The returned surface carries a reference the caller must release.
        EXPECT_EQ(texture->GetSurfaceLevel(0, &level), D3D_OK);
        return level;
    }

    HRESULT DrawQuad(float x, float y, float w, float h, uint32_t color, float u0 = 0, float v0 = 0,
                     float u1 = 1, float v1 = 1) {
        QuadVertex v[6];
        BuildQuad(v, x, y, w, h, color, u0, v0, u1, v1);
        // The scene calls' results are ignored; only the draw's result is returned.
        device_->BeginScene();
        HRESULT hr = device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(QuadVertex));
        device_->EndScene();
        return hr;
    }

    void ClearTo(D3DCOLOR color) {
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1.0f, 0), D3D_OK);
    }

    uint32_t Pixel(UINT x, UINT y) { return SoftD3D8::BackBuffer(device_).At(x, y); }

    int CountOther(uint32_t color) {
        // Scans the whole back buffer and counts pixels that differ from `color`.
        SoftD3D::PixelView view = SoftD3D8::BackBuffer(device_);
        int n = 0;
        for (UINT y = 0; y < view.height; ++y)
            for (UINT x = 0; x < view.width; ++x) n += view.At(x, y) != color;
        return n;
    }

    // Set by CreateDevice or by a test, and released in TearDown after device_.
    IDirect3D8* d3d_ = nullptr;
    IDirect3DDevice8* device_ = nullptr;
    // Parameters of the last MakeDevice, as completed by the device.
    D3DPRESENT_PARAMETERS8 params_{};
};

}  // namespace D3D8Test
