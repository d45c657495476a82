#pragma once
// What the shared Direct3D renderer, texture and frame buffer need to know of
// Direct3D 9: its interfaces, its creation values, and the calls and steps in
// which it differs from Direct3D 8.
#include "Renderer/Renderer/DirectXCommon/D3DSampling.h"
#include "Renderer/Renderer/DirectXCommon/D3DTables.h"
#include "platform/d3d9/D3D9.h"

namespace Engine {

class D3D9Combiner;
class D3D9Image;
class D3D9Texture;

struct D3D9Api {
    using Direct3D = IDirect3D9;
    using Device = IDirect3DDevice9;
    using BaseTexture = IDirect3DBaseTexture9;
    using DeviceTexture = IDirect3DTexture9;
    using Surface = IDirect3DSurface9;
    using PresentParameters = D3DPRESENT_PARAMETERS;
    using Caps = D3DCAPS9;
    using Material = D3DMATERIAL9;
    using Viewport = D3DVIEWPORT9;
    using Image = D3D9Image;
    using Combiner = D3D9Combiner;
    using Texture = D3D9Texture;

    static constexpr const char* kCreateEntry = "Direct3DCreate9";
    // The SDK version of the 9.0c runtime.
    static constexpr UINT kSdkVersion = D3D_SDK_VERSION;
    // Call-site names for CheckD3DResult.
    static constexpr const char* kRendererName = "D3D9Renderer";
    static constexpr const char* kImageName = "D3D9Image";
    static constexpr const char* kFrameBufferName = "D3DFrameBuffer";

    // ApplyRenderState re-sends stage 0 only; InitDefaultStates sends the
    // stage defaults itself.
    static constexpr bool kResendsEveryStage = false;
    static constexpr bool kHasBlendConstant = true;
    // While the device is lost: SetMaterial binds nothing, the default
    // material and combiner quads are still sent.
    static constexpr bool kBindsWhileLost = false;
    static constexpr bool kDefaultMaterialWhileLost = true;
    static constexpr bool kCombinerQuadsWhileLost = true;
    // An upload marks the texture as 32-bit ARGB.
    static constexpr bool kUploadSetsPixelFormat = true;

    // The lighting material every instance shares: white diffuse and ambient.
    static constexpr D3DMATERIAL9 kDefaultMaterial = {
        {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.0f};

    // Windowed, flipped, D24S8 depth, presented immediately.
    static D3DPRESENT_PARAMETERS DeviceParameters(HWND window, int width, int height) {
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = static_cast<UINT>(width);
        parameters.BackBufferHeight = static_cast<UINT>(height);
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        parameters.BackBufferCount = 0;
        parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
        parameters.SwapEffect = D3DSWAPEFFECT_FLIP;
        parameters.hDeviceWindow = window;
        parameters.Windowed = TRUE;
        parameters.EnableAutoDepthStencil = TRUE;
        parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        return parameters;
    }
    static void SetInterval(D3DPRESENT_PARAMETERS& parameters, bool vsync) {
        parameters.PresentationInterval =
            vsync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    }
    static void MakeWindowed(D3DPRESENT_PARAMETERS& parameters) { parameters.Windowed = TRUE; }

    static DWORD Blend(int code) { return D3DTables::Blend(code); }
    // Filters and addressing are sampler states.
    static void SendSampling(IDirect3DDevice9* device, DWORD stage, D3DSampling which,
                             DWORD value) {
        static constexpr D3DSAMPLERSTATETYPE kStates[] = {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER,
                                                          D3DSAMP_ADDRESSU, D3DSAMP_ADDRESSV};
        device->SetSamplerState(stage, kStates[static_cast<int>(which)], value);
    }
    static void SendVertexFormat(IDirect3DDevice9* device, DWORD fvf) { device->SetFVF(fvf); }

    static HRESULT CreateTexture(IDirect3DDevice9* device, UINT width, UINT height, DWORD usage,
                                 D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture) {
        return device->CreateTexture(width, height, 1, usage, format, pool, texture, nullptr);
    }
    // A system-memory copy of a whole render target; false (and nothing held)
    // when either step fails.
    static bool CopyRenderTarget(IDirect3DDevice9* device, IDirect3DSurface9* target, UINT width,
                                 UINT height, IDirect3DSurface9** copy) {
        IDirect3DSurface9* surface = nullptr;
        if (FAILED(device->CreateOffscreenPlainSurface(width, height, D3DFMT_A8R8G8B8,
                                                       D3DPOOL_SYSTEMMEM, &surface, nullptr)) ||
            surface == nullptr)
            return false;
        if (FAILED(device->GetRenderTargetData(target, surface))) {
            surface->Release();
            return false;
        }
        *copy = surface;
        return true;
    }
    static void GetSurfaceSize(IDirect3DSurface9* surface, UINT& width, UINT& height) {
        D3DSURFACE_DESC desc{};
        surface->GetDesc(&desc);
        width = desc.Width;
        height = desc.Height;
    }
    static HRESULT CreateDepthSurface(IDirect3DDevice9* device, UINT width, UINT height,
                                      IDirect3DSurface9** surface) {
        return device->CreateDepthStencilSurface(width, height, D3DFMT_D16, D3DMULTISAMPLE_NONE, 0,
                                                 TRUE, surface, nullptr);
    }
    static HRESULT GetRenderTarget(IDirect3DDevice9* device, IDirect3DSurface9** target) {
        return device->GetRenderTarget(0, target);
    }
    // The target first, then the depth surface in a call of its own.
    static HRESULT SetTargetWithoutDepth(IDirect3DDevice9* device, IDirect3DSurface9* target) {
        return device->SetRenderTarget(0, target);
    }
    static HRESULT DetachDepth(IDirect3DDevice9* device) {
        return device->SetDepthStencilSurface(nullptr);
    }
    static void RestoreTargets(IDirect3DDevice9* device, IDirect3DSurface9* target,
                               IDirect3DSurface9* depth) {
        if (target != nullptr) device->SetRenderTarget(0, target);
        if (depth != nullptr) device->SetDepthStencilSurface(depth);
    }
};

}  // namespace Engine
