/*
 * Manages the one texture a Direct3D image holds through a shared pointer. ReplaceTexture takes a
 * new one from the current renderer, AcquireTexture adds a blank buffer to it, SetTexture adopts
 * another image's texture, and AccountTextureUse counts it once per frame.
 */
#include "Renderer/Renderer/DirectX/D3DImage.h"

#include "graphics/GraphicsServices.h"
#include "graphics/Renderer.h"

namespace Engine {

D3DImage::~D3DImage() = default;

void D3DImage::Release() {
    mTexture.reset();
}

std::shared_ptr<ImageTexture> D3DImage::AcquireTexture(int width, int height) {
    const std::shared_ptr<D3DTexture> texture = ReplaceTexture();
    // If the blank buffer cannot be made, the fresh texture is dropped and null is returned.
    if (texture && !texture->CreateBlank(width, height)) mTexture.reset();
    return mTexture;
}

std::shared_ptr<ImageTexture> D3DImage::GetTexture() {
    if (mTexture) mTexture->Upload();
    return mTexture;
}

bool D3DImage::SetTexture(std::shared_ptr<ImageTexture> texture) {
    // The same texture again is a success that changes nothing, not even the current flag.
    if (texture == mTexture) return true;
    std::shared_ptr<D3DTexture> own = std::dynamic_pointer_cast<D3DTexture>(texture);
    // A null texture is accepted and simply clears the image.
    if (texture && !own) return false;
    mTextureCurrent = own && own->IsUploaded() ? 1 : 0;
    mTexture = std::move(own);
    return true;
}

std::shared_ptr<D3DTexture> D3DImage::ReplaceTexture() {
    const std::shared_ptr<Renderer> renderer = GetCurrentRenderer();
    if (!renderer) return nullptr;
    // The old reference is dropped before the new texture is made; if the renderer's texture is
    // not a D3DTexture, the image ends with none.
    mTexture.reset();
    mTexture = std::dynamic_pointer_cast<D3DTexture>(renderer->CreateTexture());
    return mTexture;
}

bool D3DImage::AccountTextureUse(int frame, int& statA, int& statB) {
    // The last-used frame stamp makes a second call in the same frame return false, so a shared
    // texture's bytes are counted once.
    if (!mTexture || !mTexture->IsUploaded() || mTexture->GetLastUsedFrame() == frame) return false;
    mTexture->SetLastUsedFrame(frame);
    statA += mTexture->GetByteSize();
    // A use count above one means some other holder shares the texture.
    if (mTexture.use_count() > 1) statB += 1;
    return true;
}

}  // namespace Engine
