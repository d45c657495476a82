/*
 * Implements the software IDirect3DDevice9. Each Direct3D call past IUnknown takes the recursive
 * mutex shared through DeviceLink, reports itself to HookState, which may log it or inject a
 * failure, and only then checks its arguments and touches state. Setters only record values in a
 * PipelineState, while Clear and DrawPrimitiveUP queue work that is flushed before anything reads
 * or replaces pixels. Create and Reset share one path: CompleteParameters fills in and checks the
 * presentation parameters, MakeSwapChain allocates the back buffer and optional depth surface, and
 * Install swaps them in and restores default state. Bound textures and surfaces are
 * reference-counted through Replace, and Present waits for display pacing after releasing the
 * lock.
 */
#include "platform/d3d9/Device9.h"

#include <algorithm>
#include <new>

#include "platform/d3d9/HookState.h"
#include "platform/d3d9/Rasterizer.h"
#include "platform/d3d9/Surface9.h"
#include "platform/d3d9/Texture9.h"
#include "platform/win32/WinTime.h"

namespace SoftD3D {
namespace {

// Largest back buffer, offscreen or depth surface side the device makes.
constexpr UINT kMaxSurfaceSide = 16384;

using Lock = std::lock_guard<std::recursive_mutex>;

// Clearing the lowest set bit leaves zero only for a single bit: 64 & 63 is 0, while 96 & 95 is
// 64. Zero is excluded explicitly, because 0 & (0 - 1) is also 0.
bool IsPowerOfTwo(UINT v) {
    return v != 0 && (v & (v - 1)) == 0;
}

// The refreshes a present waits for; the default interval waits for one, as
// the one-refresh interval does.
unsigned RefreshesPerPresent(UINT interval) {
    // D3DPRESENT_INTERVAL_IMMEDIATE also lands in the default case and yields zero, so
    // CompleteParameters exempts it by name; any other zero result marks an unknown interval.
    switch (interval) {
        case D3DPRESENT_INTERVAL_DEFAULT:
        case D3DPRESENT_INTERVAL_ONE: return 1;
        case D3DPRESENT_INTERVAL_TWO: return 2;
        case D3DPRESENT_INTERVAL_THREE: return 3;
        case D3DPRESENT_INTERVAL_FOUR: return 4;
        default: return 0;
    }
}

// The new value gets its reference before the old one is released, so storing the object a slot
// already holds cannot drop its count to zero in between.
template <typename T>
void Replace(T*& slot, T* value) {
    if (value) value->AddRef();
    if (slot) slot->Release();
    slot = value;
}

}  // namespace

// The DeviceLink is shared with every texture and surface this device makes. Its flushDraws lets
// them run this device's queued work before their pixels are used, and registering with HookState
// is what lets LastDevice find the device.
Device9::Device9(HWND focusWindow, const D3DCAPS9& caps)
    : link_(std::make_shared<DeviceLink>()), focusWindow_(focusWindow), caps_(caps) {
    link_->flushDraws = [this] { queue_.Flush(); };
    HookState::Get().AddDevice(this);
}

// The HookState entry goes first so LastDevice cannot return a dying device. flushDraws is cleared
// because resources still holding the link may outlive this object. Bindings are released before
// the swap-chain surfaces.
Device9::~Device9() {
    HookState::Get().RemoveDevice(this);
    Lock lock(link_->mutex);
    queue_.Flush();
    link_->flushDraws = nullptr;
    ReleaseBindings();
    // The cast gives the template a pointer type to deduce T from, which a bare nullptr cannot.
    Replace(backBuffer_, static_cast<Surface9*>(nullptr));
    Replace(autoDepth_, static_cast<Surface9*>(nullptr));
}

// On failure the half-made device is released and neither *device nor *parameters is written; on
// success both are, *parameters holding the completed values.
HRESULT Device9::Create(HWND focusWindow, D3DPRESENT_PARAMETERS* parameters, const D3DCAPS9& caps,
                        IDirect3DDevice9** device) {
    Device9* made = nullptr;
    try {
        made = new Device9(focusWindow, caps);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // The link outlives a device released on failure below.
    std::shared_ptr<DeviceLink> link = made->link_;
    // The lock is taken through the local copy of the link, so unlocking at return still reaches a
    // live mutex after Release has deleted the device.
    Lock lock(link->mutex);
    D3DPRESENT_PARAMETERS next = *parameters;
    // A null device window falls back to the focus window, both here and in Reset.
    HWND window = next.hDeviceWindow ? next.hDeviceWindow : focusWindow;
    made->presenter_ = CreateWindowPresenter(window);
    made->presenterWindow_ = window;
    Surface9* backBuffer = nullptr;
    Surface9* depth = nullptr;
    // A null presenter is passed on as is: CompleteParameters then cannot read a client size, so a
    // zero back-buffer side fails.
    HRESULT hr = CompleteParameters(next, made->presenter_.get());
    if (SUCCEEDED(hr)) hr = made->MakeSwapChain(next, &backBuffer, &depth);
    if (FAILED(hr)) {
        made->Release();
        return hr;
    }
    // Install takes over the references that MakeSwapChain's surfaces were created with.
    made->Install(next, backBuffer, depth);
    *parameters = next;
    *device = made;
    return D3D_OK;
}

// Edits p in place. For example, a windowed request with D3DFMT_UNKNOWN, width 0, height 600 and
// BackBufferCount 0, in an 800 by 600 client area, comes out as X8R8G8B8, 800 by 600, with one
// back buffer.
HRESULT Device9::CompleteParameters(D3DPRESENT_PARAMETERS& p, Presenter* presenter) {
    // DISCARD, FLIP and COPY are consecutive values, so this range accepts exactly those three
    // swap effects.
    if (p.SwapEffect < D3DSWAPEFFECT_DISCARD || p.SwapEffect > D3DSWAPEFFECT_COPY)
        return D3DERR_INVALIDCALL;
    if (p.MultiSampleType != D3DMULTISAMPLE_NONE || p.BackBufferCount > 3)
        return D3DERR_INVALIDCALL;
    if (p.BackBufferFormat == D3DFMT_UNKNOWN && p.Windowed) p.BackBufferFormat = D3DFMT_X8R8G8B8;
    if (!PixelSurface::IsColorFormat(p.BackBufferFormat)) return D3DERR_INVALIDCALL;
    if (p.EnableAutoDepthStencil && !PixelSurface::IsDepthFormat(p.AutoDepthStencilFormat))
        return D3DERR_INVALIDCALL;
    // IMMEDIATE maps to zero refreshes, so it needs its own exemption from the zero check.
    if (p.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE &&
        RefreshesPerPresent(p.PresentationInterval) == 0)
        return D3DERR_INVALIDCALL;
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0) {
        // A windowed device takes the client area of its window.
        UINT w = 0, h = 0;
        // Only a windowed device may leave a side at zero; a full-screen one must name both sides.
        if (!p.Windowed || !presenter || !presenter->ClientSize(&w, &h)) return D3DERR_INVALIDCALL;
        if (p.BackBufferWidth == 0) p.BackBufferWidth = w;
        if (p.BackBufferHeight == 0) p.BackBufferHeight = h;
    }
    // Checked again because the client area itself may measure zero on a side.
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0 || p.BackBufferWidth > kMaxSurfaceSide ||
        p.BackBufferHeight > kMaxSurfaceSide)
        return D3DERR_INVALIDCALL;
    if (p.BackBufferCount == 0) p.BackBufferCount = 1;
    return D3D_OK;
}

