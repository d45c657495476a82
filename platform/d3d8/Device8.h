#pragma once
// IDirect3DDevice8 over a version-9 device. Each call checks what version 8
// refuses and forwards the rest; the device mirrors the version-9 bindings
// with the version-8 wrappers, each holding one reference, so that the
// surfaces it hands back are the objects the caller set.
#include <atomic>
#include <mutex>

#include "platform/d3d8/D3D8.h"
#include "platform/d3d8/Translate8.h"

namespace SoftD3D8 {

class Surface8;
class Texture8;

class Device8 final : public IDirect3DDevice8 {
public:
    // Wraps a new version-9 device, taking over its reference; on failure the
    // version-9 device is released.
    static HRESULT Create(IDirect3DDevice9* inner, IDirect3DDevice8** device);
    Device8(const Device8&) = delete;
    Device8& operator=(const Device8&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT TestCooperativeLevel() override;
    HRESULT Reset(D3DPRESENT_PARAMETERS8* presentationParameters) override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                    const RGNDATA* dirtyRegion) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
    HRESULT SetMaterial(const D3DMATERIAL8* material) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT SetVertexShader(DWORD handle) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount,
                            const void* vertexData, UINT vertexStride) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture8** texture) override;
    HRESULT CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                               IDirect3DSurface8** surface) override;
    HRESULT CopyRects(IDirect3DSurface8* sourceSurface, const RECT* sourceRects, UINT rectCount,
                      IDirect3DSurface8* destinationSurface, const POINT* destPoints) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multiSample,
                                      IDirect3DSurface8** surface) override;
    HRESULT SetRenderTarget(IDirect3DSurface8* renderTarget,
                            IDirect3DSurface8* newZStencil) override;
    HRESULT GetRenderTarget(IDirect3DSurface8** renderTarget) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface8** zStencilSurface) override;

    // Test hooks (D3D8Hooks.h).
    IDirect3DDevice9* Inner() const { return inner_; }
    IDirect3DBaseTexture8* BoundTexture(DWORD stage);

private:
    explicit Device8(IDirect3DDevice9* inner);
    ~Device8() override;

    // Wraps the version-9 back buffer and automatic depth surface, which a
    // new or reset device has bound.
    HRESULT WrapSwapChain();
    void ReleaseSwapChain();
    void ReleaseBindings();
    // True when no one but this device holds the surface (or it is null).
    bool HeldOnlyHere(const Surface8* surface) const;
    // A refused reset leaves the device waiting for another one, as the
    // version-9 device does with a failed one.
    HRESULT RefuseReset(HRESULT hr);
    HRESULT Wrap(HRESULT created, IDirect3DSurface9* inner, IDirect3DSurface8** surface);

    std::recursive_mutex mutex_;
    std::atomic<ULONG> refs_{1};
    IDirect3DDevice9* inner_;
    Surface8* backBuffer_ = nullptr;
    Surface8* autoDepth_ = nullptr;
    Surface8* renderTarget_ = nullptr;
    Surface8* depthStencil_ = nullptr;
    Texture8* textures_[kMaxStages8] = {};
};

}  // namespace SoftD3D8
