/*
 * Device8 implements the version-8 device over a software Direct3D 9 device that it owns one
 * reference to. Each call first goes through HookState8::Enter, which logs it; a nonzero answer is
 * an injected failure that is returned untouched. The call is then checked against version-8
 * rules, translated and forwarded. The device keeps its own references: wrappers of the swap chain
 * back buffer and auto depth surface, and the bound render target, depth surface and textures.
 * These are guarded by a recursive mutex and rebuilt by Reset.
 */
#include "platform/d3d8/Device8.h"

#include <new>

#include "platform/d3d8/HookState8.h"
#include "platform/d3d8/Surface8.h"
#include "platform/d3d8/Texture8.h"

namespace SoftD3D8 {
namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// AddRef comes before Release, so replacing a slot with the object it already holds never lets the
// count pass through zero.
template <typename T>
void Replace(T*& slot, T* value) {
    if (value) value->AddRef();
    if (slot) slot->Release();
    slot = value;
}

}  // namespace

// Registering here is what lets LastDevice find it; the destructor unregisters it first.
Device8::Device8(IDirect3DDevice9* inner) : inner_(inner) {
    HookState8::Get().AddDevice(this);
}

Device8::~Device8() {
    HookState8::Get().RemoveDevice(this);
    {
        Lock lock(mutex_);
        ReleaseBindings();
        ReleaseSwapChain();
    }
    // The inner device is released last, after the wrappers of the surfaces that came from it.
    inner_->Release();
}

// Takes over the caller's reference to inner, releasing it if the allocation fails. If wrapping
// the swap chain fails, the new device is released rather than returned. Its destructor frees
// whatever WrapSwapChain had wrapped.
HRESULT Device8::Create(IDirect3DDevice9* inner, IDirect3DDevice8** device) {
    auto* made = new (std::nothrow) Device8(inner);
    if (!made) {
        inner->Release();
        return E_OUTOFMEMORY;
    }
    HRESULT hr;
    {
        Lock lock(made->mutex_);
        hr = made->WrapSwapChain();
    }
    if (FAILED(hr)) {
        made->Release();
        return hr;
    }
    *device = made;
    return D3D_OK;
}

// Wraps the current back buffer and depth surface; each Surface8 takes over the reference the
// getter returned. Both are then bound as the version-8 render target and depth surface. For a
// back buffer bound as target, backBuffer_ and renderTarget_ each hold one reference to the same
// wrapper.
HRESULT Device8::WrapSwapChain() {
    IDirect3DSurface9* backBuffer = nullptr;
    HRESULT hr = inner_->GetRenderTarget(0, &backBuffer);
    if (FAILED(hr)) return hr;
    backBuffer_ = new (std::nothrow) Surface8(backBuffer);
    if (!backBuffer_) {
        backBuffer->Release();
        return E_OUTOFMEMORY;
    }
    IDirect3DSurface9* depth = nullptr;
    hr = inner_->GetDepthStencilSurface(&depth);
    if (SUCCEEDED(hr)) {
        autoDepth_ = new (std::nothrow) Surface8(depth);
        if (!autoDepth_) {
            depth->Release();
            return E_OUTOFMEMORY;
        }
    } else if (hr != D3DERR_NOTFOUND) {
        return hr;
    }
    Replace(renderTarget_, backBuffer_);
    Replace(depthStencil_, autoDepth_);
    return D3D_OK;
}

void Device8::ReleaseSwapChain() {
    Replace(backBuffer_, static_cast<Surface8*>(nullptr));
    Replace(autoDepth_, static_cast<Surface8*>(nullptr));
}

void Device8::ReleaseBindings() {
    for (auto& texture : textures_) Replace(texture, static_cast<Texture8*>(nullptr));
    Replace(renderTarget_, static_cast<Surface8*>(nullptr));
    Replace(depthStencil_, static_cast<Surface8*>(nullptr));
}

// The device's own share is the swap-chain slot plus one for each binding slot holding the
// surface. Example: a back buffer bound as target gives 2, so a count of 3 means a caller still
// holds it and this answers false.
bool Device8::HeldOnlyHere(const Surface8* surface) const {
    if (!surface) return true;
    ULONG own = 1 + (renderTarget_ == surface ? 1 : 0) + (depthStencil_ == surface ? 1 : 0);
    return surface->RefCount() <= own;
}