// *backBuffer must be null on entry, because the handler below releases whatever it holds. The
// back buffer is lockable only with D3DPRESENTFLAG_LOCKABLE_BACKBUFFER, and the depth surface is
// never lockable.
HRESULT Device9::MakeSwapChain(const D3DPRESENT_PARAMETERS& p, Surface9** backBuffer,
                               Surface9** depth) {
    try {
        bool lockable = (p.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0;
        auto pixels = std::make_shared<PixelSurface>(p.BackBufferFormat, p.BackBufferWidth,
                                                     p.BackBufferHeight, D3DUSAGE_RENDERTARGET,
                                                     D3DPOOL_DEFAULT, lockable);
        *backBuffer = new Surface9(link_, pixels, true);
        if (p.EnableAutoDepthStencil) {
            auto depthPixels = std::make_shared<PixelSurface>(
                p.AutoDepthStencilFormat, p.BackBufferWidth, p.BackBufferHeight,
                D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, false);
            *depth = new Surface9(link_, depthPixels, true);
        }
    } catch (const std::bad_alloc&) {
        // A back buffer made before the depth allocation failed is released, so a failure never
        // hands out a surface.
        if (*backBuffer) (*backBuffer)->Release();
        *backBuffer = nullptr;
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    return D3D_OK;
}

// The order keeps the counts right. The bindings are dropped first, then the device's own
// references to the old swap chain. The new surfaces are adopted without AddRef, and each gains
// one more reference from being bound, so a bound back buffer holds two.
void Device9::Install(const D3DPRESENT_PARAMETERS& p, Surface9* backBuffer, Surface9* depth) {
    ReleaseBindings();
    if (backBuffer_) backBuffer_->Release();
    if (autoDepth_) autoDepth_->Release();
    backBuffer_ = backBuffer;
    autoDepth_ = depth;
    Replace(renderTarget_, backBuffer_);
    Replace(depthStencil_, autoDepth_);
    parameters_ = p;
    // The defaults are told whether an automatic depth surface exists and the new back-buffer
    // size.
    state_.SetDefaults(autoDepth_ != nullptr, p.BackBufferWidth, p.BackBufferHeight);
    inScene_ = false;
    // A successful Create or Reset ends any not-reset state and any open scene.
    cooperative_ = D3D_OK;
}

void Device9::ReleaseBindings() {
    for (auto& texture : textures_) Replace(texture, static_cast<Texture9*>(nullptr));
    Replace(renderTarget_, static_cast<Surface9*>(nullptr));
    Replace(depthStencil_, static_cast<Surface9*>(nullptr));
}

// The device's own swap-chain reference counts 1, and each binding adds 1. A back buffer bound as
// render target therefore expects 2, and a count of 3 means the application still holds it, which
// makes Reset refuse.
bool Device9::HeldOutside(Surface9* surface) const {
    if (!surface) return false;
    ULONG own = 1 + (renderTarget_ == surface ? 1 : 0) + (depthStencil_ == surface ? 1 : 0);
    return surface->RefCount() > own;
}

HRESULT Device9::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDirect3DDevice9) {
        *object = static_cast<IDirect3DDevice9*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Device9::AddRef() {
    return ++refs_;
}

ULONG Device9::Release() {
    ULONG left = --refs_;
    // Deleting runs the destructor, which takes the link's mutex and flushes the queue.
    if (left == 0) delete this;
    return left;
}

HRESULT Device9::TestCooperativeLevel() {
    Lock lock(link_->mutex);
    // A nonzero answer from Enter is an injected result and is returned unchanged, here and in
    // every method below; zero lets the call run.
    if (HRESULT hr = HookState::Get().Enter(Call::TestCooperativeLevel)) return hr;
    return cooperative_;
}

HRESULT Device9::Reset(D3DPRESENT_PARAMETERS* parameters) {
    Lock lock(link_->mutex);
    // Windowed is logged as the first argument, so tests can tell full-screen resets from windowed
    // ones.
    HRESULT hr = HookState::Get().Enter(Call::Reset, parameters ? parameters->Windowed : 0);
    // A null parameter pointer is handled like an injected failure: the device is left needing
    // another Reset unless it is already lost.
    if (FAILED(hr) || !parameters) {
        // A failed reset leaves the device waiting for another one.
        if (cooperative_ != D3DERR_DEVICELOST) cooperative_ = D3DERR_DEVICENOTRESET;
        return FAILED(hr) ? hr : D3DERR_INVALIDCALL;
    }
    // A lost device stays lost here; only SetCooperativeLevel moves it on to
    // D3DERR_DEVICENOTRESET.
    if (cooperative_ == D3DERR_DEVICELOST) return D3DERR_DEVICELOST;
    // Queued work is rasterised into the old targets before they are replaced.
    queue_.Flush();
    D3DPRESENT_PARAMETERS next = *parameters;
    HWND window = next.hDeviceWindow ? next.hDeviceWindow : focusWindow_;
    // The presenter is remade only when the window changes.
    if (window != presenterWindow_) {
        presenter_ = CreateWindowPresenter(window);
        presenterWindow_ = window;
    }
    Surface9* backBuffer = nullptr;
    Surface9* depth = nullptr;
    // Reset is refused while any default-pool object exists or the application still holds a
    // swap-chain surface; hr is a success code on reaching this line.
    if (link_->defaultPoolObjects > 0 || HeldOutside(backBuffer_) || HeldOutside(autoDepth_))
        hr = D3DERR_INVALIDCALL;
    if (SUCCEEDED(hr)) hr = CompleteParameters(next, presenter_.get());
    if (SUCCEEDED(hr)) hr = MakeSwapChain(next, &backBuffer, &depth);
    if (FAILED(hr)) {
        // Any failure leaves the old swap chain installed and the device waiting for another
        // Reset.
        cooperative_ = D3DERR_DEVICENOTRESET;
        return hr;
    }
    Install(next, backBuffer, depth);
    *parameters = next;
    return D3D_OK;
}

HRESULT Device9::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                         const RGNDATA* dirtyRegion) {
    (void)dirtyRegion;
    // Computed under the lock and waited for after it is released.
    uint32_t due = 0;
    {
        Lock lock(link_->mutex);
        if (HRESULT hr = HookState::Get().Enter(Call::Present)) return hr;
        // Flip and discard chains present whole frames only.
        if (sourceRect || destRect || inScene_) return D3DERR_INVALIDCALL;
        if (Lost()) return D3DERR_DEVICELOST;
        queue_.Flush();
        // Counted even when there is no display, so tests without a window still see presents.
        ++presentCount_;
        PixelView frame = BackBufferView();
        std::unique_ptr<Presenter> other;
        Presenter* shown = presenter_.get();
        // An override window gets a temporary presenter that is destroyed when this block ends;
        // the device keeps its own.
        if (destWindowOverride && destWindowOverride != presenterWindow_) {
            other = CreateWindowPresenter(destWindowOverride);
            shown = other.get();
        }
        // A frame kept in memory has no display to wait for.
        if (!shown) return D3D_OK;
        shown->Present(frame);
        // The refresh count comes from the interval chosen at Create or Reset, and the rate from
        // the presenter that showed the frame.
        due = pacer_.Schedule(RefreshesPerPresent(parameters_.PresentationInterval),
                              shown->RefreshRate());
    }
    // Waited for without the lock, so that other threads may use the device.
    Platform::WaitForClock(due);
    return D3D_OK;
}

HRESULT Device9::BeginScene() {
    Lock lock(link_->mutex);
    if (HRESULT hr = HookState::Get().Enter(Call::BeginScene)) return hr;
    // Scenes do not nest.
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device9::EndScene() {
    Lock lock(link_->mutex);
    if (HRESULT hr = HookState::Get().Enter(Call::EndScene)) return hr;
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    // Ending a scene rasterises its queued work, so the target is complete before the next Present
    // or readback.
    queue_.Flush();
    return D3D_OK;
}

HRESULT Device9::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                       DWORD stencil) {
    Lock lock(link_->mutex);
    if (HRESULT hr = HookState::Get().Enter(Call::Clear, count, flags)) return hr;
    (void)z;
    (void)stencil;
    // count and rects must agree: zero with null, or a positive count with an array.
    if ((count > 0) != (rects != nullptr)) return D3DERR_INVALIDCALL;
    const DWORD known = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
    if (flags == 0 || (flags & ~known)) return D3DERR_INVALIDCALL;
    // Depth and stencil clears need a bound depth surface, and stencil clears also need the D24S8
    // format.
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depthStencil_)
        return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_STENCIL) && depthStencil_->Pixels().Format() != D3DFMT_D24S8)
        return D3DERR_INVALIDCALL;
    // Depth and stencil flags are only checked, never applied, and a lost device accepts the clear
    // without doing it.
    if (Lost() || !(flags & D3DCLEAR_TARGET)) return D3D_OK;  // depth is not kept
    PixelSurface& target = renderTarget_->Pixels();
    const D3DVIEWPORT9& vp = state_.viewport;
    LONG vx0 = LONG(vp.X), vy0 = LONG(vp.Y);
    // The sum is taken in 64 bits so X + Width cannot wrap, then clamped to the target: X 700 with
    // Width 200 on an 800-wide target ends at 800.
    LONG vx1 = LONG(std::min<uint64_t>(uint64_t(vp.X) + vp.Width, target.Width()));
    LONG vy1 = LONG(std::min<uint64_t>(uint64_t(vp.Y) + vp.Height, target.Height()));
    try {
        if (count == 0) {
            queue_.AddFill(target, vx0, vy0, vx1, vy1, color);
            return D3D_OK;
        }
        for (DWORD i = 0; i < count; ++i) {
            const D3DRECT& r = rects[i];
            // Each rectangle is cut to the viewport: (0,0)-(100,100) with a viewport starting at X
            // 50 fills x from 50 to 100.
            queue_.AddFill(target, std::max(r.x1, vx0), std::max(r.y1, vy0), std::min(r.x2, vx1),
                           std::min(r.y2, vy1), color);
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}

HRESULT Device9::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    Lock lock(link_->mutex);
    if (HRESULT hr = HookState::Get().Enter(Call::SetTransform, state)) return hr;
    if (!matrix) return D3DERR_INVALIDCALL;
    switch (state) {
        case D3DTS_WORLD:
            state_.world = *matrix;
            return D3D_OK;
        case D3DTS_VIEW:
            state_.view = *matrix;
            return D3D_OK;
        case D3DTS_PROJECTION:
            state_.projection = *matrix;
            return D3D_OK;
        default:
            break;
    }
    // D3DTS_TEXTURE0 through D3DTS_TEXTURE7 are consecutive, giving the eight texture-transform
    // slots.
    if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7) {
        state_.textureTransforms[state - D3DTS_TEXTURE0] = *matrix;
        return D3D_OK;
    }
    return D3DERR_INVALIDCALL;
}

