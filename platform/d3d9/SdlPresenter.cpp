// Presents frames into an SDL2 window: the back buffer is stretched over the
// window surface, as a windowed Direct3D 9 device fills the client area.
#include <SDL.h>

#include <mutex>

#include "platform/d3d9/Presenter.h"

namespace SoftD3D {
namespace {

std::mutex resolverMutex;
std::function<void*(HWND)> resolver;

class SdlPresenter final : public Presenter {
public:
    explicit SdlPresenter(SDL_Window* window) : window_(window) {}

    bool Present(const PixelView& frame) override {
        SDL_Surface* target = SDL_GetWindowSurface(window_);
        if (!target || !frame.pixels) return false;
        Uint32 format =
            frame.format == D3DFMT_A8R8G8B8 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(frame.pixels), int(frame.width), int(frame.height), 32,
            int(frame.pitchInPixels * 4), format);
        if (!source) return false;
        // The window shows the picture, not its alpha.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        bool ok = (target->w == source->w && target->h == source->h
                       ? SDL_BlitSurface(source, nullptr, target, nullptr)
                       : SDL_BlitScaled(source, nullptr, target, nullptr)) == 0;
        SDL_FreeSurface(source);
        return ok && SDL_UpdateWindowSurface(window_) == 0;
    }

    bool ClientSize(UINT* width, UINT* height) override {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w <= 0 || h <= 0) return false;
        *width = UINT(w);
        *height = UINT(h);
        return true;
    }

private:
    SDL_Window* window_;
};

}  // namespace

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
    return std::make_unique<SdlPresenter>(static_cast<SDL_Window*>(sdlWindow));
}

}  // namespace SoftD3D
