#pragma once
// IDirect3DTexture8 over one version-9 texture, with a reference count of its
// own and one level surface that is the same object every time it is asked for.
#include <atomic>
#include <mutex>

#include "platform/d3d8/D3D8.h"
#include "platform/d3d8/Surface8.h"

namespace SoftD3D8 {

class Texture8 final : public IDirect3DTexture8 {
public:
    // Takes over one reference on `inner`.
    explicit Texture8(IDirect3DTexture9* inner);
    Texture8(const Texture8&) = delete;
    Texture8& operator=(const Texture8&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect,
                     DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    IDirect3DTexture9* Inner() const { return inner_; }
    ULONG RefCount() const { return refs_.load(); }

    // Our own texture, or null.
    static Texture8* From(IDirect3DBaseTexture8* texture);

private:
    ~Texture8() override;

    IDirect3DTexture9* inner_;
    // The level needs no reference of its own: the inner texture keeps it.
    Surface8 level_;
    std::mutex levelMutex_;
    std::atomic<ULONG> refs_{1};
};

}  // namespace SoftD3D8
