/*
 * Implements the base texture's loading order, stamps and size checks, leaving the two file
 * loaders to the device classes.
 */
#include "graphics/ImageTexture.h"

#include "graphics/GraphicsServices.h"
#include "graphics/Renderer.h"
#include "graphics/TextureSizes.h"

namespace Engine {

namespace {

bool IsPowerOfTwo(int n) {
    const unsigned u = static_cast<unsigned>(n);
    // Zero passes, as 0 & (0 - 1) is 0; negative sides are rejected before this is called.
    return (u & (u - 1u)) == 0;
}

}  // namespace

ImageTexture::~ImageTexture() = default;

bool ImageTexture::LoadFile(const std::string& path, int a, int b, uint8_t loadFlag) {
    // The texture takes the source stamp before either loader runs, and falls back to 0 if both
    // fail.
    mStamp = mSourceStamp;
    mLoadFlag = loadFlag;
    if (LoadCompressedFile(path, a, b)) return true;
    if (LoadDecodedFile(path, a, b)) return true;
    mStamp = 0;
    return false;
}

// The base class writes nothing and always reports failure.
bool ImageTexture::SaveBmp(const std::string&) {
    return false;
}

bool ImageTexture::Create(int width, int height) {
    return CreateBlank(width, height);
}

bool ImageTexture::CheckSize(int width, int height) {
    return CheckSizeFor(width, height, RendererSupportsAnySize());
}

bool ImageTexture::CheckSizeFor(int width, int height, bool anySizeAllowed) {
    if (width < 0 || height < 0) return false;
    // Without a renderer there is no device limit to test against.
    if (const std::shared_ptr<Renderer> renderer = GetCurrentRenderer()) {
        const int maximum = renderer->GetMaxTextureSize();
        if (width > maximum || height > maximum) return false;
    }
    return anySizeAllowed || (IsPowerOfTwo(width) && IsPowerOfTwo(height));
}

}  // namespace Engine
