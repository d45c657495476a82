#pragma once
// An image whose pixels live in a Direct3D texture, shared by the Direct3D
// devices: the texture it holds, the operations that only manage that
// texture, and the render-target protocol the renderer's frames call.
// Images of one atlas share one texture.
#include <memory>

#include "Renderer/Renderer/DirectX/D3DTexture.h"
#include "graphics/Image.h"

namespace Engine {

class D3DImage : public Image {
public:
    ~D3DImage() override;

    // Drops the texture reference, nothing else.
    void Release() override;
    // A new texture from the renderer holding a zeroed w x h buffer; null
    // (and no texture) when it cannot be made.
    std::shared_ptr<ImageTexture> AcquireTexture(int width, int height) override;
    // Uploads waiting pixels first.
    std::shared_ptr<ImageTexture> GetTexture() override;
    // False for a texture of another device.
    bool SetTexture(std::shared_ptr<ImageTexture> texture) override;
    bool IsTextureCurrent() const override { return mTextureCurrent != 0; }
    uint32_t* MapPixel(uint32_t* pixel) override { return pixel; }
    bool OwnsTexture() const override { return mTexture != nullptr; }

    // Drops the held texture and takes a new one from the current renderer;
    // null without a renderer.
    std::shared_ptr<D3DTexture> ReplaceTexture();
    // Frame statistics: an uploaded texture is counted once per frame, its
    // byte size into `statA` and, when other images share it, 1 into `statB`.
    bool AccountTextureUse(int frame, int& statA, int& statB);
    // Draw into the texture between these (the renderer's BeginFrame and
    // EndFrame call them); false without a texture.
    virtual bool BeginRenderTarget() = 0;
    virtual bool EndRenderTarget() = 0;

    bool HasTexture() const { return mTexture != nullptr; }
    // Set by the renderer from the shared pointer it hands out, so that the
    // renderer can hold the image weakly as its render target.
    void SetSelf(const std::shared_ptr<D3DImage>& self) { mSelf = self; }
    std::shared_ptr<D3DImage> GetSelf() const { return mSelf.lock(); }

protected:
    std::shared_ptr<D3DTexture> mTexture;
    std::weak_ptr<D3DImage> mSelf;
};

}  // namespace Engine
