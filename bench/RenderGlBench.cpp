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

#include <cstdint>
#include <cstdio>
#include <memory>

#include "Renderer/Renderer/OpenGl/GlEntryPoints.h"
#include "Renderer/Renderer/OpenGl/GlModule.h"
#include "app/win32/OsWinData.h"
#include "bench/BenchRatioReporter.h"
#include "bench/ReferenceFrame.h"
#include "graphics/GraphicsServices.h"
#include "graphics/NullRenderer.h"
#include "platform/win32/WinWindow.h"

namespace {

using namespace Engine;
using namespace ReferenceFrame;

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

// The frame on `device`, in the program's main window.
bool MakeScene(Scene& scene, std::shared_ptr<Renderer> device) {
    SetGameSize(kWidth, kHeight);
    scene.renderer = std::move(device);
    SetCurrentRenderer(scene.renderer);
    OsWinData data(GlWindow());
    if (!data.mWindow || !scene.renderer->CreateDevice(&data, kWidth, kHeight)) return false;
    scene.renderer->SetVSync(false);
    return scene.MakeImages();
}

void RunFrames(benchmark::State& state, Scene& scene, SpriteOrder order) {
    // Uploads and the rasteriser's shader compilation happen in the first
    // frames.
    for (int i = 0; i < 5; ++i) scene.DrawFrame(order);
    for (auto _ : state) {
        if (!scene.DrawFrame(order)) {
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

void OpenGlFrame(benchmark::State& state, SpriteOrder order) {
    Scene scene;
    if (!MakeScene(scene, CreateGlRenderer())) {
        state.SkipWithError("no OpenGL device (set SDL_VIDEODRIVER=offscreen without a display)");
        return;
    }
    RunFrames(state, scene, order);
}

void BM_OpenGlFrame(benchmark::State& state) {
    OpenGlFrame(state, SpriteOrder::Grouped);
}

void BM_OpenGlFrameInterleaved(benchmark::State& state) {
    OpenGlFrame(state, SpriteOrder::Interleaved);
}

void BM_NullRendererFrame(benchmark::State& state) {
    Scene scene;
    if (!MakeScene(scene, std::make_shared<NullRenderer>())) {
        state.SkipWithError("null renderer");
        return;
    }
    RunFrames(state, scene, SpriteOrder::Grouped);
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