HRESULT Device9::SetViewport(const D3DVIEWPORT9* viewport) {
    Lock lock(link_->mutex);
    if (HRESULT hr = HookState::Get().Enter(Call::SetViewport, viewport ? viewport->Width : 0,
                                            viewport ? viewport->Height : 0))
        return hr;
    if (!viewport) return D3DERR_INVALIDCALL;
    const PixelSurface& target = renderTarget_->Pixels();
    // The viewport must fit inside the current target, with 0 <= MinZ <= MaxZ <= 1. The test is
    // written negated so that a NaN depth, which fails every comparison, is refused too.
    if (uint64_t(viewport->X) + viewport->Width > target.Width() ||
        uint64_t(viewport->Y) + viewport->Height > target.Height() ||
        !(viewport->MinZ >= 0.0f && viewport->MinZ <= viewport->MaxZ && viewport->MaxZ <= 1.0f))
        return D3DERR_INVALIDCALL;
    state_.viewport = *viewport;
    return D3D_OK;
}

HRESULT Device9::SetMaterial(const D3DMATERIAL9* material) {
    Lock lock(link_->mutex);
    if (HRESULT hr = HookState::Get().Enter(Call::SetMaterial, 0, 0, material)) return hr;
    if (!material) return D3DERR_INVALIDCALL;
    state_.material = *material;
    return D3D_OK;
}

