/*
 * Implements Direct3D images over a texture taken from the current renderer. Loading first tries
 * to decode straight into a new device texture. Otherwise it decodes into a buffer and substitutes
 * a checkerboard when decoding fails. It then writes into the image's atlas rectangle or into a
 * texture of the picture's size, padded to powers of two when the renderer needs that. Create
 * makes render-target textures and SetPixels copies the caller's pixels; both set texture
 * coordinates to the used corner. Loads swap or write the held texture while holding RendererLock.
 */
#include "Renderer/Renderer/DirectXCommon/D3DImage.h"

#include "Renderer/Renderer/DirectXCommon/D3DRenderer.h"
#include "graphics/GraphicsServices.h"
#include "graphics/ImagePixels.h"
#include "graphics/Renderer.h"
#include "graphics/RendererLock.h"
#include "graphics/TextureSizes.h"

namespace Engine {

namespace {

// Side of the fallback checkerboard in pixels; LoadFromFile uses it as the image size when
// decoding fails.
constexpr int kCheckerSide = 32;

// A decoded picture's rows in a new device texture of the picture's size,
// or of the next powers of two when the renderer needs them (the rest stays
// zero, as a blank texture's).
class TextureRows : public ImageLib::PixelTarget {
public:
    explicit TextureRows(D3DTexture& texture) : mTexture(texture) {}
    uint32_t* Rows(int width, int height, size_t& pitch) override {
        // For example, a 100 x 60 picture gets a 128 x 64 buffer when the renderer needs powers of
        // two.
        if (!RendererSupportsAnySize()) {
            width = NextPowerOfTwo(width);
            height = NextPowerOfTwo(height);
        }
        return mTexture.BeginFill(width, height, pitch);
    }

private:
    D3DTexture& mTexture;
};

}  // namespace

D3DImage::~D3DImage() = default;

std::unique_ptr<uint32_t[]> D3DImage::MakeCheckerboard() {
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[kCheckerSide * kCheckerSide]);
    for (int row = 0; row < kCheckerSide; ++row)
        for (int column = 0; column < kCheckerSide; ++column)
            pixels[row * kCheckerSide + column] =
                (row + column) % 2 == 0 ? 0xFFFF0000u : 0xFF0000FFu;
    return pixels;
}

void D3DImage::Release() {
    mTexture.reset();
}

bool D3DImage::ApplyToStage(int stage) {
    if (!mTexture) return false;
    const std::shared_ptr<D3DRenderer> renderer = GetCurrentD3DRenderer();
    if (!renderer) return false;
    // Clears the next stage's material, then returns to `stage`, so the settings below apply to
    // this image's own stage.
    renderer->SetActiveTextureStage(stage + 1);
    renderer->SetMaterial(nullptr);
    renderer->SetActiveTextureStage(stage);
    renderer->ApplyDefaultMaterial();
    renderer->SetTexCoordIndex(0);
    renderer->SetColorOp(kOpModulate);
    renderer->SetAlphaOp(kOpModulate);
    renderer->SetMinFilter(kFilterLinear);
    renderer->SetMagFilter(kFilterLinear);
    renderer->SetBlendFactors(kBlendSrcAlpha, kBlendInvSrcAlpha);
    return true;
}

std::shared_ptr<ImageTexture> D3DImage::AcquireTexture(int width, int height) {
    const std::shared_ptr<D3DTexture> texture = ReplaceTexture();
    // When the blank cannot be made, the new texture is dropped, so the caller gets null and the
    // image holds none.
    if (texture && !texture->CreateBlank(width, height)) mTexture.reset();
    return mTexture;
}

std::shared_ptr<ImageTexture> D3DImage::GetTexture() {
    if (mTexture) mTexture->Upload();
    return mTexture;
}