// Calling Reset with no parameters puts the version-9 device in the same wait-for-reset state a
// failed reset leaves, as the header promises.
HRESULT Device8::RefuseReset(HRESULT hr) {
    inner_->Reset(nullptr);
    return hr;
}

HRESULT Device8::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDirect3DDevice8) {
        *object = static_cast<IDirect3DDevice8*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Device8::AddRef() {
    return ++refs_;
}

ULONG Device8::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT Device8::TestCooperativeLevel() {
    if (HRESULT hr = HookState8::Get().Enter(Call::TestCooperativeLevel)) return hr;
    return inner_->TestCooperativeLevel();
}

HRESULT Device8::Reset(D3DPRESENT_PARAMETERS8* parameters) {
    Lock lock(mutex_);
    if (HRESULT hr = HookState8::Get().Enter(Call::Reset, parameters ? parameters->Windowed : 0))
        return RefuseReset(hr);
    D3DPRESENT_PARAMETERS next{};
    if (!parameters || !ToParameters9(*parameters, &next)) return RefuseReset(D3DERR_INVALIDCALL);
    // When the caller still holds a swap-chain surface, the wrapper keeps its
    // reference and the version-9 device refuses the reset, as it should.
    bool detach = HeldOnlyHere(backBuffer_) && HeldOnlyHere(autoDepth_);
    if (detach) {
        if (backBuffer_) backBuffer_->Detach();
        if (autoDepth_) autoDepth_->Detach();
    }
    // Detach runs only when no caller holds a swap-chain surface; otherwise the wrappers keep the
    // inner surfaces referenced. On failure the detached wrappers are reattached so they stay
    // usable.
    HRESULT hr = inner_->Reset(&next);
    if (FAILED(hr)) {
        if (detach) {
            if (backBuffer_) backBuffer_->Reattach();
            if (autoDepth_) autoDepth_->Reattach();
        }
        return hr;
    }
    // The version-9 device has dropped every binding and its old swap chain.
    ReleaseBindings();
    ReleaseSwapChain();
    *parameters = ToParameters8(next);
    return WrapSwapChain();
}

HRESULT Device8::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                         const RGNDATA* dirtyRegion) {
    if (HRESULT hr = HookState8::Get().Enter(Call::Present)) return hr;
    return inner_->Present(sourceRect, destRect, destWindowOverride, dirtyRegion);
}

HRESULT Device8::BeginScene() {
    if (HRESULT hr = HookState8::Get().Enter(Call::BeginScene)) return hr;
    return inner_->BeginScene();
}

HRESULT Device8::EndScene() {
    if (HRESULT hr = HookState8::Get().Enter(Call::EndScene)) return hr;
    return inner_->EndScene();
}

HRESULT Device8::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                       DWORD stencil) {
    if (HRESULT hr = HookState8::Get().Enter(Call::Clear, count, flags, color)) return hr;
    return inner_->Clear(count, rects, flags, color, z, stencil);
}

HRESULT Device8::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) {
    if (HRESULT hr = HookState8::Get().Enter(Call::SetTransform, state, 0, 0, matrix)) return hr;
    return inner_->SetTransform(state, matrix);
}

// The hook logs before the null check, so an injected failure wins over INVALIDCALL; Width and
// Height log as 0 for null.
HRESULT Device8::SetViewport(const D3DVIEWPORT8* viewport) {
    if (HRESULT hr = HookState8::Get().Enter(Call::SetViewport, viewport ? viewport->Width : 0,
                                             viewport ? viewport->Height : 0))
        return hr;
    if (!viewport) return D3DERR_INVALIDCALL;
    D3DVIEWPORT9 inner = ToViewport9(*viewport);
    return inner_->SetViewport(&inner);
}

HRESULT Device8::SetMaterial(const D3DMATERIAL8* material) {
    if (HRESULT hr = HookState8::Get().Enter(Call::SetMaterial, 0, 0, 0, material)) return hr;
    if (!material) return D3DERR_INVALIDCALL;
    D3DMATERIAL9 inner = ToMaterial9(*material);
    return inner_->SetMaterial(&inner);
}

HRESULT Device8::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    if (HRESULT hr = HookState8::Get().Enter(Call::SetRenderState, state, value)) return hr;
    // Version-8 states end at D3DRS_NORMALORDER; later version-9 states such as D3DRS_BLENDFACTOR
    // are refused.
    if (state > D3DRS_NORMALORDER) return D3DERR_INVALIDCALL;
    if ((state == D3DRS_SRCBLEND || state == D3DRS_DESTBLEND) && !IsVersion8Blend(value))
        return D3DERR_INVALIDCALL;
    return inner_->SetRenderState(state, value);
}

