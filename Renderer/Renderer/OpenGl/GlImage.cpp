/*
 * Keeps an image's pixels in one shared GlTexture and tracks with mTextureCurrent whether that
 * texture matches the image. LoadFromFile, SetPixels and Create fill the texture's CPU pixel
 * buffer or make a render target, and the renderer does the upload. LoadFromFile writes either
 * into the image's rectangle of an atlas texture that is not yet uploaded or into a texture of its
 * own. On a renderer without arbitrary sizes it pads that texture to power-of-two sides. Texture
 * stamps decide whether a loaded texture is registered with the renderer. Release and the
 * destructor drop the texture and atlas placement before the base release.
 */
#include "Renderer/Renderer/OpenGl/GlImage.h"

#include "Renderer/Renderer/OpenGl/GlRenderer.h"
#include "graphics/GraphicsServices.h"
#include "graphics/ImagePixels.h"
#include "graphics/PixelCopy.h"
#include "graphics/RendererLock.h"
#include "graphics/TextureSizes.h"

namespace Engine {

namespace {

constexpr int kCheckerSide = 32;

// 32 x 32 R, G, B, A pixels: opaque red where row + column is odd, opaque
// blue where it is even.
std::unique_ptr<uint32_t[]> Checkerboard() {
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[kCheckerSide * kCheckerSide]);
    // Row i, column j: horizontally and vertically neighbouring pixels always differ.
    for (int i = 0; i < kCheckerSide; ++i)
        for (int j = 0; j < kCheckerSide; ++j)
            pixels[i * kCheckerSide + j] = (i + j) % 2 != 0 ? 0xFF0000FFu : 0xFFFF0000u;
    return pixels;
}

// Whether the texture's buffer holds width x height 32-bit pixels.
bool HasPixelBufferOfItsSize(const GlTexture& texture) {
    // Multiplies in size_t so large sides cannot overflow int; a larger buffer also passes. A 64 x
    // 32 texture needs at least 8192 bytes.
    return texture.HasPixelBuffer() &&
           texture.GetPixelBytes() >= static_cast<size_t>(texture.GetWidth()) *
                                          static_cast<size_t>(texture.GetHeight()) * 4;
}

}  // namespace

GlImage::GlImage() = default;

GlImage::~GlImage() {
    DropTexture();
    ClearAtlasPlacement();
    Image::Release();
}

void GlImage::DropTexture() {
    // Drops only this image's reference; other holders keep the texture alive.
    mTexture.reset();
    mTextureCurrent = 0;
}

void GlImage::Release() {
    DropTexture();
    ClearAtlasPlacement();
    Image::Release();
}

std::shared_ptr<GlTexture> GlImage::CreateTexture() {
    const std::shared_ptr<Renderer> renderer = GetCurrentRenderer();
    if (!renderer) return nullptr;
    DropTexture();
    // Empty when the renderer's texture is not a GlTexture, which callers see as failure.
    mTexture = std::dynamic_pointer_cast<GlTexture>(renderer->CreateTexture());
    return mTexture;
}

std::shared_ptr<ImageTexture> GlImage::AcquireTexture(int width, int height) {
    if (!CreateTexture()) return nullptr;
    // On failure the texture is dropped, so the result is empty.
    if (!mTexture->CreateBlank(width, height)) DropTexture();
    return mTexture;
}

bool GlImage::SetTexture(std::shared_ptr<ImageTexture> texture) {
    // The same pointer, including both empty, needs no work.
    if (texture == mTexture) return true;
    std::shared_ptr<GlTexture> glTexture = std::dynamic_pointer_cast<GlTexture>(texture);
    // A non-null texture of another type is refused and the current texture is kept.
    if (texture && !glTexture) return false;
    DropTexture();
    // Current when its stamp has reached its source stamp; an empty texture counts as not current.
    mTextureCurrent = glTexture && glTexture->GetStamp() >= glTexture->GetSourceStamp() ? 1 : 0;
    mTexture = std::move(glTexture);
    return true;
}

