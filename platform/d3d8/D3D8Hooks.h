#pragma once
// Test controls of the Direct3D 8 adapter: a log of every version-8 call as
// the caller made it (refused ones included), failure injection at that level,
// and views of the device in version-8 terms. The capabilities, pixels and
// cooperative level belong to the Direct3D 9 device underneath (D3D9Hooks.h);
// Inner reaches it.
#include <vector>

#include "platform/d3d8/D3D8.h"
#include "platform/d3d9/D3D9Hooks.h"

namespace SoftD3D8 {

enum class Call {
    Direct3DCreate8,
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
    SetVertexShader,
    DrawPrimitiveUP,
    CreateTexture,
    CreateImageSurface,
    CopyRects,
    CreateDepthStencilSurface,
    SetRenderTarget,
    GetRenderTarget,
    GetDepthStencilSurface,
    TextureGetSurfaceLevel,
    TextureLockRect,
    TextureUnlockRect,
    SurfaceGetDesc,
    SurfaceLockRect,
    SurfaceUnlockRect,
};

// One logged call. arg0..arg2 are the leading integer arguments (state and
// value; stage, type and value; primitive type and count; width, height and
// format...); object and object2 are the interface or data pointer arguments
// as the caller passed them (target and depth surface; source and destination).
struct CallRecord {
    Call call;
    DWORD arg0;
    DWORD arg1;
    DWORD arg2;
    const void* object;
    const void* object2;
};

// Clears this log and pending failures, and resets the Direct3D 9 hooks too.
void ResetHooks();

std::vector<CallRecord> CallLog();
void ClearCallLog();
int CallCount(Call call);
int CallCount(Call call, DWORD arg0);
int CallCount(Call call, DWORD arg0, DWORD arg1);
int CallCount(Call call, DWORD arg0, DWORD arg1, DWORD arg2);

// The next `times` calls of `call` (after `skip` that run normally) do
// nothing and answer `result`; Direct3DCreate8 answers null. A refused Reset
// leaves the device waiting for another one, as a failed Reset does.
void FailCall(Call call, HRESULT result, int times = 1, int skip = 0);

// The version-8 device made last and still alive, or null. No reference is added.
IDirect3DDevice8* LastDevice();

// The Direct3D 9 objects behind version-8 ones (null for null or foreign
// objects). No reference is added.
IDirect3DDevice9* Inner(IDirect3DDevice8* device);
IDirect3DSurface9* Inner(IDirect3DSurface8* surface);
IDirect3DTexture9* Inner(IDirect3DBaseTexture8* texture);

// Shorthands over the Direct3D 9 hooks.
void SetCooperativeLevel(IDirect3DDevice8* device, HRESULT level);
SoftD3D::PixelView BackBuffer(IDirect3DDevice8* device);
SoftD3D::PixelView SurfacePixels(IDirect3DSurface8* surface);
int PresentCount(IDirect3DDevice8* device);

// State as the version-8 caller sees it: filters and addressing read back
// from the sampler states they were mapped to.
DWORD GetRenderState(IDirect3DDevice8* device, D3DRENDERSTATETYPE state);
DWORD GetTextureStageState(IDirect3DDevice8* device, DWORD stage, D3DTEXTURESTAGESTATETYPE type);
IDirect3DBaseTexture8* GetBoundTexture(IDirect3DDevice8* device, DWORD stage);
DWORD GetVertexShader(IDirect3DDevice8* device);

}  // namespace SoftD3D8