HRESULT Device9::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    Lock lock(link_->mutex);
    if (HRESULT hr = HookState::Get().Enter(Call::SetRenderState, state, value)) return hr;
    if (state >= kRenderStateCount) return D3DERR_INVALIDCALL;
    state_.renderStates[state] = value;
    return D3D_OK;
}

HRESULT Device9::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) {
    Lock lock(link_->mutex);
    if (HRESULT hr = HookState::Get().Enter(Call::SetTexture, stage, 0, texture)) return hr;
    if (stage >= kMaxStages) return D3DERR_INVALIDCALL;
    Texture9* own = nullptr;
    // A null texture unbinds the stage; a non-null one must resolve through Texture9::From with
    // this device's link, or the call is refused and the binding kept.
    if (texture && !(own = Texture9::From(texture, link_.get()))) return D3DERR_INVALIDCALL;
    Replace(textures_[stage], own);
    return D3D_OK;
}

HRESULT Device9::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    Lock lock(link_->mutex);
    if (HRESULT hr = HookState::Get().Enter(Call::SetTextureStageState, stage, type)) return hr;
    // Type 0 is refused, as is any type at or above kStageStateCount.
    if (stage >= kMaxStages || type == 0 || type >= kStageStateCount) return D3DERR_INVALIDCALL;
    state_.stageStates[stage][type] = value;
    return D3D_OK;
}

