#pragma once
// A real window of the Windows stand-in under SDL's offscreen video driver,
// with the driver's own frame buffer behind its surface, so that what a
// device presents can be read back.
#include <SDL.h>

#include <cstdlib>

#include "platform/win32/WinWindow.h"

namespace RendererWindowTest {

class TestWindow {
public:
    // Null window() when the video driver cannot make one.
    TestWindow(int width, int height) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        static const bool registered = [] {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = &DefWindowProcW;
            windowClass.lpszClassName = L"RendererTestWindow";
            return RegisterClassExW(&windowClass) != 0;
        }();
        if (registered)
            window_ = CreateWindowExW(0, L"RendererTestWindow", L"renderer", WS_POPUP, 0, 0, width,
                                      height, nullptr, nullptr, nullptr, nullptr);
    }
    ~TestWindow() {
        if (window_) DestroyWindow(window_);
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND window() const { return window_; }

    // The window surface's pixel as A8R8G8B8 with the alpha set; 0 without
    // a surface.
    uint32_t Pixel(int x, int y) const {
        SDL_Surface* surface = SDL_GetWindowSurface(Platform::SdlWindowFromHandle(window_));
        if (!surface) return 0;
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!converted) return 0;
        const uint32_t argb =
            static_cast<const uint32_t*>(converted->pixels)[y * converted->pitch / 4 + x];
        SDL_FreeSurface(converted);
        return argb | 0xFF000000u;
    }

private:
    HWND window_ = nullptr;
};

}  // namespace RendererWindowTest