bool D3DImage::SetTexture(std::shared_ptr<ImageTexture> texture) {
    // Setting the held texture again succeeds without changing the current flag.
    if (texture == mTexture) return true;
    std::shared_ptr<D3DTexture> own = std::dynamic_pointer_cast<D3DTexture>(texture);
    // A non-null texture of another kind is refused. Null clears both the texture and the current
    // flag.
    if (texture && !own) return false;
    // An adopted texture counts as current only once its pixels have been uploaded.
    mTextureCurrent = own && own->IsUploaded() ? 1 : 0;
    mTexture = std::move(own);
    return true;
}

std::shared_ptr<D3DTexture> D3DImage::ReplaceTexture() {
    const std::shared_ptr<Renderer> renderer = GetCurrentRenderer();
    if (!renderer) return nullptr;
    // The old texture is dropped before creating, so a failed create leaves the image with no
    // texture.
    mTexture.reset();
    mTexture = std::dynamic_pointer_cast<D3DTexture>(renderer->CreateTexture());
    return mTexture;
}

bool D3DImage::AccountTextureUse(int frame, int& statA, int& statB) {
    // Textures still waiting for upload are not counted.
    if (!mTexture || !mTexture->IsUploaded()) return false;
    return Image::AccountTextureUse(mTexture, frame, statA, statB);
}

bool D3DImage::LoadStraightIntoTexture(const std::string& colorPath, const std::string& alphaPath) {
    // An atlas image writes only its rectangle, and a texture still waiting
    // with its buffer is refilled where it is: both go the buffered way.
    if (mInAtlas || (mTexture && !mTexture->IsUploaded())) return false;
    const std::shared_ptr<Renderer> renderer = GetCurrentRenderer();
    std::shared_ptr<D3DTexture> texture =
        renderer ? std::dynamic_pointer_cast<D3DTexture>(renderer->CreateTexture()) : nullptr;
    if (!texture) return false;
    TextureRows rows(*texture);
    int width = 0, height = 0;
    if (!LoadImageWithAlphaInto(colorPath, alphaPath, rows, width, height)) {
        // The fill is closed even when decoding fails; the held texture is left untouched.
        texture->EndFill(false);
        return false;
    }
    if (!texture->EndFill(true)) return false;
    RendererLock lock;
    if (mTexture) mTexture->BumpStamp();
    mTexture = std::move(texture);
    mWidth = width;
    mHeight = height;
    mTextureCurrent = 1;
    SetSourceFiles(colorPath, alphaPath);
    return true;
}

bool D3DImage::LoadFromFile(const std::string& colorPath, const std::string& alphaPath) {
    // Decoding into the device texture saves a buffer as large as the
    // picture; anything that way cannot load takes the buffered way, which
    // also gives the checkerboard for files that do not decode.
    if (LoadStraightIntoTexture(colorPath, alphaPath)) return true;
    int width = 0, height = 0;
    std::unique_ptr<uint32_t[]> pixels =
        LoadImageWithAlpha(colorPath, alphaPath, width, height, false);
    // Reports whether the files decoded. The checkerboard path still installs pixels but returns
    // false.
    const bool result = pixels != nullptr;
    if (!result) {
        pixels = MakeCheckerboard();
        width = kCheckerSide;
        height = kCheckerSide;
    }
    RendererLock lock;
    if (mTexture) mTexture->BumpStamp();

    if (mInAtlas) {
        if (mTexture) {
            // Only the image's own rectangle of the shared texture is written:
            // a picture of another size would spill onto its neighbours.
            if (width != mWidth || height != mHeight ||
                !mTexture->WriteRegion(pixels.get(), width, height, mAtlasX, mAtlasY,
                                       mRotatedInAtlas != 0))
                return false;
            // The pixels are now copied into the shared texture, so the buffer is freed.
            pixels.reset();
            mTextureCurrent = 1;
            SetSourceFiles(colorPath, alphaPath);
            return result;
        }
        // An atlas image without a texture leaves the atlas and is loaded below as a standalone
        // image.
        ClearAtlasPlacement();
    }

    // A held texture not yet uploaded is reused and refilled; an uploaded or missing one is
    // replaced.
    if (!mTexture || mTexture->IsUploaded()) ReplaceTexture();
    if (!mTexture) return false;
    int textureWidth = width, textureHeight = height;
    if (!RendererSupportsAnySize()) {
        textureWidth = NextPowerOfTwo(width);
        textureHeight = NextPowerOfTwo(height);
    }
    // For example, 64 x 32 fits exactly and its buffer is handed over. 100 x 60 on a power-of-two
    // renderer needs 128 x 64, so the picture is written into the corner of a blank texture.
    if (textureWidth == width && textureHeight == height) {
        if (!mTexture->AdoptPixels(pixels, width, height)) return false;
        mTexCoords = Quad(0.0f, 0.0f, 1.0f, 1.0f);
    } else {
        if (!mTexture->CreateBlank(textureWidth, textureHeight)) return false;
        mTexture->WriteRegion(pixels.get(), width, height, 0, 0, false);
        pixels.reset();
    }
    mWidth = width;
    mHeight = height;
    mTextureCurrent = 1;
    SetSourceFiles(colorPath, alphaPath);
    return result;
}

