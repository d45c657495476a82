#pragma once
// An image whose pixels live in one OpenGL texture, possibly as a rectangle
// of a shared atlas texture. A missing or undecodable file still gives a
// usable 32 x 32 red-and-blue checkerboard. Images made with Create are
// render targets: OpenGL keeps their picture bottom-up, which their texture
// corners and row offset account for.
#include <memory>

#include "Renderer/Renderer/OpenGl/GlTexture.h"
#include "graphics/Image.h"

namespace Engine {

class GlImage : public Image {
public:
    GlImage();
    ~GlImage() override;

    // Drops the texture and the atlas placement.
    void Release() override;
    // Binds nothing: the renderer binds images itself.
    bool ApplyToStage(int) override { return false; }
    // A new texture from the renderer holding a zeroed w x h buffer; empty
    // (and no texture) when it cannot be made.
    std::shared_ptr<ImageTexture> AcquireTexture(int width, int height) override;
    std::shared_ptr<ImageTexture> GetTexture() override { return mTexture; }
    // False for a texture of another device.
    bool SetTexture(std::shared_ptr<ImageTexture> texture) override;
    bool IsTextureCurrent() const override { return mTextureCurrent != 0; }
    // Registers the texture for upload at the end of the frame (or its first
    // use). False when the file did not decode; the image then holds the
    // checkerboard.
    bool LoadFromFile(const std::string& colorPath, const std::string& alphaPath) override;
    // A render target of w x h in a texture with power-of-two sides.
    bool Create(int width, int height) override;
    // ARGB pixels, rows top down, as for every device.
    bool SetPixels(int width, int height, const uint32_t* pixels) override;
    uint32_t* MapPixel(uint32_t* pixel) override { return pixel; }
    bool ReadPixels(int x, int y, int width, int height, uint32_t* buffer) override;
    bool OwnsTexture() const override { return mTexture != nullptr; }

    // Drops the held texture and takes a new one from the current renderer;
    // empty without a renderer.
    std::shared_ptr<GlTexture> CreateTexture();
    const std::shared_ptr<GlTexture>& GetGlTexture() const { return mTexture; }
    // Frame statistics: the texture is counted once per frame, its byte size
    // into `statA` and, when other images share it, 1 into `statB`.
    bool AccountTextureUse(int frame, int& statA, int& statB);

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetTextureRowOffset() const { return mTextureRowOffset; }
    // Set by the renderer from the shared pointer it hands out, so that it can
    // hold the image weakly as its render target.
    void SetSelf(const std::shared_ptr<GlImage>& self) { mSelf = self; }
    std::shared_ptr<GlImage> GetSelf() const { return mSelf.lock(); }

private:
    void DropTexture();

    std::shared_ptr<GlTexture> mTexture;
    std::weak_ptr<GlImage> mSelf;
};

}  // namespace Engine