HRESULT Device8::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
    Lock lock(mutex_);
    if (HRESULT hr = HookState8::Get().Enter(Call::SetTexture, stage, 0, 0, texture)) return hr;
    Texture8* own = texture ? Texture8::From(texture) : nullptr;
    // Stages at or past kMaxStages8 are refused; so is a texture that is not a Texture8, since it
    // has no inner texture.
    if ((texture && !own) || stage >= kMaxStages8) return D3DERR_INVALIDCALL;
    HRESULT hr = inner_->SetTexture(stage, own ? own->Inner() : nullptr);
    // The binding table changes only after the inner device accepts, so it always mirrors what the
    // inner device has bound.
    if (SUCCEEDED(hr)) Replace(textures_[stage], own);
    return hr;
}

HRESULT Device8::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    if (HRESULT hr = HookState8::Get().Enter(Call::SetTextureStageState, stage, type, value))
        return hr;
    // Filters and addressing go to sampler states, refused types fail, and the rest go through as
    // version-9 stage states.
    StageStateTarget target = MapStageState(type);
    if (stage >= kMaxStages8 || target.kind == StageStateTarget::kRefused)
        return D3DERR_INVALIDCALL;
    if (target.kind == StageStateTarget::kSampler)
        return inner_->SetSamplerState(stage, D3DSAMPLERSTATETYPE(target.type), value);
    return inner_->SetTextureStageState(stage, type, value);
}

HRESULT Device8::SetVertexShader(DWORD handle) {
    if (HRESULT hr = HookState8::Get().Enter(Call::SetVertexShader, handle)) return hr;
    // No programmable shader can exist: only vertex formats are handles.
    if (handle & D3DFVF_RESERVED0) return D3DERR_INVALIDCALL;
    return inner_->SetFVF(handle);
}

HRESULT Device8::DrawPrimitiveUP(D3DPRIMITIVETYPE primitiveType, UINT primitiveCount,
                                 const void* vertexData, UINT vertexStride) {
    if (HRESULT hr = HookState8::Get().Enter(Call::DrawPrimitiveUP, primitiveType, primitiveCount,
                                             vertexStride, vertexData))
        return hr;
    return inner_->DrawPrimitiveUP(primitiveType, primitiveCount, vertexData, vertexStride);
}

HRESULT Device8::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                               D3DPOOL pool, IDirect3DTexture8** texture) {
    // Output pointers are cleared before the hook, so an injected failure also leaves null for the
    // caller.
    if (texture) *texture = nullptr;
    if (HRESULT hr = HookState8::Get().Enter(Call::CreateTexture, width, height, format)) return hr;
    if (!texture) return D3DERR_INVALIDCALL;
    IDirect3DTexture9* inner = nullptr;
    HRESULT hr = inner_->CreateTexture(width, height, levels, usage, format, pool, &inner, nullptr);
    if (FAILED(hr)) return hr;
    auto* made = new (std::nothrow) Texture8(inner);
    if (!made) {
        inner->Release();
        return E_OUTOFMEMORY;
    }
    *texture = made;
    return D3D_OK;
}

// Shared by the surface factories: passes a creation failure through, otherwise moves inner's
// reference into a new Surface8.
HRESULT Device8::Wrap(HRESULT created, IDirect3DSurface9* inner, IDirect3DSurface8** surface) {
    if (FAILED(created)) return created;
    auto* made = new (std::nothrow) Surface8(inner);
    if (!made) {
        inner->Release();
        return E_OUTOFMEMORY;
    }
    *surface = made;
    return D3D_OK;
}

HRESULT Device8::CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                                    IDirect3DSurface8** surface) {
    if (surface) *surface = nullptr;
    if (HRESULT hr = HookState8::Get().Enter(Call::CreateImageSurface, width, height, format))
        return hr;
    if (!surface) return D3DERR_INVALIDCALL;
    IDirect3DSurface9* inner = nullptr;
    // Version 8's lockable image surface becomes a version-9 offscreen plain surface in system
    // memory.
    HRESULT hr = inner_->CreateOffscreenPlainSurface(width, height, format, D3DPOOL_SYSTEMMEM,
                                                     &inner, nullptr);
    return Wrap(hr, inner, surface);
}

