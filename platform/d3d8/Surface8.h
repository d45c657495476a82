#pragma once
// IDirect3DSurface8 over one version-9 surface: an image, depth or swap-chain
// surface of its own, or the level of a texture (whose references count on
// the texture).
#include <atomic>

#include "platform/d3d8/D3D8.h"

namespace SoftD3D8 {

class Surface8 final : public IDirect3DSurface8 {
public:
    // A surface of its own, taking over one reference on `inner`.
    explicit Surface8(IDirect3DSurface9* inner);
    // A texture level: AddRef and Release go to the container, which keeps
    // the level alive; the inner level is set once by SetLevel.
    explicit Surface8(IUnknown* container);
    ~Surface8() override;
    Surface8(const Surface8&) = delete;
    Surface8& operator=(const Surface8&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDesc(D3DSURFACE_DESC8* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    IDirect3DSurface9* Inner() const { return inner_; }
    void SetLevel(IDirect3DSurface9* level) { inner_ = level; }
    // References held on this surface (on the container for a level).
    ULONG RefCount() const;

    // A device reset replaces the swap chain only when nothing else holds
    // its surfaces, and this wrapper's reference would count as such a
    // holder. The device, sole owner, lets it go for the reset and takes it
    // back when the reset fails.
    void Detach();
    void Reattach();

    // Our own surface, or null.
    static Surface8* From(IDirect3DSurface8* surface);

private:
    IUnknown* container_ = nullptr;
    IDirect3DSurface9* inner_ = nullptr;
    bool ownsInner_ = false;
    std::atomic<ULONG> refs_{1};
};

}  // namespace SoftD3D8
