// Presents frames into an SDL2 window: the back buffer is stretched over the
// window surface, as a windowed Direct3D 9 device fills the client area.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/d3d9/Presenter.h"
#include "platform/d3d9/RasterThreads.h"
#include "platform/win32/FramePacer.h"
#include "platform/win32/TestProbes.h"

namespace SoftD3D {
namespace {

std::mutex resolverMutex;
std::function<void*(HWND)> resolver;

bool Usable(const std::string& path) {
    return access(path.c_str(), R_OK | W_OK) == 0;
}

// Whether OpenGL here can draw on a GPU: every hardware driver opens a DRM
// node under /dev/dri or NVIDIA's own /dev/nvidia0, and the user must be
// allowed to open it. Looking costs nothing; asking OpenGL for its renderer
// would load the driver first, hundreds of milliseconds with llvmpipe.
bool HasGpuDevice() {
    const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (software && *software && std::strcmp(software, "0") != 0) return false;
    if (Usable("/dev/nvidia0")) return true;
    std::error_code error;
    for (std::filesystem::directory_iterator it("/dev/dri", error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if ((name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) &&
            Usable(it->path().string()))
            return true;
    }
    return false;
}

class SdlPresenter final : public Presenter {
public:
    explicit SdlPresenter(SDL_Window* window) : window_(window) {}

    bool Present(const PixelView& frame, bool drawn) override {
        const bool shown = Show(frame);
        if (shown) Platform::NoteFramePresented(drawn);
        return shown;
    }

    // The frame into the window surface and onto the window.
    bool Show(const PixelView& frame) {
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (!target || !frame.pixels) return false;
        if (!Holds(target, frame) && !Copy(frame, target)) return false;
        return SDL_UpdateWindowSurface(window_) == 0;
    }

    bool ClientSize(UINT* width, UINT* height) override {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w <= 0 || h <= 0) return false;
        *width = UINT(w);
        *height = UINT(h);
        return true;
    }

    int RefreshRate() override { return Platform::DisplayRefreshRate(window_); }

private:
    // Whether the window surface holds `frame` from this presenter's last
    // copy. Nothing else writes into a window surface, and one that SDL
    // makes anew (after a resize) carries no mark, even at the same address.
    bool Holds(SDL_Surface* target, const PixelView& frame) const {
        return frame.content != 0 && frame.content == shownContent_ && target == shownSurface_ &&
               target->userdata == static_cast<const void*>(this);
    }

    bool Copy(const PixelView& frame, SDL_Surface* target) {
        shownContent_ = 0;
        Uint32 format =
            frame.format == D3DFMT_A8R8G8B8 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
        bool ok = CopyRows(frame, format, target);
        if (!ok) {
            SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<uint32_t*>(frame.pixels), int(frame.width), int(frame.height), 32,
                int(frame.pitchInPixels * 4), format);
            if (!source) return false;
            // The window shows the picture, not its alpha.
            SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
            ok = (target->w == source->w && target->h == source->h
                      ? SDL_BlitSurface(source, nullptr, target, nullptr)
                      : SDL_BlitScaled(source, nullptr, target, nullptr)) == 0;
            SDL_FreeSurface(source);
        }
        if (ok) {
            target->userdata = this;
            shownSurface_ = target;
            shownContent_ = frame.content;
        }
        return ok;
    }

    // The blit of a frame the window's size into a window surface of the
    // same 32-bit layout, band by band on as many rasteriser threads as pay: the words
    // as SDL's blit writes them (a surface without alpha gets a zero top
    // byte from one with alpha). False, with nothing done, for any other
    // surface; SDL's blit handles those.
    static bool CopyRows(const PixelView& frame, Uint32 format, SDL_Surface* target) {
        const Uint32 targetFormat = target->format->format;
        if (target->w != int(frame.width) || target->h != int(frame.height)) return false;
        uint32_t mask;
        if (targetFormat == format)
            mask = 0xFFFFFFFFu;
        else if (format == SDL_PIXELFORMAT_ARGB8888 && targetFormat == SDL_PIXELFORMAT_RGB888)
            mask = 0x00FFFFFFu;
        else
            return false;
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
        const int rows = int(frame.height);
        const int threads = ThreadsFor(int64_t(rows) * int64_t(frame.width));
        const int bands = threads <= 1 ? 1 : std::max(1, std::min(threads * 2, rows / 16));
        RunBands(bands, threads, [&](int band) {
            for (int y = rows * band / bands; y < rows * (band + 1) / bands; ++y) {
                const uint32_t* from = frame.pixels + size_t(y) * frame.pitchInPixels;
                uint32_t* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                                           size_t(y) * size_t(target->pitch));
                if (mask == 0xFFFFFFFFu) {
                    std::memcpy(to, from, size_t(frame.width) * 4);
                } else {
                    for (UINT x = 0; x < frame.width; ++x) to[x] = from[x] & mask;
                }
            }
        });
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        return true;
    }

    SDL_Window* window_;
    // What this presenter copied last, and into which surface.
    const SDL_Surface* shownSurface_ = nullptr;
    uint64_t shownContent_ = 0;
};

}  // namespace

void ChooseWindowFramebuffer() {
    if (SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) return;
    if (!HasGpuDevice()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

void SetWindowResolver(std::function<void*(HWND)> windowResolver) {
    std::lock_guard<std::mutex> lock(resolverMutex);
    resolver = std::move(windowResolver);
}

std::unique_ptr<Presenter> CreateWindowPresenter(HWND window) {
    if (!window) return nullptr;
    void* sdlWindow = nullptr;
    {
        std::lock_guard<std::mutex> lock(resolverMutex);
        if (resolver) sdlWindow = resolver(window);
    }
    if (!sdlWindow) return nullptr;
    ChooseWindowFramebuffer();
    return std::make_unique<SdlPresenter>(static_cast<SDL_Window*>(sdlWindow));
}

}  // namespace SoftD3D