HRESULT Device9::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) {
    Lock lock(link_->mutex);
    if (HRESULT hr = HookState::Get().Enter(Call::SetSamplerState, sampler, type)) return hr;
    if (sampler >= kMaxSamplers || type == 0 || type >= kSamplerStateCount)
        return D3DERR_INVALIDCALL;
    state_.samplerStates[sampler][type] = value;
    return D3D_OK;
}

HRESULT Device9::SetFVF(DWORD fvf) {
    Lock lock(link_->mutex);
    if (HRESULT hr = HookState::Get().Enter(Call::SetFVF, fvf)) return hr;
    // Stored without checks; ParseFvf validates the format when a draw uses it.
    state_.fvf = fvf;
    return D3D_OK;
}

HRESULT Device9::DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount,
                                 const void* vertexData, UINT vertexStride) {
    Lock lock(link_->mutex);
    if (HRESULT hr = HookState::Get().Enter(Call::DrawPrimitiveUP, primitiveType, primitiveCount,
                                            vertexData))
        return hr;
    // Draws are accepted only between BeginScene and EndScene.
    if (!vertexData || primitiveCount == 0 || vertexStride == 0 || !inScene_)
        return D3DERR_INVALIDCALL;
    if (primitiveType != D3DPT_TRIANGLELIST && primitiveType != D3DPT_LINELIST)
        return D3DERR_INVALIDCALL;
    VertexLayout layout;
    if (!Rasterizer::ParseFvf(state_.fvf, &layout) || vertexStride < layout.size)
        return D3DERR_INVALIDCALL;
    // A lost device accepts valid draws and drops them.
    if (Lost()) return D3D_OK;
    // The last vertex is read up to its layout's size only.
    const size_t vertices = size_t(primitiveCount) * (primitiveType == D3DPT_LINELIST ? 2 : 3);
    // Two triangles give 6 vertices; with stride 32 and a 28-byte layout that is 5 * 32 + 28 = 188
    // bytes.
    const size_t bytes = (vertices - 1) * vertexStride + layout.size;
    try {
        queue_.AddDraw(state_, renderTarget_->Pixels(), textures_, primitiveType, primitiveCount,
                       vertexData, bytes, vertexStride);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}

HRESULT Device9::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                               D3DPOOL pool, IDirect3DTexture9** texture, HANDLE* sharedHandle) {
    Lock lock(link_->mutex);
    // The out pointer is nulled before Enter, so even an injected failure leaves it null.
    if (texture) *texture = nullptr;
    if (HRESULT hr = HookState::Get().Enter(Call::CreateTexture, width, height)) return hr;
    if (!texture || sharedHandle || levels != 1) return D3DERR_INVALIDCALL;
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8 && format != D3DFMT_DXT5)
        return D3DERR_INVALIDCALL;
    if (!PixelSurface::IsValidSize(format, width, height) || width > caps_.MaxTextureWidth ||
        height > caps_.MaxTextureHeight)
        return D3DERR_INVALIDCALL;
    // Power-of-two sides are required only when the caps set POW2 without NONPOW2CONDITIONAL.
    bool pow2Only = (caps_.TextureCaps & D3DPTEXTURECAPS_POW2) &&
                    !(caps_.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL);
    if (pow2Only && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))) return D3DERR_INVALIDCALL;
    if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM)
        return D3DERR_INVALIDCALL;
    if (usage != 0 && usage != D3DUSAGE_RENDERTARGET) return D3DERR_INVALIDCALL;
    // Render-target textures must be in the default pool and may not be DXT5.
    if (usage == D3DUSAGE_RENDERTARGET && (pool != D3DPOOL_DEFAULT || format == D3DFMT_DXT5))
        return D3DERR_INVALIDCALL;
    // The last constructor argument makes every pool except the default one lockable.
    try {
        // Default-pool textures live in video memory: they cannot be locked.
        auto pixels = std::make_shared<PixelSurface>(format, width, height, usage, pool,
                                                     pool != D3DPOOL_DEFAULT);
        *texture = new Texture9(link_, pixels);
    } catch (const std::bad_alloc&) {
        // The error code tells video-memory exhaustion (default pool) from system-memory
        // exhaustion.
        return pool == D3DPOOL_DEFAULT ? D3DERR_OUTOFVIDEOMEMORY : E_OUTOFMEMORY;
    }
    return D3D_OK;
}

