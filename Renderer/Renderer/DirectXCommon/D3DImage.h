#pragma once
// An image whose pixels live in a Direct3D texture, shared by the Direct3D
// devices: loading from files (a red and blue checkerboard when the file is
// missing), render-target images, pixels set by the caller, atlas images
// written into their rectangle of the shared texture, and the render-target
// protocol the renderer's frames call. Images of one atlas share one texture.
// The texture comes from the current renderer, so the image works the same
// on either device.
#include <memory>

#include "Renderer/Renderer/DirectXCommon/D3DTexture.h"
#include "graphics/Image.h"

namespace Engine {

class D3DImage : public Image {
public:
    ~D3DImage() override;

    // Drops the texture reference, nothing else.
    void Release() override;
    // Sets up `stage` for this image's texture; the caller binds the texture
    // itself through SetMaterial.
    bool ApplyToStage(int stage) override;
    // A new texture from the renderer holding a zeroed w x h buffer; null
    // (and no texture) when it cannot be made.
    std::shared_ptr<ImageTexture> AcquireTexture(int width, int height) override;
    // Uploads waiting pixels first.
    std::shared_ptr<ImageTexture> GetTexture() override;
    // False for a texture of another kind of device.
    bool SetTexture(std::shared_ptr<ImageTexture> texture) override;
    bool IsTextureCurrent() const override { return mTextureCurrent != 0; }
    // False when the files do not decode; the image then holds a 32 x 32
    // checkerboard (an atlas image keeps its rectangle untouched instead).
    bool LoadFromFile(const std::string& colorPath, const std::string& alphaPath) override;
    // A render-target image of w x h on a power-of-two texture.
    bool Create(int width, int height) override;
    // False when the texture could not be made or written.
    bool SetPixels(int width, int height, const uint32_t* pixels) override;
    uint32_t* MapPixel(uint32_t* pixel) override { return pixel; }
    bool ReadPixels(int x, int y, int width, int height, uint32_t* buffer) override;
    bool OwnsTexture() const override { return mTexture != nullptr; }

    // Drops the held texture and takes a new one from the current renderer;
    // null without a renderer.
    std::shared_ptr<D3DTexture> ReplaceTexture();
    // Frame statistics: an uploaded texture is counted once per frame, its
    // byte size into `statA` and, when other images share it, 1 into `statB`.
    bool AccountTextureUse(int frame, int& statA, int& statB);
    // Draw into the texture between these (the renderer's BeginFrame and
    // EndFrame call them); false without a texture.
    bool BeginRenderTarget();
    bool EndRenderTarget();

    bool HasTexture() const { return mTexture != nullptr; }
    D3DTexture* GetD3DTexture() const { return mTexture.get(); }
    // Set by the renderer from the shared pointer it hands out, so that the
    // renderer can hold the image weakly as its render target.
    void SetSelf(const std::shared_ptr<D3DImage>& self) { mSelf = self; }
    std::shared_ptr<D3DImage> GetSelf() const { return mSelf.lock(); }

    // 32 x 32 ARGB pixels: opaque red where row + column is even, opaque blue
    // where it is odd.
    static std::unique_ptr<uint32_t[]> MakeCheckerboard();

protected:
    // The colour file decoded straight into a new device texture, which then
    // replaces the held one; false, changing nothing, when it does not decode
    // there or the image is in an atlas or holds a texture not yet uploaded.
    bool LoadStraightIntoTexture(const std::string& colorPath, const std::string& alphaPath);

    std::shared_ptr<D3DTexture> mTexture;
    std::weak_ptr<D3DImage> mSelf;
};

}  // namespace Engine
