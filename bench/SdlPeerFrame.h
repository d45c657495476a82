/*
 * Draws the reference frame through an SDL2 renderer and measures how two read-back pictures
 * differ. SdlPeerFrame builds the background, each sprite and the glyph sheet as static ARGB8888
 * textures with alpha blending when it is constructed, and Ok reports whether every one of them
 * was made. Draw then clears to black, stretches the background over the whole target, places the
 * sprites in the kinds that SpriteKind picks for the order, and copies each text glyph from its
 * sheet cell. Compare works on two pictures of kWidth x kHeight pixels whose pitches are given in
 * pixels.
 */
#pragma once
// The reference frame (ReferenceFrame.h) through an SDL2 renderer: the same
// textures, positions, order and blending as the engine's renderers draw it.
// The peer of the renderer benchmarks.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bench/ReferenceFrame.h"

namespace ReferenceFrame {

class SdlPeerFrame {
public:
    explicit SdlPeerFrame(SDL_Renderer* renderer) : mRenderer(renderer) {
        const Pictures& p = ThePictures();
        mBackground = Make(p.background.data(), kWidth, kHeight);
        for (const std::vector<uint32_t>& sprite : p.sprites)
            mSprites.push_back(Make(sprite.data(), kSpriteSide, kSpriteSide));
        mSheet = Make(p.sheet.data(), kSheetWidth, kSheetHeight);
        // The glyphs are tinted by colour modulation with the red, green and blue bytes of
        // kGlyphColor; the Uint8 casts drop its top byte.
        if (mSheet)
            SDL_SetTextureColorMod(mSheet, Uint8(Pictures::kGlyphColor >> 16),
                                   Uint8(Pictures::kGlyphColor >> 8), Uint8(Pictures::kGlyphColor));
    }
    ~SdlPeerFrame() {
        if (mBackground) SDL_DestroyTexture(mBackground);
        for (SDL_Texture* sprite : mSprites)
            if (sprite) SDL_DestroyTexture(sprite);
        if (mSheet) SDL_DestroyTexture(mSheet);
    }
    SdlPeerFrame(const SdlPeerFrame&) = delete;
    SdlPeerFrame& operator=(const SdlPeerFrame&) = delete;

    bool Ok() const { return mOk; }

    // Clears and draws the frame; the caller presents it.
    bool Draw(SpriteOrder order) {
        const Pictures& p = ThePictures();
        bool ok = SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255) == 0 &&
                  SDL_RenderClear(mRenderer) == 0 &&
                  SDL_RenderCopy(mRenderer, mBackground, nullptr, nullptr) == 0;
        for (int i = 0; i < kSprites && ok; ++i) {
            const SDL_Rect to{int(p.spriteX[size_t(i)]), int(p.spriteY[size_t(i)]), kSpriteSide,
                              kSpriteSide};
            ok = SDL_RenderCopy(mRenderer, mSprites[size_t(SpriteKind(order, i))], nullptr, &to) ==
                 0;
        }
        for (size_t line = 0; line < p.lines.size() && ok; ++line)
            for (size_t g = 0; g < p.lines[line].size() && ok; ++g) {
                const Engine::ImageQuad& q = p.lines[line][g];
                const int cell = p.lineCells[line][g];
                // The sheet is 32 cells wide: cell 70 is column 6, row 2, so its source starts at
                // 6 * kGlyphWidth, 2 * kGlyphHeight.
                const SDL_Rect from{(cell % 32) * kGlyphWidth, (cell / 32) * kGlyphHeight,
                                    kGlyphWidth, kGlyphHeight};
                const SDL_Rect to{int(q.x), int(q.y), int(q.width), int(q.height)};
                ok = SDL_RenderCopy(mRenderer, mSheet, &from, &to) == 0;
            }
        return ok;
    }

private:
    // Returns the texture even when the upload or the blend mode failed, clearing mOk so that Ok()
    // reports it; a null texture is still stored, and the destructor skips it.
    SDL_Texture* Make(const uint32_t* pixels, int width, int height) {
        SDL_Texture* texture = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, width, height);
        // Each ARGB8888 pixel takes four bytes, so a row's pitch is width * 4.
        if (!texture || SDL_UpdateTexture(texture, nullptr, pixels, width * 4) != 0 ||
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) != 0)
            mOk = false;
        return texture;
    }

    SDL_Renderer* mRenderer;
    SDL_Texture* mBackground = nullptr;
    std::vector<SDL_Texture*> mSprites;
    SDL_Texture* mSheet = nullptr;
    bool mOk = true;
};

// How far two pictures of kWidth x kHeight 32-bit pixels differ: the largest
// colour channel difference and the share of pixels differing by more than
// `tolerance` in some channel. Alpha is not compared.
struct PictureDifference {
    int largest = 0;
    double shareOver = 0;
    bool blank = false;  // `a` has one colour only: nothing was read back
};

// pitchA and pitchB count 32-bit pixels, not bytes, since they index uint32_t arrays.
inline PictureDifference Compare(const uint32_t* a, size_t pitchA, const uint32_t* b, size_t pitchB,
                                 int tolerance) {
    PictureDifference d;
    int64_t over = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = a[size_t(y) * pitchA + size_t(x)];
            const uint32_t q = b[size_t(y) * pitchB + size_t(x)];
            int worst = 0;
            // Shifts 0, 8 and 16 take the three low bytes of each pixel, so the top byte is never
            // compared.
            for (int shift = 0; shift < 24; shift += 8)
                worst =
                    std::max(worst, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
            d.largest = std::max(d.largest, worst);
            if (worst > tolerance) ++over;
        }
    // The share runs from 0, where no pixel is over the tolerance, to 1, where every pixel is.
    d.shareOver = double(over) / (double(kWidth) * kHeight);
    d.blank = true;
    for (int y = 0; y < kHeight && d.blank; ++y)
        for (int x = 0; x < kWidth && d.blank; ++x)
            d.blank = ((a[size_t(y) * pitchA + size_t(x)] ^ a[0]) & 0xFFFFFFu) == 0;
    return d;
}

}  // namespace ReferenceFrame
