/*
 * Forwards surface calls to the version-9 surface after the hook check. A surface of its own
 * counts its own references and releases the inner surface when deleted. A texture level sends its
 * counts to the container and never owns its inner surface. Detach and Reattach drop and retake
 * the inner reference of an owning surface only.
 */
#include "platform/d3d8/Surface8.h"

#include "platform/d3d8/HookState8.h"
#include "platform/d3d8/Translate8.h"

namespace SoftD3D8 {

Surface8::Surface8(IDirect3DSurface9* inner) : inner_(inner), ownsInner_(true) {}

Surface8::Surface8(IUnknown* container) : container_(container) {}

Surface8::~Surface8() {
    // This is false for levels and for detached surfaces, so neither releases anything.
    if (ownsInner_) inner_->Release();
}

HRESULT Surface8::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDirect3DSurface8) {
        *object = static_cast<IDirect3DSurface8*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Surface8::AddRef() {
    // For a level, the count returned is the container's.
    if (container_) return container_->AddRef();
    return ++refs_;
}

ULONG Surface8::Release() {
    if (container_) return container_->Release();
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

ULONG Surface8::RefCount() const {
    if (container_) {
        container_->AddRef();
        // AddRef then Release reads the container's count without changing it, since Release
        // returns what is left.
        return container_->Release();
    }
    return refs_.load();
}

void Surface8::Detach() {
    // Levels and surfaces that are already detached are skipped, so a second call releases nothing
    // more.
    if (!ownsInner_ || container_) return;
    inner_->Release();
    ownsInner_ = false;
}

void Surface8::Reattach() {
    if (ownsInner_ || container_) return;
    inner_->AddRef();
    ownsInner_ = true;
}

HRESULT Surface8::GetDesc(D3DSURFACE_DESC8* desc) {
    if (HRESULT hr = HookState8::Get().Enter(Call::SurfaceGetDesc, 0, 0, 0, this)) return hr;
    if (!desc) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC inner{};
    HRESULT hr = inner_->GetDesc(&inner);
    // The caller's desc is written only on success.
    if (SUCCEEDED(hr)) *desc = ToDesc8(inner);
    return hr;
}

HRESULT Surface8::LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
    if (HRESULT hr = HookState8::Get().Enter(Call::SurfaceLockRect, flags, 0, 0, this)) return hr;
    return inner_->LockRect(lockedRect, rect, flags);
}

HRESULT Surface8::UnlockRect() {
    if (HRESULT hr = HookState8::Get().Enter(Call::SurfaceUnlockRect, 0, 0, 0, this)) return hr;
    return inner_->UnlockRect();
}

Surface8* Surface8::From(IDirect3DSurface8* surface) {
    // Any surface of another class gives null.
    return dynamic_cast<Surface8*>(surface);
}

}  // namespace SoftD3D8