bool D3DImage::Create(int width, int height) {
    // Non-positive sizes are refused before the held texture is touched.
    if (width <= 0 || height <= 0) return false;
    Release();
    if (!ReplaceTexture()) return false;
    const std::shared_ptr<Renderer> renderer = GetCurrentRenderer();
    if (!renderer) return false;
    const int maximum = renderer->GetMaxTextureSize();
    // Sizes at or above the device maximum are clamped to it. With a maximum of 2048, a width of
    // 300 gives 512 and a width of 4096 gives 2048.
    const int textureWidth = width < maximum ? NextPowerOfTwo(width) : maximum;
    const int textureHeight = height < maximum ? NextPowerOfTwo(height) : maximum;
    if (!mTexture->CreateRenderTarget(textureWidth, textureHeight)) return false;
    // A width of 300 on 512 gives u = 0.586, covering only the used part. A size over the maximum
    // maps the whole clamped texture.
    const float u = width <= maximum ? float(width) / float(textureWidth) : 1.0f;
    const float v = height <= maximum ? float(height) / float(textureHeight) : 1.0f;
    mTexCoords = Quad(0.0f, 0.0f, u, v);
    mWidth = width;
    mHeight = height;
    // Render-target content has no source files.
    mColorPath.clear();
    mAlphaPath.clear();
    mTextureCurrent = 1;
    return true;
}

bool D3DImage::SetPixels(int width, int height, const uint32_t* pixels) {
    if (pixels == nullptr || width <= 0 || height <= 0) return false;
    Release();
    int textureWidth = width, textureHeight = height;
    if (!RendererSupportsAnySize()) {
        textureWidth = NextPowerOfTwo(width);
        textureHeight = NextPowerOfTwo(height);
    }
    // AcquireTexture yields a zeroed texture, so the padding outside width x height stays zero.
    if (!AcquireTexture(textureWidth, textureHeight)) return false;
    if (!mTexture->WriteRegion(pixels, width, height, 0, 0, false)) return false;
    // The image's corner of its texture; without it the image would draw
    // one texel stretched over its whole size.
    mTexCoords =
        Quad(0.0f, 0.0f, float(width) / float(textureWidth), float(height) / float(textureHeight));
    mColorPath.clear();
    mAlphaPath.clear();
    // A plain pixel image uses one stage.
    mStageCount = 1;
    mWidth = width;
    mHeight = height;
    mTextureCurrent = 1;
    return true;
}

// Each of these three returns false when the image has no texture.
bool D3DImage::ReadPixels(int x, int y, int width, int height, uint32_t* buffer) {
    return mTexture && mTexture->ReadRegion(x, y, width, height, buffer);
}

bool D3DImage::BeginRenderTarget() {
    return mTexture && mTexture->BeginRenderTarget();
}

bool D3DImage::EndRenderTarget() {
    return mTexture && mTexture->EndRenderTarget();
}

}  // namespace Engine
