#pragma once
// A Direct3D texture of either device. Ordinary textures live in
// D3DPOOL_MANAGED and survive a device reset; render targets live in
// D3DPOOL_DEFAULT, are registered with the renderer, released before each
// reset and rebuilt (empty) after it. ".dds" files go block for block into a
// DXT5 texture. One copy for both devices: `Api` (D3D9Api, D3D8Api) names
// the interfaces and the calls in which the two versions differ. The members
// are defined in D3DTextureOfImpl.h and instantiated once per device.
//
// Threading: every operation that touches the pixels or the device holds
// the renderer's device lock (RendererLock).
#include <cstdint>
#include <memory>
#include <string>

#include "Renderer/Renderer/DirectXCommon/D3DFrameBufferOf.h"
#include "Renderer/Renderer/DirectXCommon/D3DTexture.h"

namespace Engine {

template <class Api>
class D3DTextureOf : public D3DTexture {
public:
    using DeviceTexture = typename Api::DeviceTexture;
    using Surface = typename Api::Surface;

    D3DTextureOf();
    ~D3DTextureOf() override;

    // A device texture exists and no buffer waits.
    bool IsUploaded() const override;
    // Moves the waiting buffer into a new managed texture; on failure the
    // buffer keeps waiting, so the next GetTexture tries again.
    bool Upload() override;
    // The whole texture as a 24-bit BMP, upright.
    bool SaveBmp(const std::string& path) override;
    // A zeroed buffer of that size waits.
    bool CreateBlank(int width, int height) override;
    // path + ".dds": DXT5 blocks for exactly width x height pixels after the
    // 128-byte header. A shorter payload fails and keeps the old texture and
    // pixel-format code; a longer one (further mipmap levels) fills the level
    // and ignores the rest.
    bool LoadCompressedFile(const std::string& path, int width, int height) override;
    void ReleaseDeviceTexture() override;

    // Releases the frame buffer and the device texture.
    void ReleaseDeviceObjects();
    // ReleaseDeviceObjects, and leaves the renderer's render-target list.
    void ReleaseAndUnregister();
    // Before a device reset.
    void ReleaseIfRenderTarget();
    // After a device reset: a new, empty render texture of the same size.
    void RecreateIfRenderTarget();
    bool CreateDeviceRenderTexture(int width, int height);
    bool CreateRenderTarget(int width, int height) override;
    uint32_t* BeginFill(int width, int height, size_t& pitch) override;
    bool EndFill(bool keep) override;
    bool WriteRegion(const uint32_t* pixels, int width, int height, int x, int y,
                     bool rotated) override;
    bool ReadRegion(int x, int y, int width, int height, uint32_t* out) override;
    bool BeginRenderTarget() override { return mFrameBuffer.Begin(); }
    bool EndRenderTarget() override { return mFrameBuffer.End(); }

    // Set by the renderer from the shared pointer it hands out.
    void SetSelf(const std::shared_ptr<D3DTextureOf>& self) { mSelf = self; }
    DeviceTexture* GetDeviceTexture() const { return mDeviceTexture; }
    bool IsRenderTarget() const { return mRenderTarget != 0; }
    D3DFrameBufferOf<Api>& GetFrameBuffer() { return mFrameBuffer; }

protected:
    void DiscardDeviceTexture() override;

private:
    bool ReadSurfaceRegion(Surface* surface, int x, int y, int width, int height, uint32_t* out);

    uint8_t mRenderTarget = 0;
    uint8_t mInResetList = 0;
    uint8_t mFilling = 0;                     // the device texture is locked for BeginFill
    DeviceTexture* mDeviceTexture = nullptr;  // one reference owned
    // What the device texture holds: 0 (32-bit ARGB) or kFormatDxt5. The
    // reported pixel-format code may say otherwise (a Direct3D 8 texture
    // refilled after a ".dds" load keeps reporting 13), but reads and writes
    // go by the pixels that are really there.
    int mDeviceFormat = 0;
    std::weak_ptr<D3DTextureOf> mSelf;
    D3DFrameBufferOf<Api> mFrameBuffer;
};

}  // namespace Engine
