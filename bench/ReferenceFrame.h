#pragma once
// The reference game-like frame the renderer benchmarks draw, at 1024 x 768:
// a full-screen background, 500 alpha-blended 64 x 64 sprites of 8 kinds and
// 2,000 glyphs (8 x 12 quads from a font sheet, 50 lines of 40), all blended.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/GraphicsServices.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"

namespace ReferenceFrame {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 500;
constexpr int kSpriteSide = 64;
constexpr int kSpriteKinds = 8;
constexpr int kLines = 50;
constexpr int kGlyphsPerLine = 40;
constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 12;
constexpr int kSheetWidth = 256;
constexpr int kSheetHeight = 96;

inline uint32_t NextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// The order the sprites are drawn in: a texture change for every sprite, or
// grouped by kind (8 texture changes a frame, as sprites sharing an atlas or
// sorted by texture draw).
enum class SpriteOrder { Interleaved, Grouped };

// The sprite kind drawn i-th in `order`.
inline int SpriteKind(SpriteOrder order, int i) {
    return order == SpriteOrder::Interleaved ? i % kSpriteKinds : i * kSpriteKinds / kSprites;
}

// Everything a frame draws as plain pixels (A8R8G8B8 words) and positions,
// so that a peer renderer draws exactly the same picture.
struct Pictures {
    std::vector<uint32_t> background;            // kWidth x kHeight, opaque
    std::vector<std::vector<uint32_t>> sprites;  // kSpriteSide squared each
    std::vector<uint32_t> sheet;                 // kSheetWidth x kSheetHeight
    std::vector<float> spriteX, spriteY;
    std::vector<std::vector<Engine::ImageQuad>> lines;
    std::vector<std::vector<int>> lineCells;  // the sheet cell of each glyph
    static constexpr uint32_t kGlyphColor = 0xFFFFFF00u;

    Pictures() {
        background.resize(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                background[size_t(y) * kWidth + x] =
                    0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | 0x40u;

        // Round sprites with soft edges: every pixel is blended.
        for (int kind = 0; kind < kSpriteKinds; ++kind) {
            std::vector<uint32_t> sprite(size_t(kSpriteSide) * kSpriteSide);
            for (int y = 0; y < kSpriteSide; ++y)
                for (int x = 0; x < kSpriteSide; ++x) {
                    const int dx = x - 32, dy = y - 32;
                    const int alpha = std::max(0, 255 - (dx * dx + dy * dy) / 4);
                    sprite[size_t(y) * kSpriteSide + x] = uint32_t(alpha) << 24 |
                                                          uint32_t(kind * 30) << 16 | 0x8000u |
                                                          uint32_t(y * 4);
                }
            sprites.push_back(std::move(sprite));
        }

        // A font sheet of 32 x 8 glyph cells of coverage in the alpha byte.
        sheet.resize(size_t(kSheetWidth) * kSheetHeight);
        uint32_t seed = 7;
        for (uint32_t& pixel : sheet) pixel = (NextRandom(seed) & 0xFFu) << 24 | 0xFFFFFFu;

        for (int i = 0; i < kSprites; ++i) {
            spriteX.push_back(float(NextRandom(seed) % (kWidth - kSpriteSide)));
            spriteY.push_back(float(NextRandom(seed) % (kHeight - kSpriteSide)));
        }
        for (int line = 0; line < kLines; ++line) {
            std::vector<Engine::ImageQuad> quads(kGlyphsPerLine);
            std::vector<int> cells(kGlyphsPerLine);
            for (int g = 0; g < kGlyphsPerLine; ++g) {
                const uint32_t cell = NextRandom(seed) % 256;
                cells[size_t(g)] = int(cell);
                Engine::ImageQuad& q = quads[size_t(g)];
                q.x = float(20 + g * kGlyphWidth + (line % 3) * 300);
                q.y = float(10 + (line / 3) * 45);
                q.width = float(kGlyphWidth);
                q.height = float(kGlyphHeight);
                q.source = Engine::FloatRect(float(cell % 32) / 32.0f, float(cell / 32) / 8.0f,
                                             1.0f / 32.0f, 1.0f / 8.0f);
                q.color = kGlyphColor;
            }
            lines.push_back(std::move(quads));
            lineCells.push_back(std::move(cells));
        }
    }
};

inline const Pictures& ThePictures() {
    static const Pictures pictures;
    return pictures;
}

// Everything a frame draws through an engine renderer, made once. The
// benchmark sets `renderer`, makes it current and creates its device; the
// destructor destroys the device.
struct Scene {
    std::shared_ptr<Engine::Renderer> renderer;
    std::shared_ptr<Engine::Image> background;
    std::vector<std::shared_ptr<Engine::Image>> sprites;
    std::shared_ptr<Engine::Image> sheet;
    uint32_t frames = 0;

    // Makes the images.
    bool MakeImages() {
        const Pictures& p = ThePictures();
        background = renderer->CreateImage();
        if (!background->SetPixels(kWidth, kHeight, p.background.data())) return false;
        for (const std::vector<uint32_t>& pixels : p.sprites) {
            std::shared_ptr<Engine::Image> image = renderer->CreateImage();
            if (!image->SetPixels(kSpriteSide, kSpriteSide, pixels.data())) return false;
            sprites.push_back(image);
        }
        sheet = renderer->CreateImage();
        return sheet->SetPixels(kSheetWidth, kSheetHeight, p.sheet.data());
    }

    // The clear colour alternates by one step of blue, which the opaque
    // background hides: the software device does not draw again a frame
    // that repeats the last one, and every frame here is to be drawn.
    bool DrawFrame(SpriteOrder order) {
        const Pictures& p = ThePictures();
        renderer->SetClearColor(0xFF000000u | (++frames & 1u));
        if (!renderer->BeginFrame()) return false;
        renderer->DrawImageAt(background.get(), 0.0f, 0.0f, 0xFFFFFFFFu);
        for (int i = 0; i < kSprites; ++i)
            renderer->DrawImageAt(sprites[size_t(SpriteKind(order, i))].get(), p.spriteX[size_t(i)],
                                  p.spriteY[size_t(i)], 0xFFFFFFFFu);
        for (const std::vector<Engine::ImageQuad>& line : p.lines)
            renderer->DrawImageQuads(sheet.get(), line.data(), int(line.size()));
        return renderer->EndFrame();
    }

    ~Scene() {
        background.reset();
        sprites.clear();
        sheet.reset();
        if (renderer) renderer->DestroyDevice();
        Engine::SetCurrentRenderer(nullptr);
    }
};

}  // namespace ReferenceFrame
