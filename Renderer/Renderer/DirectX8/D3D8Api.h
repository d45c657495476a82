#pragma once
// What the shared Direct3D renderer, texture and frame buffer need to know of
// Direct3D 8: its interfaces, its creation values, and the calls and steps in
// which it differs from Direct3D 9 (vertex formats through SetVertexShader,
// filters and addressing as texture-stage states, no blend constant, the
// full-screen presentation interval, image surfaces and CopyRects for
// read-back, the single-call SetRenderTarget with its depth surface).
#include "Renderer/Renderer/DirectXCommon/D3DSampling.h"
#include "Renderer/Renderer/DirectXCommon/D3DTables.h"
#include "platform/d3d8/D3D8.h"

namespace Engine {

class D3D8Combiner;
class D3D8Image;
class D3D8Texture;

struct D3D8Api {
    using Direct3D = IDirect3D8;
    using Device = IDirect3DDevice8;
    using BaseTexture = IDirect3DBaseTexture8;
    using DeviceTexture = IDirect3DTexture8;
    using Surface = IDirect3DSurface8;
    using PresentParameters = D3DPRESENT_PARAMETERS8;
    using Caps = D3DCAPS8;
    using Material = D3DMATERIAL8;
    using Viewport = D3DVIEWPORT8;
    using Image = D3D8Image;
    using Combiner = D3D8Combiner;
    using Texture = D3D8Texture;

    static constexpr const char* kCreateEntry = "Direct3DCreate8";
    // The SDK version of the 8.1 runtime.
    static constexpr UINT kSdkVersion = D3D_SDK_VERSION8;
    // Call-site names for CheckD3DResult.
    static constexpr const char* kRendererName = "D3D8Renderer";
    static constexpr const char* kImageName = "D3D8Image";
    static constexpr const char* kFrameBufferName = "D3D8FrameBuffer";

    // ApplyRenderState re-sends every stage, its texture included, and
    // InitDefaultStates leaves the stages to it.
    static constexpr bool kResendsEveryStage = true;
    static constexpr bool kHasBlendConstant = false;
    // While the device is lost: SetMaterial still binds its texture; the
    // default material and combiner quads are not sent.
    static constexpr bool kBindsWhileLost = true;
    static constexpr bool kDefaultMaterialWhileLost = false;
    static constexpr bool kCombinerQuadsWhileLost = false;
    // An upload leaves the pixel-format code as it was.
    static constexpr bool kUploadSetsPixelFormat = false;

    // The lighting material every instance shares: white diffuse and ambient.
    static constexpr D3DMATERIAL8 kDefaultMaterial = {
        {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.0f};

    // Windowed, flipped, D24S8 depth, the default interval (the only one a
    // windowed device takes).
    static D3DPRESENT_PARAMETERS8 DeviceParameters(HWND window, int width, int height) {
        D3DPRESENT_PARAMETERS8 parameters{};
        parameters.BackBufferWidth = static_cast<UINT>(width);
        parameters.BackBufferHeight = static_cast<UINT>(height);
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        parameters.SwapEffect = D3DSWAPEFFECT_FLIP;
        parameters.hDeviceWindow = window;
        parameters.Windowed = TRUE;
        parameters.EnableAutoDepthStencil = TRUE;
        parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        parameters.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
        return parameters;
    }
    // The interval names full screen only: a window keeps the default.
    static void SetInterval(D3DPRESENT_PARAMETERS8& parameters, bool vsync) {
        parameters.FullScreen_PresentationInterval =
            parameters.Windowed ? D3DPRESENT_INTERVAL_DEFAULT
                                : (vsync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE);
    }
    static void MakeWindowed(D3DPRESENT_PARAMETERS8& parameters) {
        parameters.Windowed = TRUE;
        parameters.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    }

    // Codes 10 and 11 give a value the device refuses.
    static DWORD Blend(int code) { return D3DTables::Blend8(code); }
    // Filters and addressing are texture-stage states.
    static void SendSampling(IDirect3DDevice8* device, DWORD stage, D3DSampling which,
                             DWORD value) {
        static constexpr D3DTEXTURESTAGESTATETYPE kStates[] = {D3DTSS_MINFILTER, D3DTSS_MAGFILTER,
                                                               D3DTSS_ADDRESSU, D3DTSS_ADDRESSV};
        device->SetTextureStageState(stage, kStates[static_cast<int>(which)], value);
    }
    // Fixed-function vertex formats are set as the vertex shader.
    static void SendVertexFormat(IDirect3DDevice8* device, DWORD fvf) {
        device->SetVertexShader(fvf);
    }

    static HRESULT CreateTexture(IDirect3DDevice8* device, UINT width, UINT height, DWORD usage,
                                 D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) {
        return device->CreateTexture(width, height, 1, usage, format, pool, texture);
    }
    // An image surface receiving a copy of the whole render target; false
    // (and nothing held) when either step fails.
    static bool CopyRenderTarget(IDirect3DDevice8* device, IDirect3DSurface8* target, UINT width,
                                 UINT height, IDirect3DSurface8** copy) {
        IDirect3DSurface8* surface = nullptr;
        if (FAILED(device->CreateImageSurface(width, height, D3DFMT_A8R8G8B8, &surface)) ||
            surface == nullptr)
            return false;
        if (FAILED(device->CopyRects(target, nullptr, 0, surface, nullptr))) {
            surface->Release();
            return false;
        }
        *copy = surface;
        return true;
    }
    static void GetSurfaceSize(IDirect3DSurface8* surface, UINT& width, UINT& height) {
        D3DSURFACE_DESC8 desc{};
        surface->GetDesc(&desc);
        width = desc.Width;
        height = desc.Height;
    }
    static HRESULT CreateDepthSurface(IDirect3DDevice8* device, UINT width, UINT height,
                                      IDirect3DSurface8** surface) {
        return device->CreateDepthStencilSurface(width, height, D3DFMT_D16, D3DMULTISAMPLE_NONE,
                                                 surface);
    }
    static HRESULT GetRenderTarget(IDirect3DDevice8* device, IDirect3DSurface8** target) {
        return device->GetRenderTarget(target);
    }
    // One call sets the target and unbinds the depth surface.
    static HRESULT SetTargetWithoutDepth(IDirect3DDevice8* device, IDirect3DSurface8* target) {
        return device->SetRenderTarget(target, nullptr);
    }
    static HRESULT DetachDepth(IDirect3DDevice8*) { return D3D_OK; }
    static void RestoreTargets(IDirect3DDevice8* device, IDirect3DSurface8* target,
                               IDirect3DSurface8* depth) {
        if (target != nullptr) device->SetRenderTarget(target, depth);
    }
};

}  // namespace Engine
