/*
 * Implements a COM surface over a shared PixelSurface and the device's DeviceLink. A standalone
 * surface keeps its own atomic reference count, starting at 1, and deletes itself at zero, while a
 * texture level forwards AddRef and Release to its container. The public calls take the device
 * mutex and let HookState veto the call first. A lock also flushes queued draws so that the pixels
 * are current.
 */
#include "platform/d3d9/Surface9.h"

#include "platform/d3d9/HookState.h"

namespace SoftD3D {

Surface9::Surface9(std::shared_ptr<DeviceLink> link, std::shared_ptr<PixelSurface> pixels,
                   bool implicit)
    : link_(std::move(link)), pixels_(std::move(pixels)) {
    // Swap-chain surfaces and texture levels never count toward defaultPoolObjects, and the
    // destructor undoes only what the constructor counted.
    countsAsDefaultPool_ = !implicit && pixels_->Pool() == D3DPOOL_DEFAULT;
    if (countsAsDefaultPool_) {
        std::lock_guard<std::recursive_mutex> lock(link_->mutex);
        ++link_->defaultPoolObjects;
    }
}

Surface9::Surface9(IUnknown* container, std::shared_ptr<DeviceLink> link,
                   std::shared_ptr<PixelSurface> pixels)
    : container_(container), link_(std::move(link)), pixels_(std::move(pixels)) {}

Surface9::~Surface9() {
    if (countsAsDefaultPool_) {
        std::lock_guard<std::recursive_mutex> lock(link_->mutex);
        --link_->defaultPoolObjects;
    }
}

HRESULT Surface9::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDirect3DResource9 || riid == IID_IDirect3DSurface9) {
        *object = static_cast<IDirect3DSurface9*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Surface9::AddRef() {
    if (container_) return container_->AddRef();
    return ++refs_;
}

ULONG Surface9::Release() {
    if (container_) return container_->Release();
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

// Adding and then releasing a reference on the container yields the container's current count.
ULONG Surface9::RefCount() const {
    if (container_) {
        container_->AddRef();
        return container_->Release();
    }
    return refs_.load();
}

HRESULT Surface9::GetDesc(D3DSURFACE_DESC* desc) {
    std::lock_guard<std::recursive_mutex> lock(link_->mutex);
    if (HRESULT hr = HookState::Get().Enter(Call::SurfaceGetDesc, 0, 0, this)) return hr;
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = pixels_->Desc();
    return D3D_OK;
}

void Surface9::FlushDeviceDraws() {
    std::lock_guard<std::recursive_mutex> lock(link_->mutex);
    link_->FlushDraws();
}

HRESULT Surface9::LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
    std::lock_guard<std::recursive_mutex> lock(link_->mutex);
    if (HRESULT hr = HookState::Get().Enter(Call::SurfaceLockRect, flags, 0, this)) return hr;
    // Queued draws are rasterised before the pixels are exposed to the caller.
    link_->FlushDraws();
    return pixels_->Lock(lockedRect, rect, flags);
}

HRESULT Surface9::UnlockRect() {
    std::lock_guard<std::recursive_mutex> lock(link_->mutex);
    if (HRESULT hr = HookState::Get().Enter(Call::SurfaceUnlockRect, 0, 0, this)) return hr;
    return pixels_->Unlock();
}

Surface9* Surface9::From(IDirect3DSurface9* surface, const DeviceLink* link) {
    // Returns null both for a foreign implementation and for a surface of another device.
    auto* own = dynamic_cast<Surface9*>(surface);
    return own && own->link_.get() == link ? own : nullptr;
}

}  // namespace SoftD3D
