/*
 * Implements a one-level texture whose level-0 surface is an embedded Surface9 built with the
 * texture as its container, so references taken on the level count on the texture. The texture
 * adds itself to defaultPoolObjects when it is in the default pool. Each call takes the device
 * mutex and passes HookState before doing anything else.
 */
#include "platform/d3d9/Texture9.h"

#include "platform/d3d9/HookState.h"

namespace SoftD3D {

Texture9::Texture9(std::shared_ptr<DeviceLink> link, std::shared_ptr<PixelSurface> level0)
    : link_(link), pixels_(level0), level_(this, link, level0) {
    if (pixels_->Pool() == D3DPOOL_DEFAULT) {
        std::lock_guard<std::recursive_mutex> lock(link_->mutex);
        ++link_->defaultPoolObjects;
    }
}

Texture9::~Texture9() {
    if (pixels_->Pool() == D3DPOOL_DEFAULT) {
        std::lock_guard<std::recursive_mutex> lock(link_->mutex);
        --link_->defaultPoolObjects;
    }
}

HRESULT Texture9::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDirect3DResource9 ||
        riid == IID_IDirect3DBaseTexture9 || riid == IID_IDirect3DTexture9) {
        *object = static_cast<IDirect3DTexture9*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Texture9::AddRef() {
    return ++refs_;
}

ULONG Texture9::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT Texture9::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
    std::lock_guard<std::recursive_mutex> lock(link_->mutex);
    // On a vetoed call the output pointer is cleared, so the caller never reads a stale surface.
    if (HRESULT hr = HookState::Get().Enter(Call::TextureGetSurfaceLevel, level, 0, this)) {
        if (surface) *surface = nullptr;
        return hr;
    }
    if (!surface || level != 0) return D3DERR_INVALIDCALL;
    // This AddRef reaches the texture, which keeps the embedded level alive.
    level_.AddRef();
    *surface = &level_;
    return D3D_OK;
}

HRESULT Texture9::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
    std::lock_guard<std::recursive_mutex> lock(link_->mutex);
    if (HRESULT hr = HookState::Get().Enter(Call::TextureLockRect, level, flags, this)) return hr;
    // The flush happens before the level check, so even an invalid level rasterises queued draws.
    link_->FlushDraws();
    if (level != 0) return D3DERR_INVALIDCALL;
    return pixels_->Lock(lockedRect, rect, flags);
}

HRESULT Texture9::UnlockRect(UINT level) {
    std::lock_guard<std::recursive_mutex> lock(link_->mutex);
    if (HRESULT hr = HookState::Get().Enter(Call::TextureUnlockRect, level, 0, this)) return hr;
    if (level != 0) return D3DERR_INVALIDCALL;
    return pixels_->Unlock();
}

Texture9* Texture9::From(IDirect3DBaseTexture9* texture, const DeviceLink* link) {
    auto* own = dynamic_cast<Texture9*>(texture);
    return own && own->link_.get() == link ? own : nullptr;
}

}  // namespace SoftD3D
