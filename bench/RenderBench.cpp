// The reference game-like frame at 1024 x 768 (ReferenceFrame.h) through the
// Direct3D 9 renderer on the software device, presented into a real SDL
// window surface, raced alternately frame by frame against SDL2's software
// renderer drawing the same textures, positions, order and blending into an
// ARGB8888 surface that is then copied into the same window. Before the race
// both pictures are compared. Rows: a texture change for every sprite (the
// reference) and sprites grouped by texture; the Direct3D 8 renderer on its
// adapter over the same device against the same peer, for information.
// Those run on one core (scripts/bench.sh pins them); a last race, not
// pinned, sets the device's rasteriser on 2, 4 and 8 threads against one.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/Renderer/DirectX/D3D9Module.h"
#include "Renderer/Renderer/DirectX8/D3D8Module.h"
#include "app/win32/OsWinData.h"
#include "bench/AlternatingRace.h"
#include "bench/BenchRatioReporter.h"
#include "bench/ReferenceFrame.h"
#include "bench/SdlPeerFrame.h"
#include "graphics/GraphicsServices.h"
#include "graphics/Renderer.h"
#include "platform/d3d9/Presenter.h"
#include "platform/d3d9/RasterThreads.h"
#include "platform/win32/WinWindow.h"

namespace {

using namespace Engine;
using namespace ReferenceFrame;

// Channel difference allowed between the pictures: the two round their
// blends differently, and 500 overlapping sprites add the differences up.
constexpr int kTolerance = 8;

// The program's one window, made once.
HWND MainWindow() {
    static HWND window = [] {
        RegisterDirect3D9Module();
        RegisterDirect3D8Module();
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &DefWindowProcW;
        windowClass.lpszClassName = L"RenderBench";
        RegisterClassExW(&windowClass);
        return CreateWindowExW(0, L"RenderBench", L"render", WS_POPUP, 0, 0, kWidth, kHeight,
                               nullptr, nullptr, nullptr, nullptr);
    }();
    return window;
}

bool MakeScene(Scene& scene, std::shared_ptr<Renderer> (*create)()) {
    SetGameSize(kWidth, kHeight);
    HWND window = MainWindow();
    scene.renderer = create();
    if (!window || !scene.renderer) return false;
    SetCurrentRenderer(scene.renderer);
    OsWinData data(window);
    if (!scene.renderer->CreateDevice(&data, kWidth, kHeight)) return false;
    return scene.MakeImages();
}

// SDL2's software renderer on an ARGB8888 surface, presented by copying the
// surface into the window as the device's Present does.
struct SoftwarePeer {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPeerFrame> frame;

