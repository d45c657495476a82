// The reference game-like frame at 1024 x 768 through the Direct3D 9
// renderer on the software device, and the same frame through the Direct3D 8
// renderer on its adapter over that device: a full-screen background, 500
// alpha-blended 64 x 64 sprites and 2,000 glyphs (8 x 12 quads from a font
// sheet, 50 lines of 40), all blended. The Direct3D 9 frame's peer is a plain
// memcpy of the bytes the frame touches (each drawn pixel reads a texel and
// the target and writes the target; the clear writes every pixel once): the
// memory-bandwidth bound. The Direct3D 8 frame is measured against the
// Direct3D 9 frame. Goal: 60 frames per second on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Renderer/Renderer/DirectX/D3D9Module.h"
#include "Renderer/Renderer/DirectX8/D3D8Module.h"
#include "app/win32/OsWinData.h"
#include "bench/BenchRatioReporter.h"
#include "graphics/GraphicsServices.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"

namespace {

using namespace Engine;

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

constexpr int64_t kDrawnPixels = int64_t(kWidth) * kHeight +
                                 int64_t(kSprites) * kSpriteSide * kSpriteSide +
                                 int64_t(kLines) * kGlyphsPerLine * kGlyphWidth * kGlyphHeight;
// Texel read, target read and target write per drawn pixel; one write per
// cleared pixel.
constexpr int64_t kFrameBytes = kDrawnPixels * 12 + int64_t(kWidth) * kHeight * 4;

uint32_t NextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Everything a frame draws, made once, on the renderer `create` makes.
struct Scene {
    std::shared_ptr<Renderer> renderer;
    std::shared_ptr<Image> background;
    std::vector<std::shared_ptr<Image>> sprites;
    std::shared_ptr<Image> sheet;
    std::vector<float> spriteX, spriteY;
    std::vector<uint32_t> spriteColor;
    std::vector<std::vector<ImageQuad>> lines;

    bool Make(std::shared_ptr<Renderer> (*create)()) {
        RegisterDirect3D9Module();
        RegisterDirect3D8Module();
        SetGameSize(kWidth, kHeight);
        renderer = create();
        if (!renderer) return false;
        SetCurrentRenderer(renderer);
        static int window;
        OsWinData data(&window);
        if (!renderer->CreateDevice(&data, kWidth, kHeight)) return false;

        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels[size_t(y) * kWidth + x] =
                    0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | 0x40u;
        background = renderer->CreateImage();
        if (!background->SetPixels(kWidth, kHeight, pixels.data())) return false;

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
            std::shared_ptr<Image> image = renderer->CreateImage();
            if (!image->SetPixels(kSpriteSide, kSpriteSide, sprite.data())) return false;
            sprites.push_back(image);
        }

        // A font sheet of 32 x 8 glyph cells of coverage in the alpha byte.
        std::vector<uint32_t> glyphs(size_t(kSheetWidth) * kSheetHeight);
        uint32_t seed = 7;
        for (uint32_t& pixel : glyphs) pixel = (NextRandom(seed) & 0xFFu) << 24 | 0xFFFFFFu;
        sheet = renderer->CreateImage();
        if (!sheet->SetPixels(kSheetWidth, kSheetHeight, glyphs.data())) return false;

        for (int i = 0; i < kSprites; ++i) {
            spriteX.push_back(float(NextRandom(seed) % (kWidth - kSpriteSide)));
            spriteY.push_back(float(NextRandom(seed) % (kHeight - kSpriteSide)));
            spriteColor.push_back(0xFFFFFFFFu);
        }
        for (int line = 0; line < kLines; ++line) {
            std::vector<ImageQuad> quads(kGlyphsPerLine);
            for (int g = 0; g < kGlyphsPerLine; ++g) {
                const uint32_t cell = NextRandom(seed) % 256;
                ImageQuad& q = quads[size_t(g)];
                q.x = float(20 + g * kGlyphWidth + (line % 3) * 300);
                q.y = float(10 + (line / 3) * 45);
                q.width = float(kGlyphWidth);
                q.height = float(kGlyphHeight);
                q.source = FloatRect(float(cell % 32) / 32.0f, float(cell / 32) / 8.0f,
                                     1.0f / 32.0f, 1.0f / 8.0f);
                q.color = 0xFFFFFF00u;
            }
            lines.push_back(std::move(quads));
        }
        return true;
    }

    bool DrawFrame() {
        if (!renderer->BeginFrame()) return false;
        renderer->DrawImageAt(background.get(), 0.0f, 0.0f, 0xFFFFFFFFu);
        for (int i = 0; i < kSprites; ++i)
            renderer->DrawImageAt(sprites[size_t(i % kSpriteKinds)].get(), spriteX[size_t(i)],
                                  spriteY[size_t(i)], spriteColor[size_t(i)]);
        for (const std::vector<ImageQuad>& line : lines)
            renderer->DrawImageQuads(sheet.get(), line.data(), int(line.size()));
        return renderer->EndFrame();
    }

    ~Scene() {
        background.reset();
        sprites.clear();
        sheet.reset();
        if (renderer) renderer->DestroyDevice();
        SetCurrentRenderer(nullptr);
    }
};

void RenderFrames(benchmark::State& state, std::shared_ptr<Renderer> (*create)()) {
    Scene scene;
    if (!scene.Make(create)) {
        state.SkipWithError("no Direct3D device");
        return;
    }
    for (auto _ : state) {
        if (!scene.DrawFrame()) {
            state.SkipWithError("frame failed");
            break;
        }
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(state.iterations() * kFrameBytes);
}

void BM_RenderFrame(benchmark::State& state) {
    RenderFrames(state, CreateD3D9Renderer);
}

void BM_RenderFrameD3D8(benchmark::State& state) {
    RenderFrames(state, CreateD3D8Renderer);
}

void BM_MemcpyFrameBytes(benchmark::State& state) {
    // Two buffers of the frame's byte count, copied whole each time.
    std::vector<uint8_t> from(size_t(kFrameBytes), 1), to(size_t(kFrameBytes), 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size_t(kFrameBytes));
        benchmark::ClobberMemory();
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(state.iterations() * kFrameBytes);
}

BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderFrameD3D8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MemcpyFrameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_RenderFrame/real_time", "BM_MemcpyFrameBytes/real_time",
                        "frame time against copying its bytes; goal 60 fps, 16.7 ms a frame");
    reporter.PrintRatio("BM_RenderFrameD3D8/real_time", "BM_RenderFrame/real_time",
                        "the same frame through Direct3D 8 against Direct3D 9");
    const double d3d9 = reporter.Time("BM_RenderFrame/real_time");
    const double d3d8 = reporter.Time("BM_RenderFrameD3D8/real_time");
    if (d3d9 > 0 && d3d8 > 0)
        std::printf("frames per second: Direct3D 9 %.1f, Direct3D 8 %.1f\n", 1000.0 / d3d9,
                    1000.0 / d3d8);
    benchmark::Shutdown();
    return 0;
}
