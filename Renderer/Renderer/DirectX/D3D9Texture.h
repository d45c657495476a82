#pragma once
// A Direct3D 9 texture. Ordinary textures live in D3DPOOL_MANAGED and survive
// a device reset; render targets live in D3DPOOL_DEFAULT, are registered with
// the renderer, released before each reset and rebuilt (empty) after it.
// ".dds" files go block for block into a DXT5 texture.
//
// Threading: every operation that touches the pixels or the device holds
// the renderer's device lock (RendererLock).
#include <cstdint>
#include <memory>
#include <string>

#include "Renderer/Renderer/DirectX/D3DFrameBuffer.h"
#include "Renderer/Renderer/DirectX/D3DTexture.h"
#include "platform/d3d9/D3D9.h"

namespace Engine {

class D3D9Texture : public D3DTexture {
public:
    // Pixel-format code of a texture loaded from ".dds".
    static constexpr int kFormatDxt5 = 13;

    D3D9Texture();
    ~D3D9Texture() override;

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
    // 128-byte header. A shorter payload fails and keeps the old texture; a
    // longer one (further mipmap levels) fills the level and ignores the rest.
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
    // A power-of-two render target registered with the renderer.
    bool CreateRenderTarget(int width, int height);
    // Copies a width x height block of ARGB pixels to (x, y), turned a
    // quarter clockwise when `rotated`. Into the waiting buffer, or into the
    // device texture through a lock of that block alone, so the rest of a
    // shared atlas keeps its pixels. False for a render target, a compressed
    // texture, a block that does not fit, or when neither exists.
    bool WriteRegion(const uint32_t* pixels, int width, int height, int x, int y, bool rotated);
    // A width x height block at (x, y) as ARGB pixels, from the waiting
    // buffer or from the device (render targets through a system-memory copy).
    bool ReadRegion(int x, int y, int width, int height, uint32_t* out);

    // Set by the renderer from the shared pointer it hands out.
    void SetSelf(const std::shared_ptr<D3D9Texture>& self) { mSelf = self; }
    IDirect3DTexture9* GetDeviceTexture() const { return mDeviceTexture; }
    bool IsRenderTarget() const { return mRenderTarget != 0; }
    D3DFrameBuffer& GetFrameBuffer() { return mFrameBuffer; }

protected:
    void DiscardDeviceTexture() override;

private:
    bool ReadSurfaceRegion(IDirect3DSurface9* surface, int x, int y, int width, int height,
                           uint32_t* out);

    uint8_t mRenderTarget = 0;
    uint8_t mInResetList = 0;
    IDirect3DTexture9* mDeviceTexture = nullptr;  // one reference owned
    std::weak_ptr<D3D9Texture> mSelf;
    D3DFrameBuffer mFrameBuffer;
};

}  // namespace Engine