    SoftwarePeer() {
        window = Platform::SdlWindowFromHandle(MainWindow());
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) {
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
            renderer = SDL_CreateSoftwareRenderer(surface);
        }
        if (renderer) frame = std::make_unique<SdlPeerFrame>(renderer);
    }
    ~SoftwarePeer() {
        frame.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    bool Ok() const { return window && frame && frame->Ok(); }

    bool DrawFrame(SpriteOrder order) {
        if (!frame->Draw(order)) return false;
        SDL_RenderPresent(renderer);
        SDL_Surface* target = SDL_GetWindowSurface(window);
        return target && SDL_BlitSurface(surface, nullptr, target, nullptr) == 0 &&
               SDL_UpdateWindowSurface(window) == 0;
    }
};

// The window's pixels as they are now.
std::vector<uint32_t> WindowPicture() {
    std::vector<uint32_t> picture;
    SDL_Surface* surface = SDL_GetWindowSurface(Platform::SdlWindowFromHandle(MainWindow()));
    if (!surface || surface->w < kWidth || surface->h < kHeight ||
        surface->format->BytesPerPixel != 4)
        return picture;
    picture.resize(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(&picture[size_t(y) * kWidth],
                    static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch,
                    size_t(kWidth) * 4);
    return picture;
}

void RaceAgainstSdl(benchmark::State& state, std::shared_ptr<Renderer> (*create)(),
                    SpriteOrder order) {
    Scene scene;
    if (!MakeScene(scene, create)) {
        state.SkipWithError("no Direct3D device");
        return;
    }
    SoftwarePeer peer;
    if (!peer.Ok()) {
        state.SkipWithError("no SDL software renderer");
        return;
    }
    if (!scene.DrawFrame(order)) {
        state.SkipWithError("frame failed");
        return;
    }
    const std::vector<uint32_t> ours = WindowPicture();
    if (!peer.DrawFrame(order)) {
        state.SkipWithError("peer frame failed");
        return;
    }
    const std::vector<uint32_t> theirs = WindowPicture();
    if (ours.empty() || theirs.empty()) {
        state.SkipWithError("no window picture");
        return;
    }
    const PictureDifference d = Compare(ours.data(), kWidth, theirs.data(), kWidth, kTolerance);
    state.counters["diff_max"] = d.largest;
    state.counters["diff_share"] = d.shareOver;
    if (d.blank || d.shareOver > 0.001) {
        state.SkipWithError("the pictures differ");
        return;
    }
    AlternatingRace::Run(
        state, [&] { return scene.DrawFrame(order); }, [&] { return peer.DrawFrame(order); });
}

void BM_D3D9VsSdlSoftware(benchmark::State& state) {
    RaceAgainstSdl(state, CreateD3D9Renderer, SpriteOrder::Interleaved);
}
void BM_D3D9VsSdlSoftwareGrouped(benchmark::State& state) {
    RaceAgainstSdl(state, CreateD3D9Renderer, SpriteOrder::Grouped);
}
void BM_D3D8VsSdlSoftware(benchmark::State& state) {
    RaceAgainstSdl(state, CreateD3D8Renderer, SpriteOrder::Interleaved);
}

// The device's rasteriser on `threads` threads against the same device on
// one: ratio below 1 is the speed-up's inverse. Not pinned to one core.
void BM_D3D9ThreadsVsOne(benchmark::State& state) {
    const int threads = int(state.range(0));
    Scene scene;
    if (!MakeScene(scene, CreateD3D9Renderer)) {
        state.SkipWithError("no Direct3D device");
        return;
    }
    AlternatingRace::Run(
        state,
        [&] {
            SoftD3D::SetRasterizerThreads(threads);
            return scene.DrawFrame(SpriteOrder::Interleaved);
        },
        [&] {
            SoftD3D::SetRasterizerThreads(1);
            return scene.DrawFrame(SpriteOrder::Interleaved);
        });
    SoftD3D::SetRasterizerThreads(1);
}

BENCHMARK(BM_D3D9VsSdlSoftware)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
BENCHMARK(BM_D3D9VsSdlSoftwareGrouped)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3.0);
BENCHMARK(BM_D3D8VsSdlSoftware)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
BENCHMARK(BM_D3D9ThreadsVsOne)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    // The races against SDL's renderer run the device on one thread, on one
    // core (scripts/bench.sh pins the process for them).
    SoftD3D::SetRasterizerThreads(1);
    // The window surface the game's software devices present into, chosen
    // for this machine by the same call the device makes.
    SoftD3D::ChooseWindowFramebuffer();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRace("BM_D3D9VsSdlSoftware", "Direct3D 9", "SDL software",
                       "a texture change per sprite; goal <= 0.80 on one core");
    reporter.PrintRace("BM_D3D9VsSdlSoftwareGrouped", "Direct3D 9", "SDL software",
                       "sprites grouped by texture");
    reporter.PrintRace("BM_D3D8VsSdlSoftware", "Direct3D 8", "SDL software", "for information");
    for (int threads : {2, 4, 8}) {
        const std::string name = "BM_D3D9ThreadsVsOne/" + std::to_string(threads);
        reporter.PrintRace(
            name, ("Direct3D 9 on " + std::to_string(threads) + " threads").c_str(),
            "on one thread",
            threads == 2 ? "goal <= 0.56, a speed-up of 1.8" : "goal <= 0.40, a speed-up of 2.5");
    }
    benchmark::Shutdown();
    return 0;
}