HRESULT Device8::CopyRects(IDirect3DSurface8* sourceSurface, const RECT* sourceRects,
                           UINT rectCount, IDirect3DSurface8* destinationSurface,
                           const POINT* destPoints) {
    if (HRESULT hr = HookState8::Get().Enter(Call::CopyRects, rectCount, 0, 0, sourceSurface,
                                             destinationSurface))
        return hr;
    Surface8* source = Surface8::From(sourceSurface);
    Surface8* dest = Surface8::From(destinationSurface);
    // Only the whole-surface read-back of a render target is offered.
    if (!source || !dest || sourceRects || rectCount != 0 || destPoints) return D3DERR_INVALIDCALL;
    // The version-8 copy becomes a read-back of the whole render target into the destination.
    return inner_->GetRenderTargetData(source->Inner(), dest->Inner());
}

HRESULT Device8::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                           D3DMULTISAMPLE_TYPE multiSample,
                                           IDirect3DSurface8** surface) {
    if (surface) *surface = nullptr;
    if (HRESULT hr =
            HookState8::Get().Enter(Call::CreateDepthStencilSurface, width, height, format))
        return hr;
    if (!surface) return D3DERR_INVALIDCALL;
    IDirect3DSurface9* inner = nullptr;
    // Version 8 has no multisample quality or discard flag, so both go as 0 and FALSE.
    HRESULT hr = inner_->CreateDepthStencilSurface(width, height, format, multiSample, 0, FALSE,
                                                   &inner, nullptr);
    return Wrap(hr, inner, surface);
}

HRESULT Device8::SetRenderTarget(IDirect3DSurface8* renderTarget, IDirect3DSurface8* newZStencil) {
    Lock lock(mutex_);
    if (HRESULT hr =
            HookState8::Get().Enter(Call::SetRenderTarget, 0, 0, 0, renderTarget, newZStencil))
        return hr;
    // A null target means the current one is kept, and a null depth means depth is unbound.
    // Replacing renderTarget_ with itself below keeps its count, thanks to Replace's order.
    Surface8* target = renderTarget ? Surface8::From(renderTarget) : renderTarget_;
    Surface8* depth = newZStencil ? Surface8::From(newZStencil) : nullptr;
    if (!target || (newZStencil && !depth)) return D3DERR_INVALIDCALL;
    // Depth first: a new target also resets the viewport, which a refused
    // call must leave alone.
    IDirect3DSurface9* oldDepth = depthStencil_ ? depthStencil_->Inner() : nullptr;
    HRESULT hr = inner_->SetDepthStencilSurface(depth ? depth->Inner() : nullptr);
    if (FAILED(hr)) return hr;
    if (renderTarget) {
        hr = inner_->SetRenderTarget(0, target->Inner());
        if (FAILED(hr)) {
            // The old depth surface is restored so a refused call leaves the device as it was.
            inner_->SetDepthStencilSurface(oldDepth);
            return hr;
        }
    }
    Replace(renderTarget_, target);
    Replace(depthStencil_, depth);
    return D3D_OK;
}

HRESULT Device8::GetRenderTarget(IDirect3DSurface8** renderTarget) {
    Lock lock(mutex_);
    if (renderTarget) *renderTarget = nullptr;
    if (HRESULT hr = HookState8::Get().Enter(Call::GetRenderTarget)) return hr;
    if (!renderTarget) return D3DERR_INVALIDCALL;
    if (!renderTarget_) return D3DERR_NOTFOUND;
    // The caller gets its own reference, as version 8's getters give.
    renderTarget_->AddRef();
    *renderTarget = renderTarget_;
    return D3D_OK;
}

HRESULT Device8::GetDepthStencilSurface(IDirect3DSurface8** zStencilSurface) {
    Lock lock(mutex_);
    if (zStencilSurface) *zStencilSurface = nullptr;
    if (HRESULT hr = HookState8::Get().Enter(Call::GetDepthStencilSurface)) return hr;
    if (!zStencilSurface) return D3DERR_INVALIDCALL;
    if (!depthStencil_) return D3DERR_NOTFOUND;
    depthStencil_->AddRef();
    *zStencilSurface = depthStencil_;
    return D3D_OK;
}

// No reference is added; stages at or past kMaxStages8 read as null.
IDirect3DBaseTexture8* Device8::BoundTexture(DWORD stage) {
    Lock lock(mutex_);
    return stage < kMaxStages8 ? textures_[stage] : nullptr;
}

}  // namespace SoftD3D8
