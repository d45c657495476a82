// The reference game-like frame at 1024 x 768 (ReferenceFrame.h) through the
// OpenGL renderer on Mesa (llvmpipe without a GPU; SDL_VIDEODRIVER=offscreen
// when there is no display), raced alternately frame by frame against SDL2's
// OpenGL renderer on the same llvmpipe drawing the same textures, positions,
// order and blending into a second window. Each frame is timed until it is
// finished (presented, then glFinish), so frames queued in the rasteriser are
// paid for. Before the race both pictures are compared. Rows: a texture
// change for every sprite (the reference) and sprites grouped by texture.
//
// llvmpipe reads LP_NUM_THREADS once per process: scripts/bench.sh runs the
// program once with it at 1 and once at the machine's default.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Renderer/Renderer/OpenGl/GlEntryPoints.h"
#include "Renderer/Renderer/OpenGl/GlModule.h"
#include "app/win32/OsWinData.h"
#include "bench/AlternatingRace.h"
#include "bench/BenchRatioReporter.h"
#include "bench/ReferenceFrame.h"
#include "bench/SdlPeerFrame.h"
#include "graphics/GraphicsServices.h"
#include "platform/win32/WinWindow.h"

namespace {

using namespace Engine;
using namespace ReferenceFrame;

// Both draw texels 1:1 at pixel centres and blend the same way; they differ
// only in the rasteriser's rounding.
constexpr int kTolerance = 2;

using FinishFunction = void(APIENTRY*)();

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

bool MakeScene(Scene& scene) {
    SetGameSize(kWidth, kHeight);
    HWND window = GlWindow();
    scene.renderer = CreateGlRenderer();
    if (!window || !scene.renderer) return false;
    SetCurrentRenderer(scene.renderer);
    OsWinData data(window);
    if (!scene.renderer->CreateDevice(&data, kWidth, kHeight)) return false;
    scene.renderer->SetVSync(false);
    return scene.MakeImages();
}

// SDL2's OpenGL renderer in a window of its own.
struct OpenGlPeer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPeerFrame> frame;

    OpenGlPeer() {
        int driver = -1;
        for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
            SDL_RendererInfo info;
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, "opengl") == 0)
                driver = i;
        }
        window = SDL_CreateWindow("render_gl peer", 0, 0, kWidth, kHeight,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window && driver >= 0)
            renderer = SDL_CreateRenderer(window, driver, SDL_RENDERER_ACCELERATED);
        if (renderer) frame = std::make_unique<SdlPeerFrame>(renderer);
    }
    ~OpenGlPeer() {
        frame.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
    bool Ok() const { return frame && frame->Ok(); }
};

void Race(benchmark::State& state, SpriteOrder order) {
    Scene scene;
    if (!MakeScene(scene)) {
        state.SkipWithError("no OpenGL device (set SDL_VIDEODRIVER=offscreen without a display)");
        return;
    }
    SDL_Window* oursWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext oursContext = SDL_GL_GetCurrentContext();
    OpenGlPeer peer;
    const auto finish = reinterpret_cast<FinishFunction>(SDL_GL_GetProcAddress("glFinish"));
    if (!peer.Ok() || !finish || !oursContext) {
        state.SkipWithError("no SDL OpenGL renderer");
        return;
    }
    // Our renderer keeps its context current; SDL's makes its own current
    // at every call.
    auto oursFrame = [&] {
        const bool ok = scene.DrawFrame(order);
        finish();
        return ok;
    };
    auto peerFrame = [&] {
        const bool ok = peer.frame->Draw(order);
        SDL_RenderPresent(peer.renderer);
        finish();
        return ok;
    };
    auto oursCurrent = [&] { SDL_GL_MakeCurrent(oursWindow, oursContext); };

    // Uploads and the rasteriser's shader compilation happen in the first
    // frames; then both pictures are read back and compared.
    for (int i = 0; i < 3; ++i) {
        oursCurrent();
        oursFrame();
        peerFrame();
    }
    std::vector<uint32_t> ours(size_t(kWidth) * kHeight), theirs(ours.size());
    {
        // The presented frame, read from the front buffer.
        using ReadBufferFunction = void(APIENTRY*)(GLenum);
        const auto readBuffer =
            reinterpret_cast<ReadBufferFunction>(SDL_GL_GetProcAddress("glReadBuffer"));
        oursCurrent();
        if (!readBuffer || !oursFrame()) {
            state.SkipWithError("frame failed");
            return;
        }
        readBuffer(GL_FRONT);
        std::vector<uint32_t> rows(ours.size());
        gGl.ReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
        readBuffer(GL_BACK);
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(&ours[size_t(y) * kWidth], &rows[size_t(kHeight - 1 - y) * kWidth],
                        size_t(kWidth) * 4);
    }
    peer.frame->Draw(order);
    SDL_RenderReadPixels(peer.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, theirs.data(),
                         kWidth * 4);
    SDL_RenderPresent(peer.renderer);
    const PictureDifference d = Compare(ours.data(), kWidth, theirs.data(), kWidth, kTolerance);
    state.counters["diff_max"] = d.largest;
    state.counters["diff_share"] = d.shareOver;
    if (d.blank || d.shareOver > 0.001) {
        state.SkipWithError("the pictures differ");
        return;
    }

    AlternatingRace::Run(
        state,
        [&] {
            oursCurrent();
            return oursFrame();
        },
        peerFrame);
    oursCurrent();
}

void BM_OpenGlVsSdlOpenGl(benchmark::State& state) {
    Race(state, SpriteOrder::Interleaved);
}
void BM_OpenGlVsSdlOpenGlGrouped(benchmark::State& state) {
    Race(state, SpriteOrder::Grouped);
}

BENCHMARK(BM_OpenGlVsSdlOpenGl)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);
BENCHMARK(BM_OpenGlVsSdlOpenGlGrouped)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const char* threads = std::getenv("LP_NUM_THREADS");
    BenchPrintf("LP_NUM_THREADS=%s\n", threads ? threads : "(default)");
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRace("BM_OpenGlVsSdlOpenGl", "OpenGL", "SDL OpenGL",
                       "a texture change per sprite; goal <= 1.00");
    reporter.PrintRace("BM_OpenGlVsSdlOpenGlGrouped", "OpenGL", "SDL OpenGL",
                       "sprites grouped by texture");
    benchmark::Shutdown();
    return 0;
}
