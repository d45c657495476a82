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

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Renderer/Renderer/DirectX/D3D9Module.h"
#include "Renderer/Renderer/DirectX8/D3D8Module.h"
#include "app/win32/OsWinData.h"
#include "bench/BenchRatioReporter.h"
#include "bench/ReferenceFrame.h"
#include "graphics/GraphicsServices.h"
#include "graphics/Renderer.h"

namespace {

using namespace Engine;
using namespace ReferenceFrame;

constexpr int64_t kDrawnPixels = int64_t(kWidth) * kHeight +
                                 int64_t(kSprites) * kSpriteSide * kSpriteSide +
                                 int64_t(kLines) * kGlyphsPerLine * kGlyphWidth * kGlyphHeight;
// Texel read, target read and target write per drawn pixel; one write per
// cleared pixel.
constexpr int64_t kFrameBytes = kDrawnPixels * 12 + int64_t(kWidth) * kHeight * 4;

// The frame on the renderer `create` makes.
bool MakeScene(Scene& scene, std::shared_ptr<Renderer> (*create)()) {
    RegisterDirect3D9Module();
    RegisterDirect3D8Module();
    SetGameSize(kWidth, kHeight);
    scene.renderer = create();
    if (!scene.renderer) return false;
    SetCurrentRenderer(scene.renderer);
    static int window;
    OsWinData data(&window);
    if (!scene.renderer->CreateDevice(&data, kWidth, kHeight)) return false;
    return scene.MakeImages();
}

void RenderFrames(benchmark::State& state, std::shared_ptr<Renderer> (*create)()) {
    Scene scene;
    if (!MakeScene(scene, create)) {
        state.SkipWithError("no Direct3D device");
        return;
    }
    for (auto _ : state) {
        if (!scene.DrawFrame(SpriteOrder::Interleaved)) {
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