bool GlImage::LoadFromFile(const std::string& colorPath, const std::string& alphaPath) {
    int width = 0;
    int height = 0;
    std::unique_ptr<uint32_t[]> pixels =
        LoadImageWithAlpha(colorPath, alphaPath, width, height, true);
    // On a decode failure the method carries on with the checkerboard but still returns false.
    bool result = pixels != nullptr;
    if (!result) {
        pixels = Checkerboard();
        width = kCheckerSide;
        height = kCheckerSide;
    }

    // The lock is held until the method returns.
    RendererLock lock;
    uint32_t keptStamp = 0;
    if (mTexture) keptStamp = mTexture->BumpStamp();

    if (mInAtlas) {
        // Writing into the atlas is done only before its upload; otherwise the placement is
        // cleared and the image gets its own texture below.
        if (mTexture && !mTexture->IsUploaded()) {
            GlTexture& texture = *mTexture;
            // Copies into the rectangle at mAtlasX, mAtlasY, rotated when flagged, with a row
            // stride of texture width x 4 bytes. A failure returns before any size changes.
            if (!HasPixelBufferOfItsSize(texture) ||
                !CopyPixelsToRect(texture.GetPixelBuffer(), texture.GetWidth(), texture.GetHeight(),
                                  texture.GetWidth() * 4, pixels.get(), width, height, mAtlasX,
                                  mAtlasY, mRotatedInAtlas != 0))
                return false;
            pixels.reset();
        } else {
            ClearAtlasPlacement();
        }
    }

    if (!mInAtlas) {
        // An uploaded texture is replaced rather than rewritten.
        if (!mTexture || mTexture->IsUploaded()) CreateTexture();
        if (!mTexture) return false;
        int textureWidth = width;
        int textureHeight = height;
        // Example: a 100 x 60 file gets a 128 x 64 texture and is copied into its top-left corner.
        if (!RendererSupportsAnySize()) {
            textureWidth = NextPowerOfTwo(width);
            textureHeight = NextPowerOfTwo(height);
        }
        if (textureWidth == width && textureHeight == height) {
            // On failure the pixels are dropped and the result is false, but the sizes below are
            // still set.
            if (!mTexture->AdoptPixels(pixels, width, height)) {
                pixels.reset();
                result = false;
            }
            mTexCoords = Quad(0.0f, 0.0f, 1.0f, 1.0f);
        } else {
            // Copies only when the blank texture exists and its buffer is big enough; otherwise
            // the pixels are just dropped.
            if (mTexture->CreateBlank(textureWidth, textureHeight) &&
                HasPixelBufferOfItsSize(*mTexture))
                CopyPixelsToRect(mTexture->GetPixelBuffer(), textureWidth, textureHeight,
                                 textureWidth * 4, pixels.get(), width, height, 0, 0, false);
            pixels.reset();
        }
    }

    mWidth = width;
    mHeight = height;
    mTextureCurrent = 1;
    SetSourceFiles(colorPath, alphaPath);

    // keptStamp is 0 when the image had no texture before loading.
    if (mTexture && keptStamp >= mTexture->GetSourceStamp()) {
        if (const std::shared_ptr<GlRenderer> renderer = GetCurrentGlRenderer())
            renderer->RegisterTexture(mTexture);
    }
    return result;
}

bool GlImage::Create(int width, int height) {
    Release();
    const std::shared_ptr<Renderer> renderer = GetCurrentRenderer();
    if (!renderer) return false;
    // Example with a maximum of 2048: width 300 gives 512 and u of 300/512; width 3000 gives 2048
    // and u of 1.
    const int maximum = renderer->GetMaxTextureSize();
    const int textureWidth = width < maximum ? NextPowerOfTwo(width) : maximum;
    const int textureHeight = height < maximum ? NextPowerOfTwo(height) : maximum;
    if (!mTexture || mTexture.use_count() > 1) CreateTexture();
    if (!mTexture || !mTexture->CreateRenderTarget(textureWidth, textureHeight, false))
        return false;

    // OpenGL keeps the drawn picture bottom-up: the image's top row is
    // texture row height - 1, its bottom row texture row 0.
    const float u = width > maximum ? 1.0f : float(width) / float(textureWidth);
    const float v = height > maximum ? 1.0f : float(height) / float(textureHeight);
    mTexCoords.p0 = Vector2(0.0f, v);
    mTexCoords.p1 = Vector2(u, v);
    mTexCoords.p2 = Vector2(u, 0.0f);
    mTexCoords.p3 = Vector2(0.0f, 0.0f);
    mWidth = width;
    mHeight = height;
    // Padding rows of the texture, e.g. 512 - 300 = 212 for a height of 300.
    mTextureRowOffset = textureHeight - height;
    mTextureCurrent = 1;
    return true;
}

bool GlImage::SetPixels(int width, int height, const uint32_t* pixels) {
    // A null buffer is refused before Release, so the image keeps its content.
    if (pixels == nullptr) return false;
    Release();
    int textureWidth = width;
    int textureHeight = height;
    if (!RendererSupportsAnySize()) {
        textureWidth = NextPowerOfTwo(width);
        textureHeight = NextPowerOfTwo(height);
    }
    if (!mTexture || mTexture->IsUploaded()) AcquireTexture(textureWidth, textureHeight);
    // If the sizes or buffer do not fit, nothing is copied, yet the method still returns true with
    // a zeroed texture.
    if (mTexture && HasPixelBufferOfItsSize(*mTexture) && width > 0 && height > 0 &&
        width <= textureWidth && height <= textureHeight) {
        // Textures keep R, G, B, A bytes.
        uint32_t* target = mTexture->GetPixelBuffer();
        for (int y = 0; y < height; ++y) {
            const uint32_t* from = pixels + static_cast<size_t>(y) * width;
            // The destination stride is the texture width, so padding columns stay zero; with
            // width 3 and texture width 4, row y starts at 4y.
            uint32_t* to = target + static_cast<size_t>(y) * textureWidth;
            for (int x = 0; x < width; ++x) to[x] = RendererCommon::SwapRedBlue(from[x]);
        }
    }
    // The image's corner of its texture.
    if (textureWidth > 0 && textureHeight > 0)
        mTexCoords = Quad(0.0f, 0.0f, float(width) / float(textureWidth),
                          float(height) / float(textureHeight));
    // Pixels given directly have no source file.
    mColorPath.clear();
    mAlphaPath.clear();
    mWidth = width;
    mHeight = height;
    mStageCount = 1;
    mTextureCurrent = 1;
    return true;
}

bool GlImage::ReadPixels(int x, int y, int width, int height, uint32_t* buffer) {
    // False without a texture.
    return mTexture && mTexture->ReadPixels(x, y, width, height, buffer);
}

bool GlImage::AccountTextureUse(int frame, int& statA, int& statB) {
    return Image::AccountTextureUse(mTexture, frame, statA, statB);
}

}  // namespace Engine
