#pragma once
// IDirect3DSurface9: an offscreen plain surface, a depth surface, a back
// buffer, or a level of a texture (whose references count on the texture).
#include <atomic>
#include <memory>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/DeviceLink.h"
#include "platform/d3d9/PixelSurface.h"

namespace SoftD3D {

class Surface9 final : public IDirect3DSurface9 {
public:
    // A surface of its own; default-pool ones block Reset while alive unless
    // they belong to the swap chain (implicit).
    Surface9(std::shared_ptr<DeviceLink> link, std::shared_ptr<PixelSurface> pixels, bool implicit);
    // A texture level: AddRef and Release go to the container.
    Surface9(IUnknown* container, std::shared_ptr<DeviceLink> link,
             std::shared_ptr<PixelSurface> pixels);
    ~Surface9() override;
    Surface9(const Surface9&) = delete;
    Surface9& operator=(const Surface9&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    PixelSurface& Pixels() { return *pixels_; }
    const DeviceLink* Link() const { return link_.get(); }
    // Rasterises the device's queued draws, so that Pixels() is current.
    void FlushDeviceDraws();
    // References held on this surface (on the container for a level).
    ULONG RefCount() const;

    // Our own surface of the given device, or null.
    static Surface9* From(IDirect3DSurface9* surface, const DeviceLink* link);

private:
    IUnknown* container_ = nullptr;
    std::shared_ptr<DeviceLink> link_;
    std::shared_ptr<PixelSurface> pixels_;
    bool countsAsDefaultPool_ = false;
    std::atomic<ULONG> refs_{1};
};

}  // namespace SoftD3D
