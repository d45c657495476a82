/*
 * Declares COM-style Direct3D 9 interfaces as pure virtual structs, so the renderers call the
 * software device through the same shapes they would use on a real one. IUnknown carries reference
 * counting and interface lookup, resources add a type, and surfaces and textures add locking of
 * pixel rectangles. IDirect3D9 is the entry object: Direct3DCreate9 returns it, GetDeviceCaps
 * reports what the device supports, and CreateDevice makes an IDirect3DDevice9. That device then
 * creates textures and surfaces and takes the scene, state, draw and render-target calls. The IID
 * constants are what QueryInterface compares against to pick an interface.
 */
#pragma once
// The Direct3D 9 interfaces the Direct3D renderers call, answered by our own
// software device (platform/d3d9). Only the methods the renderers use exist.
#include "platform/d3d9/D3D9Types.h"

struct IDirect3DDevice9;

struct IUnknown {
    // On success the object hands back the asked-for interface with one reference added; Device9
    // answers E_POINTER for a null out pointer and E_NOINTERFACE, with the out pointer nulled, for
    // an IID it does not have.
    virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    // Returns the references left; Device9 deletes itself when this reaches zero.
    virtual ULONG Release() = 0;

protected:
    // Protected, so callers cannot delete through an interface pointer; an object's life ends only
    // through Release.
    virtual ~IUnknown() = default;
};

struct IDirect3DResource9 : IUnknown {
    virtual D3DRESOURCETYPE GetType() = 0;
};

struct IDirect3DBaseTexture9 : IDirect3DResource9 {};

struct IDirect3DSurface9 : IDirect3DResource9 {
    virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
    // Device9::GetRenderTargetData refuses a surface that is still locked, so each lock must be
    // matched by UnlockRect before readback.
    virtual HRESULT LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect() = 0;
};

struct IDirect3DTexture9 : IDirect3DBaseTexture9 {
    // Textures from Device9::CreateTexture have exactly one level, since it refuses any other
    // level count.
    virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) = 0;
    virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect,
                             DWORD flags) = 0;
    virtual HRESULT UnlockRect(UINT level) = 0;
};

struct IDirect3DDevice9 : IUnknown {
    virtual HRESULT TestCooperativeLevel() = 0;
    // Device9 reads the parameters and, on success, writes back the completed ones, such as a
    // back-buffer size taken from the window.
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* presentationParameters) = 0;
    // Device9 presents whole frames only: it refuses source or destination rectangles and any call
    // made between BeginScene and EndScene.
    virtual HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                            const RGNDATA* dirtyRegion) = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                          DWORD stencil) = 0;
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT9* viewport) = 0;
    virtual HRESULT SetMaterial(const D3DMATERIAL9* material) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                         DWORD value) = 0;
    virtual HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) = 0;
    virtual HRESULT SetFVF(DWORD fvf) = 0;
    // Device9 accepts only triangle and line lists, and only inside a BeginScene/EndScene pair.
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount,
                                    const void* vertexData, UINT vertexStride) = 0;
    // Device9 requires one level and a null sharedHandle.
    virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                  D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture,
                                  HANDLE* sharedHandle) = 0;
    virtual HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format,
                                                D3DPOOL pool, IDirect3DSurface9** surface,
                                                HANDLE* sharedHandle) = 0;
    virtual HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                        IDirect3DSurface9* destSurface) = 0;
    virtual HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                              D3DMULTISAMPLE_TYPE multiSample,
                                              DWORD multisampleQuality, BOOL discard,
                                              IDirect3DSurface9** surface,
                                              HANDLE* sharedHandle) = 0;
    // Device9 has a single render target, so only index 0 is accepted.
    virtual HRESULT SetRenderTarget(DWORD renderTargetIndex, IDirect3DSurface9* renderTarget) = 0;
    virtual HRESULT GetRenderTarget(DWORD renderTargetIndex, IDirect3DSurface9** renderTarget) = 0;
    virtual HRESULT SetDepthStencilSurface(IDirect3DSurface9* newZStencil) = 0;
    virtual HRESULT GetDepthStencilSurface(IDirect3DSurface9** zStencilSurface) = 0;
};

struct IDirect3D9 : IUnknown {
    virtual HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS9* caps) = 0;
    virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow,
                                 DWORD behaviorFlags, D3DPRESENT_PARAMETERS* presentationParameters,
                                 IDirect3DDevice9** returnedDeviceInterface) = 0;
};

extern const IID IID_IUnknown;
extern const IID IID_IDirect3D9;
extern const IID IID_IDirect3DDevice9;
extern const IID IID_IDirect3DResource9;
extern const IID IID_IDirect3DBaseTexture9;
extern const IID IID_IDirect3DTexture9;
extern const IID IID_IDirect3DSurface9;

// Null for any SDK version but D3D_SDK_VERSION (or when a test makes it fail).
IDirect3D9* WINAPI Direct3DCreate9(UINT sdkVersion);
