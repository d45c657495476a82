/*
 * Declares a texture with a single level, whose surface is a member and so lives exactly as long
 * as the texture.
 */
#pragma once
// IDirect3DTexture9 with one level.
#include <atomic>
#include <memory>

#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/DeviceLink.h"
#include "platform/d3d9/PixelSurface.h"
#include "platform/d3d9/Surface9.h"

namespace SoftD3D {

class Texture9 final : public IDirect3DTexture9 {
public:
    Texture9(std::shared_ptr<DeviceLink> link, std::shared_ptr<PixelSurface> level0);
    Texture9(const Texture9&) = delete;
    Texture9& operator=(const Texture9&) = delete;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect,
                     DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    PixelSurface& Level0() { return *pixels_; }
    const DeviceLink* Link() const { return link_.get(); }
    ULONG RefCount() const { return refs_.load(); }

    // Our own texture of the given device, or null.
    static Texture9* From(IDirect3DBaseTexture9* texture, const DeviceLink* link);

private:
    // Private, so only Release at a count of zero deletes a texture.
    ~Texture9() override;

    std::shared_ptr<DeviceLink> link_;
    std::shared_ptr<PixelSurface> pixels_;
    // Its AddRef and Release go to the texture, so its own count stays unused.
    Surface9 level_;
    // One reference for the creator.
    std::atomic<ULONG> refs_{1};
};

}  // namespace SoftD3D
