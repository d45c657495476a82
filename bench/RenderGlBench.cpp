// The reference game-like frame at 1024 x 768 through the OpenGL renderer on
// Mesa (llvmpipe without a GPU; run with SDL_VIDEODRIVER=offscreen when there
// is no display): a full-screen background, 500 alpha-blended 64 x 64
// sprites of 8 kinds and 2,000 glyphs (8 x 12 quads from a font sheet, 50
// lines of 40), all blended, presented with SwapBuffers. Its peer is the same
// frame through the null renderer: the cost of everything but the device.
// Goal: 200 frames per second on llvmpipe.
//
// Two sprite orders: grouped by kind (8 texture changes a frame, as sprites
// sharing an atlas or sorted by texture draw) and interleaved (a texture
// change for every sprite). llvmpipe copies its whole sampler state into its
// command stream at every texture change, so the second measures that cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "Renderer/Renderer/OpenGl/GlEntryPoints.h"
#include "Renderer/Renderer/OpenGl/GlModule.h"
#include "app/win32/OsWinData.h"
#include "bench/BenchRatioReporter.h"
#include "graphics/GraphicsServices.h"
#include "graphics/Image.h"
#include "graphics/NullRenderer.h"
#include "platform/win32/WinWindow.h"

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

uint32_t NextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// The program's main window for "-gl", made once.
HWND GlWindow() {
    static HWND window = [] {
        RegisterOpenGlModule();
        CreateGlRenderer();  // the windows that follow are OpenGL windows
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &DefWindowProcW;
        windowClass.lpszClassName = L"RenderGlBench";
        RegisterClassExW(&windowClass);
        return CreateWindowExW(0, L"RenderGlBench", L"render_gl", WS_POPUP, 0, 0, kWidth, kHeight,
                               nullptr, nullptr, nullptr, nullptr);
    }();
    return window;
}

// Everything a frame draws, made once.
struct Scene {
    std::shared_ptr<Renderer> renderer;
    std::shared_ptr<Image> background;
    std::vector<std::shared_ptr<Image>> sprites;
    std::shared_ptr<Image> sheet;
    std::vector<float> spriteX, spriteY;
    std::vector<std::vector<ImageQuad>> lines;

    bool Make(std::shared_ptr<Renderer> device) {
        SetGameSize(kWidth, kHeight);
        renderer = std::move(device);
        SetCurrentRenderer(renderer);
        OsWinData data(GlWindow());
        if (!data.mWindow || !renderer->CreateDevice(&data, kWidth, kHeight)) return false;
        renderer->SetVSync(false);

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

    bool DrawFrame(bool interleaved) {
        if (!renderer->BeginFrame()) return false;
        renderer->DrawImageAt(background.get(), 0.0f, 0.0f, 0xFFFFFFFFu);
        for (int i = 0; i < kSprites; ++i) {
            const int kind = interleaved ? i % kSpriteKinds : i * kSpriteKinds / kSprites;
            renderer->DrawImageAt(sprites[size_t(kind)].get(), spriteX[size_t(i)],
                                  spriteY[size_t(i)], 0xFFFFFFFFu);
        }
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

void RunFrames(benchmark::State& state, Scene& scene, bool interleaved) {
    // Uploads and the rasteriser's shader compilation happen in the first
    // frames.
    for (int i = 0; i < 5; ++i) scene.DrawFrame(interleaved);
    for (auto _ : state) {
        if (!scene.DrawFrame(interleaved)) {
            state.SkipWithError("frame failed");
            break;
        }
    }
    // Frames still queued in the rasteriser finish before the clock stops.
    uint8_t pixel[4];
    gGl.ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void OpenGlFrame(benchmark::State& state, bool interleaved) {
    Scene scene;
    if (!scene.Make(CreateGlRenderer())) {
        state.SkipWithError("no OpenGL device (set SDL_VIDEODRIVER=offscreen without a display)");
        return;
    }
    RunFrames(state, scene, interleaved);
}

void BM_OpenGlFrame(benchmark::State& state) {
    OpenGlFrame(state, false);
}

void BM_OpenGlFrameInterleaved(benchmark::State& state) {
    OpenGlFrame(state, true);
}

void BM_NullRendererFrame(benchmark::State& state) {
    Scene scene;
    if (!scene.Make(std::make_shared<NullRenderer>())) {
        state.SkipWithError("null renderer");
        return;
    }
    RunFrames(state, scene, false);
}

// All in microseconds, so that the ratios compare like with like.
BENCHMARK(BM_OpenGlFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_OpenGlFrameInterleaved)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_NullRendererFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_OpenGlFrame/real_time", "BM_NullRendererFrame/real_time",
                        "frame time against the null renderer's; goal 200 fps, 5 ms a frame");
    reporter.PrintRatio("BM_OpenGlFrameInterleaved/real_time", "BM_NullRendererFrame/real_time",
                        "the same with a texture change for every sprite");
    const double grouped = reporter.Time("BM_OpenGlFrame/real_time");
    const double interleaved = reporter.Time("BM_OpenGlFrameInterleaved/real_time");
    const double peer = reporter.Time("BM_NullRendererFrame/real_time");
    if (grouped > 0 && interleaved > 0 && peer > 0)
        std::printf(
            "frames per second: OpenGL %.0f (goal 200), interleaved textures %.0f, null renderer "
            "%.0f\n",
            1e6 / grouped, 1e6 / interleaved, 1e6 / peer);
    benchmark::Shutdown();
    return 0;
}
