#pragma once
// Test controls of the software Direct3D 9 device: a log of every call,
// failure injection, the capabilities GetDeviceCaps reports, the cooperative
// level, and direct views of the device state and back buffer.
#include <cstdint>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/Presenter.h"

namespace SoftD3D {

enum class Call {
    Direct3DCreate9,
    GetDeviceCaps,
    CreateDevice,
    TestCooperativeLevel,
    Reset,
    Present,
    BeginScene,
    EndScene,
    Clear,
    SetTransform,
    SetViewport,
    SetMaterial,
    SetRenderState,
    SetTexture,
    SetTextureStageState,
    SetSamplerState,
    SetFVF,
    DrawPrimitiveUP,
    CreateTexture,
    CreateOffscreenPlainSurface,
    GetRenderTargetData,
    CreateDepthStencilSurface,
    SetRenderTarget,
    GetRenderTarget,
    SetDepthStencilSurface,
    GetDepthStencilSurface,
    TextureGetSurfaceLevel,
    TextureLockRect,
    TextureUnlockRect,
    SurfaceGetDesc,
    SurfaceLockRect,
    SurfaceUnlockRect,
};

// One logged call. arg0/arg1 are the first two integer arguments (state and
// value, stage and type, primitive type and count, width and height...);
// object is the interface pointer argument where there is one.
struct CallRecord {
    Call call;
    DWORD arg0;
    DWORD arg1;
    const void* object;
};

// Clears the log and pending failures and restores the default capabilities.
void ResetHooks();

std::vector<CallRecord> CallLog();
void ClearCallLog();
int CallCount(Call call);
int CallCount(Call call, DWORD arg0);
int CallCount(Call call, DWORD arg0, DWORD arg1);

// The next `times` calls of `call` (after `skip` that run normally) do
// nothing and answer `result`; Direct3DCreate9 answers null.
void FailCall(Call call, HRESULT result, int times = 1, int skip = 0);

D3DCAPS9 DefaultCaps();
void SetCaps(const D3DCAPS9& caps);
D3DCAPS9 CurrentCaps();

// The device made last and still alive, or null. No reference is added.
IDirect3DDevice9* LastDevice();

// D3D_OK, D3DERR_DEVICELOST or D3DERR_DEVICENOTRESET, as TestCooperativeLevel
// will answer from now on (a successful Reset returns a not-reset device to OK).
void SetCooperativeLevel(IDirect3DDevice9* device, HRESULT level);

// Views stay valid until the device is reset or the surface released.
PixelView BackBuffer(IDirect3DDevice9* device);
// Pixels of a lockable or render-target surface, for tests only.
PixelView SurfacePixels(IDirect3DSurface9* surface);

DWORD GetRenderState(IDirect3DDevice9* device, D3DRENDERSTATETYPE state);
DWORD GetTextureStageState(IDirect3DDevice9* device, DWORD stage, D3DTEXTURESTAGESTATETYPE type);
DWORD GetSamplerState(IDirect3DDevice9* device, DWORD sampler, D3DSAMPLERSTATETYPE type);
IDirect3DBaseTexture9* GetBoundTexture(IDirect3DDevice9* device, DWORD stage);
D3DVIEWPORT9 GetViewport(IDirect3DDevice9* device);
DWORD GetFVF(IDirect3DDevice9* device);
int PresentCount(IDirect3DDevice9* device);
// Batches of draws the device did not rasterise, as the target held their
// result already.
int RepeatedBatches(IDirect3DDevice9* device);
// Batches of draws and clears the device rasterised.
int DrawnBatches(IDirect3DDevice9* device);
// Clears and fills the device left out, as the draw after them overwrote
// every pixel they would have set.
int CoveredFills(IDirect3DDevice9* device);

}  // namespace SoftD3D
