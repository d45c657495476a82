/*
 * Fills a Direct3D 9 image's texture from files, from caller pixels or as a render target. When
 * the current renderer cannot take other sizes, it rounds texture sizes up to powers of two and
 * sets the texture coordinates to the part the picture covers. Each fill ends by storing the
 * picture size and marking the texture current. An image in an atlas writes only its own rectangle
 * of the shared texture. Reading back and render-target drawing pass through to the held
 * D3D9Texture and its frame buffer, and fail without one.
 */
#include "Renderer/Renderer/DirectX/D3D9Image.h"

#include "Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/Renderer/DirectX/D3D9Texture.h"
#include "graphics/GraphicsServices.h"
#include "graphics/ImagePixels.h"
#include "graphics/RendererLock.h"

namespace Engine {

namespace {

// Side of the fallback checkerboard used when a picture cannot be loaded.
constexpr int kCheckerSide = 32;

// The smallest power of two not below n (n >= 1).
int NextPowerOfTwo(int n) {
    // Doubling stops at 1 << 30, so p cannot overflow an int: 100 gives 128, 128 stays 128, and
    // any n below 1 gives 1.
    int p = 1;
    while (p < n && p < (1 << 30)) p <<= 1;
    return p;
}

// False when there is no current renderer, so sizes are then rounded to powers of two.
bool RendererSupportsAnySize() {
    const std::shared_ptr<Renderer> renderer = GetCurrentRenderer();
    return renderer && renderer->SupportsNonPowerOfTwo();
}

}  // namespace

// Texels alternate whenever row plus column changes parity, so every neighbour in a row or column
// differs; the buffer holds kCheckerSide squared 32-bit pixels.
std::unique_ptr<uint32_t[]> D3D9Image::MakeCheckerboard() {
    std::unique_ptr<uint32_t[]> pixels(new uint32_t[kCheckerSide * kCheckerSide]);
    for (int row = 0; row < kCheckerSide; ++row)
        for (int column = 0; column < kCheckerSide; ++column)
            pixels[row * kCheckerSide + column] =
                (row + column) % 2 == 0 ? 0xFFFF0000u : 0xFF0000FFu;
    return pixels;
}

// Null when no texture is held or the held one is not a D3D9Texture; every caller below checks for
// that.
D3D9Texture* D3D9Image::Texture() const {
    return dynamic_cast<D3D9Texture*>(mTexture.get());
}

// Clears the material of the stage after this one, then leaves this stage active, modulating the
// texture with the default material in colour and alpha, with linear filtering and source-alpha
// blending. False without a texture or renderer, and then nothing is sent.
bool D3D9Image::ApplyToStage(int stage) {
    if (!mTexture) return false;
    const std::shared_ptr<D3D9Renderer> renderer = GetCurrentD3D9Renderer();
    if (!renderer) return false;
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

// Returns false when loading fails, yet still goes on to place the checkerboard, so the image has
// content; a false from a texture step stops before the size and paths are stored.
bool D3D9Image::LoadFromFile(const std::string& colorPath, const std::string& alphaPath) {
    int width = 0, height = 0;
    std::unique_ptr<uint32_t[]> pixels =
        LoadImageWithAlpha(colorPath, alphaPath, width, height, false);
    const bool result = pixels != nullptr;
    if (!result) {
        pixels = MakeCheckerboard();
        width = kCheckerSide;
        height = kCheckerSide;
    }
    // The lock is held for the rest of the call, across every texture write, and the held
    // texture's stamp is bumped before any write.
    RendererLock lock;
    if (mTexture) mTexture->BumpStamp();

    if (mInAtlas) {
        if (mTexture) {
            // Only the image's own rectangle of the shared texture is written:
            // a picture of another size would spill onto its neighbours.
            D3D9Texture* texture = Texture();
            // A picture whose size differs from the atlas slot is refused; a nonzero
            // mRotatedInAtlas asks WriteRegion to write it rotated.
            if (texture == nullptr || width != mWidth || height != mHeight ||
                !texture->WriteRegion(pixels.get(), width, height, mAtlasX, mAtlasY,
                                      mRotatedInAtlas != 0))
                return false;
            pixels.reset();
            mTextureCurrent = 1;
            SetSourceFiles(colorPath, alphaPath);
            return result;
        }
        // In an atlas but without its texture, the image drops its placement and loads as a
        // standalone texture below.
        ClearAtlasPlacement();
    }

    // An uploaded texture is swapped for a new one from the renderer rather than overwritten; one
    // not yet uploaded is reused.
    if (!mTexture || mTexture->IsUploaded()) ReplaceTexture();
    D3D9Texture* texture = Texture();
    if (texture == nullptr) return false;
    int textureWidth = width, textureHeight = height;
    if (!RendererSupportsAnySize()) {
        // For example, 100 x 60 becomes 128 x 64 without non-power-of-two support.
        textureWidth = NextPowerOfTwo(width);
        textureHeight = NextPowerOfTwo(height);
    }
    if (textureWidth == width && textureHeight == height) {
        // The picture fills the whole texture, so the coordinates span all of it.
        if (!texture->AdoptPixels(pixels, width, height)) return false;
        mTexCoords = Quad(0.0f, 0.0f, 1.0f, 1.0f);
    } else {
        // Otherwise the picture sits in the top-left corner of a blank texture of the rounded
        // size.
        if (!texture->CreateBlank(textureWidth, textureHeight)) return false;
        texture->WriteRegion(pixels.get(), width, height, 0, 0, false);
        pixels.reset();
    }
    mWidth = width;
    mHeight = height;
    mTextureCurrent = 1;
    SetSourceFiles(colorPath, alphaPath);
    return result;
}

// Releases any held texture, then makes a render-target texture. Sides below the renderer's
// maximum round up to powers of two; the others take the maximum. For 100 x 300 with a maximum of
// 256, the texture is 128 x 256, u = 100/128 = 0.78125 and v = 1. The source paths are cleared.
bool D3D9Image::Create(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    Release();
    if (!ReplaceTexture()) return false;
    D3D9Texture* texture = Texture();
    const std::shared_ptr<Renderer> renderer = GetCurrentRenderer();
    if (texture == nullptr || !renderer) return false;
    const int maximum = renderer->GetMaxTextureSize();
    const int textureWidth = width < maximum ? NextPowerOfTwo(width) : maximum;
    const int textureHeight = height < maximum ? NextPowerOfTwo(height) : maximum;
    if (!texture->CreateRenderTarget(textureWidth, textureHeight)) return false;
    const float u = width <= maximum ? float(width) / float(textureWidth) : 1.0f;
    const float v = height <= maximum ? float(height) / float(textureHeight) : 1.0f;
    mTexCoords = Quad(0.0f, 0.0f, u, v);
    mWidth = width;
    mHeight = height;
    mColorPath.clear();
    mAlphaPath.clear();
    mTextureCurrent = 1;
    return true;
}

// Copies the caller's buffer into the top-left of a new blank texture and clears the source paths.
// For 100 x 60 without non-power-of-two support, the texture is 128 x 64 and the coordinates reach
// 0.78125 and 0.9375.
bool D3D9Image::SetPixels(int width, int height, const uint32_t* pixels) {
    if (pixels == nullptr || width <= 0 || height <= 0) return false;
    Release();
    int textureWidth = width, textureHeight = height;
    if (!RendererSupportsAnySize()) {
        textureWidth = NextPowerOfTwo(width);
        textureHeight = NextPowerOfTwo(height);
    }
    if (!AcquireTexture(textureWidth, textureHeight)) return false;
    D3D9Texture* texture = Texture();
    if (texture == nullptr || !texture->WriteRegion(pixels, width, height, 0, 0, false))
        return false;
    // The image's corner of its texture; without it the image would draw
    // one texel stretched over its whole size.
    mTexCoords =
        Quad(0.0f, 0.0f, float(width) / float(textureWidth), float(height) / float(textureHeight));
    mColorPath.clear();
    mAlphaPath.clear();
    mStageCount = 1;
    mWidth = width;
    mHeight = height;
    mTextureCurrent = 1;
    return true;
}

// False without a D3D9Texture; otherwise the texture's ReadRegion decides.
bool D3D9Image::ReadPixels(int x, int y, int width, int height, uint32_t* buffer) {
    D3D9Texture* texture = Texture();
    return texture != nullptr && texture->ReadRegion(x, y, width, height, buffer);
}

// Drawing into the texture goes between this and EndRenderTarget, through the texture's frame
// buffer.
bool D3D9Image::BeginRenderTarget() {
    D3D9Texture* texture = Texture();
    return texture != nullptr && texture->GetFrameBuffer().Begin();
}

bool D3D9Image::EndRenderTarget() {
    D3D9Texture* texture = Texture();
    return texture != nullptr && texture->GetFrameBuffer().End();
}

}  // namespace Engine
