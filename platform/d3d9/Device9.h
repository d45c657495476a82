/*
 * The device object that CreateDevice hands back: an IDirect3DDevice9 whose draws and clears wait
 * in a DrawQueue, whose frames go out through a Presenter paced by a FramePacer, and whose
 * pipeline settings live in one PipelineState. It shares a DeviceLink with the resources it makes,
 * so they reach its lock and its draw flush. The test hooks expose counters and state that a test
 * could not otherwise see. The constructor and destructor are private, so only Create makes one
 * and only a member such as Release destroys it.
 */
#pragma once
// IDirect3DDevice9 on the software rasteriser. Every call holds the device's
// one recursive lock, so the device may be used from several threads.
#include <atomic>
#include <memory>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/DeviceLink.h"
#include "platform/d3d9/DrawQueue.h"
#include "platform/d3d9/PipelineState.h"
#include "platform/d3d9/Presenter.h"
#include "platform/win32/FramePacer.h"

namespace SoftD3D {

class Surface9;
class Texture9;

class Device9 final : public IDirect3DDevice9 {
public:
    // Validates and completes the present parameters (as the runtime writes
    // back sizes and counts) and makes the device.
    static HRESULT Create(HWND focusWindow, D3DPRESENT_PARAMETERS* parameters, const D3DCAPS9& caps,
                          IDirect3DDevice9** device);
    // Copying is deleted: the object's identity is its COM pointer and its one reference count.
    Device9(const Device9&) = delete;
    Device9& operator=(const Device9&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT TestCooperativeLevel() override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* presentationParameters) override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                    const RGNDATA* dirtyRegion) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    HRESULT SetFVF(DWORD fvf) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount,
                            const void* vertexData, UINT vertexStride) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* sharedHandle) override;
    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** surface, HANDLE* sharedHandle) override;
    HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                IDirect3DSurface9* destSurface) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multiSample, DWORD multisampleQuality,
                                      BOOL discard, IDirect3DSurface9** surface,
                                      HANDLE* sharedHandle) override;
    HRESULT SetRenderTarget(DWORD renderTargetIndex, IDirect3DSurface9* renderTarget) override;
    HRESULT GetRenderTarget(DWORD renderTargetIndex, IDirect3DSurface9** renderTarget) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* newZStencil) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** zStencilSurface) override;

    // Test hooks (D3D9Hooks.h).
    void SetCooperativeLevel(HRESULT level);
    PixelView BackBufferView();
    PipelineState StateCopy();
    IDirect3DBaseTexture9* BoundTexture(DWORD stage);
    int PresentCount();
    int RepeatedBatches();
    int DrawnBatches();
    int CoveredFills();

private:
    Device9(HWND focusWindow, const D3DCAPS9& caps);
    ~Device9() override;

    // Fills in sizes, count and format; D3DERR_INVALIDCALL for what the
    // device cannot make.
    static HRESULT CompleteParameters(D3DPRESENT_PARAMETERS& parameters, Presenter* presenter);
    HRESULT MakeSwapChain(const D3DPRESENT_PARAMETERS& parameters, Surface9** backBuffer,
                          Surface9** depth);
    void Install(const D3DPRESENT_PARAMETERS& parameters, Surface9* backBuffer, Surface9* depth);
    void ReleaseBindings();
    bool HeldOutside(Surface9* surface) const;
    // Any cooperative level other than D3D_OK counts as lost, so D3DERR_DEVICELOST and
    // D3DERR_DEVICENOTRESET both do.
    bool Lost() const { return cooperative_ != D3D_OK; }

    // Shared rather than owned: each resource the device makes can hold a copy, so the mutex and
    // the flush callback outlive the device until the last holder lets go.
    std::shared_ptr<DeviceLink> link_;
    // Starts at 1 for the reference Create hands back; atomic so AddRef and Release stay
    // consistent across threads.
    std::atomic<ULONG> refs_{1};
    HWND focusWindow_;
    D3DCAPS9 caps_;
    // Value-initialised, so every field is zero before anything is stored.
    D3DPRESENT_PARAMETERS parameters_{};
    std::unique_ptr<Presenter> presenter_;
    HWND presenterWindow_ = nullptr;
    PipelineState state_;
    Surface9* backBuffer_ = nullptr;
    Surface9* autoDepth_ = nullptr;
    Surface9* renderTarget_ = nullptr;
    Surface9* depthStencil_ = nullptr;
    // One slot per texture stage, all null at first; the array has the shape DrawQueue::AddDraw
    // takes, so it can be passed as it is.
    Texture9* textures_[kMaxStages] = {};
    bool inScene_ = false;
    HRESULT cooperative_ = D3D_OK;
    int presentCount_ = 0;
    // Presents into a window wait for its display's refresh by the interval.
    Platform::FramePacer pacer_;
    // Draws and clears not yet rasterised (see DrawQueue.h).
    DrawQueue queue_;
};

}  // namespace SoftD3D