HRESULT Device9::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format,
                                             D3DPOOL pool, IDirect3DSurface9** surface,
                                             HANDLE* sharedHandle) {
    Lock lock(link_->mutex);
    if (surface) *surface = nullptr;
    if (HRESULT hr = HookState::Get().Enter(Call::CreateOffscreenPlainSurface, width, height))
        return hr;
    if (!surface || sharedHandle || !PixelSurface::IsColorFormat(format) ||
        (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_SYSTEMMEM) || width == 0 || height == 0 ||
        width > kMaxSurfaceSide || height > kMaxSurfaceSide)
        return D3DERR_INVALIDCALL;
    try {
        // Offscreen plain surfaces are always lockable, in either pool.
        auto pixels = std::make_shared<PixelSurface>(format, width, height, 0, pool, true);
        *surface = new Surface9(link_, pixels, false);
    } catch (const std::bad_alloc&) {
        return pool == D3DPOOL_DEFAULT ? D3DERR_OUTOFVIDEOMEMORY : E_OUTOFMEMORY;
    }
    return D3D_OK;
}

HRESULT Device9::GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                     IDirect3DSurface9* destSurface) {
    Lock lock(link_->mutex);
    if (HRESULT hr = HookState::Get().Enter(Call::GetRenderTargetData, 0, 0, renderTarget))
        return hr;
    Surface9* source = Surface9::From(renderTarget, link_.get());
    Surface9* dest = Surface9::From(destSurface, link_.get());
    if (!source || !dest) return D3DERR_INVALIDCALL;
    // Flushing before the checks makes the source hold all queued draws when it is copied.
    queue_.Flush();
    PixelSurface& from = source->Pixels();
    PixelSurface& to = dest->Pixels();
    // Readback needs a render-target source, a system-memory destination of the same size and
    // format, and neither surface locked.
    if (!(from.Usage() & D3DUSAGE_RENDERTARGET) || to.Pool() != D3DPOOL_SYSTEMMEM ||
        from.Width() != to.Width() || from.Height() != to.Height() ||
        from.Format() != to.Format() || from.IsLocked() || to.IsLocked())
        return D3DERR_INVALIDCALL;
    // A lost device still checks its arguments first, so invalid calls report INVALIDCALL rather
    // than DEVICELOST.
    if (Lost()) return D3DERR_DEVICELOST;
    to.CopyFrom(from);
    return D3D_OK;
}

