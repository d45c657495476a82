/*
 * Wraps a version-9 texture with a reference count of its own. Its embedded level surface sends
 * AddRef and Release to the texture, so a level held by a caller keeps the texture alive.
 * GetSurfaceLevel fills the level's inner pointer once, from the first successful request, and
 * then hands out that same object.
 */
#include "platform/d3d8/Texture8.h"

#include "platform/d3d8/HookState8.h"

namespace SoftD3D8 {

// The level's container is this texture.
Texture8::Texture8(IDirect3DTexture9* inner) : inner_(inner), level_(this) {}

Texture8::~Texture8() {
    inner_->Release();
}

HRESULT Texture8::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDirect3DResource8 ||
        riid == IID_IDirect3DBaseTexture8 || riid == IID_IDirect3DTexture8) {
        *object = static_cast<IDirect3DTexture8*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Texture8::AddRef() {
    return ++refs_;
}

ULONG Texture8::Release() {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT Texture8::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
    // Nulled before the hook check, so an armed failure also leaves null.
    if (surface) *surface = nullptr;
    if (HRESULT hr = HookState8::Get().Enter(Call::TextureGetSurfaceLevel, level, 0, 0, this))
        return hr;
    if (!surface) return D3DERR_INVALIDCALL;
    IDirect3DSurface9* inner = nullptr;
    HRESULT hr = inner_->GetSurfaceLevel(level, &inner);
    if (FAILED(hr)) return hr;
    {
        std::lock_guard<std::mutex> lock(levelMutex_);
        // The lock keeps two concurrent first requests from both setting the inner pointer.
        if (!level_.Inner()) level_.SetLevel(inner);
    }
    // The reference added by the version-9 call is given back at once. The level's pointer then
    // stays valid through inner_.
    inner->Release();
    // This goes to the texture's count, so the caller releases the texture when it releases the
    // surface.
    level_.AddRef();
    *surface = &level_;
    return D3D_OK;
}

HRESULT Texture8::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
    if (HRESULT hr = HookState8::Get().Enter(Call::TextureLockRect, level, flags, 0, this))
        return hr;
    return inner_->LockRect(level, lockedRect, rect, flags);
}

HRESULT Texture8::UnlockRect(UINT level) {
    if (HRESULT hr = HookState8::Get().Enter(Call::TextureUnlockRect, level, 0, 0, this)) return hr;
    return inner_->UnlockRect(level);
}

Texture8* Texture8::From(IDirect3DBaseTexture8* texture) {
    return dynamic_cast<Texture8*>(texture);
}

}  // namespace SoftD3D8