HRESULT Device9::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                           D3DMULTISAMPLE_TYPE multiSample,
                                           DWORD multisampleQuality, BOOL discard,
                                           IDirect3DSurface9** surface, HANDLE* sharedHandle) {
    Lock lock(link_->mutex);
    if (surface) *surface = nullptr;
    if (HRESULT hr = HookState::Get().Enter(Call::CreateDepthStencilSurface, width, height))
        return hr;
    (void)discard;
    if (!surface || sharedHandle || !PixelSurface::IsDepthFormat(format) ||
        multiSample != D3DMULTISAMPLE_NONE || multisampleQuality != 0 || width == 0 ||
        height == 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
        return D3DERR_INVALIDCALL;
    try {
        auto pixels = std::make_shared<PixelSurface>(format, width, height, D3DUSAGE_DEPTHSTENCIL,
                                                     D3DPOOL_DEFAULT, false);
        *surface = new Surface9(link_, pixels, false);
    } catch (const std::bad_alloc&) {
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    return D3D_OK;
}

HRESULT Device9::SetRenderTarget(DWORD renderTargetIndex, IDirect3DSurface9* renderTarget) {
    Lock lock(link_->mutex);
    if (HRESULT hr =
            HookState::Get().Enter(Call::SetRenderTarget, renderTargetIndex, 0, renderTarget))
        return hr;
    Surface9* own = Surface9::From(renderTarget, link_.get());
    // Only index 0, and only a surface with render-target usage; unlike the depth setter, null is
    // refused.
    if (renderTargetIndex != 0 || !own || !(own->Pixels().Usage() & D3DUSAGE_RENDERTARGET))
        return D3DERR_INVALIDCALL;
    // Queued work is finished against the old target before it is swapped out.
    queue_.Flush();
    Replace(renderTarget_, own);
    // A new target resets the viewport to the whole of it.
    const PixelSurface& pixels = own->Pixels();
    // The viewport MinZ and MaxZ return to 0 and 1 along with the full-target rectangle.
    state_.viewport = D3DVIEWPORT9{0, 0, pixels.Width(), pixels.Height(), 0.0f, 1.0f};
    return D3D_OK;
}

HRESULT Device9::GetRenderTarget(DWORD renderTargetIndex, IDirect3DSurface9** renderTarget) {
    Lock lock(link_->mutex);
    if (renderTarget) *renderTarget = nullptr;
    if (HRESULT hr = HookState::Get().Enter(Call::GetRenderTarget, renderTargetIndex)) return hr;
    if (!renderTarget) return D3DERR_INVALIDCALL;
    if (renderTargetIndex != 0) return D3DERR_NOTFOUND;
    // The caller gets its own reference and must release it.
    renderTarget_->AddRef();
    *renderTarget = renderTarget_;
    return D3D_OK;
}

HRESULT Device9::SetDepthStencilSurface(IDirect3DSurface9* newZStencil) {
    Lock lock(link_->mutex);
    if (HRESULT hr = HookState::Get().Enter(Call::SetDepthStencilSurface, 0, 0, newZStencil))
        return hr;
    Surface9* own = nullptr;
    if (newZStencil) {
        own = Surface9::From(newZStencil, link_.get());
        // A null surface unbinds depth; a non-null one needs depth-stencil usage.
        if (!own || !(own->Pixels().Usage() & D3DUSAGE_DEPTHSTENCIL)) return D3DERR_INVALIDCALL;
    }
    Replace(depthStencil_, own);
    return D3D_OK;
}

HRESULT Device9::GetDepthStencilSurface(IDirect3DSurface9** zStencilSurface) {
    Lock lock(link_->mutex);
    if (zStencilSurface) *zStencilSurface = nullptr;
    if (HRESULT hr = HookState::Get().Enter(Call::GetDepthStencilSurface)) return hr;
    if (!zStencilSurface) return D3DERR_INVALIDCALL;
    // D3DERR_NOTFOUND means no depth surface is bound, for example after
    // SetDepthStencilSurface(nullptr).
    if (!depthStencil_) return D3DERR_NOTFOUND;
    depthStencil_->AddRef();
    *zStencilSurface = depthStencil_;
    return D3D_OK;
}

// The level is stored as given, without checking it.
void Device9::SetCooperativeLevel(HRESULT level) {
    Lock lock(link_->mutex);
    cooperative_ = level;
}

// Pending work is flushed so the view shows every queued draw; pitch and pixel fields are filled
// as in SurfacePixels.
PixelView Device9::BackBufferView() {
    Lock lock(link_->mutex);
    queue_.Flush();
    const PixelSurface& pixels = backBuffer_->Pixels();
    PixelView view;
    view.pixels = pixels.Row(0);
    view.width = pixels.Width();
    view.height = pixels.Height();
    view.pitchInPixels = pixels.Pitch() / 4;
    view.format = pixels.Format();
    view.content = pixels.Content();
    return view;
}

// A copy, so callers read a snapshot that later calls do not change.
PipelineState Device9::StateCopy() {
    Lock lock(link_->mutex);
    return state_;
}

IDirect3DBaseTexture9* Device9::BoundTexture(DWORD stage) {
    Lock lock(link_->mutex);
    // Out-of-range stages answer null; no reference is added.
    return stage < kMaxStages ? textures_[stage] : nullptr;
}

int Device9::PresentCount() {
    Lock lock(link_->mutex);
    return presentCount_;
}

int Device9::RepeatedBatches() {
    Lock lock(link_->mutex);
    return queue_.Repeats();
}

int Device9::DrawnBatches() {
    Lock lock(link_->mutex);
    return queue_.Drawn();
}

int Device9::CoveredFills() {
    Lock lock(link_->mutex);
    return queue_.CoveredFills();
}

}  // namespace SoftD3D
