#pragma once
// A hidden OpenGL window under the offscreen video driver (Mesa through EGL),
// known to the WGL calls by its SDL pointer, which serves as HWND and HDC.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/wgl/Wgl.h"
#include "wgl/GlEnvironment.h"

namespace WglTest {

class GlWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!GlUnavailableReason().empty()) GTEST_SKIP() << GlUnavailableReason();
        Platform::PrepareGlWindowAttributes();
        window_ =
            SDL_CreateWindow("wgl", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        plainWindow_ = SDL_CreateWindow("plain", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        ASSERT_NE(plainWindow_, nullptr) << SDL_GetError();
        Platform::SetGlWindowResolver([this](HWND hwnd) -> SDL_Window* {
            if (hwnd == static_cast<HWND>(window_)) return window_;
            if (hwnd == static_cast<HWND>(plainWindow_)) return plainWindow_;
            return nullptr;
        });
    }

    void TearDown() override {
        wglMakeCurrent(nullptr, nullptr);
        for (HGLRC context : contexts_) wglDeleteContext(context);
        Platform::SetGlWindowResolver(nullptr);
        Platform::SetGlDcResolver(nullptr);
        if (plainWindow_) SDL_DestroyWindow(plainWindow_);
        if (window_) SDL_DestroyWindow(window_);
    }

    HDC Dc() const { return static_cast<HDC>(window_); }
    HDC PlainDc() const { return static_cast<HDC>(plainWindow_); }
    HDC UnknownDc() const { return reinterpret_cast<HDC>(uintptr_t{0x1234}); }

    // The descriptor the OpenGL device asks for.
    static PIXELFORMATDESCRIPTOR DeviceRequest() {
        PIXELFORMATDESCRIPTOR request{};
        request.nSize = sizeof(PIXELFORMATDESCRIPTOR);
        request.nVersion = 1;
        request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        request.iPixelType = PFD_TYPE_RGBA;
        request.cColorBits = 32;
        request.cDepthBits = 16;
        return request;
    }

    // A context made through the WGL calls, deleted at tear-down unless the
    // test deletes it first.
    HGLRC MakeContext() {
        HGLRC context = wglCreateContext(Dc());
        if (context) contexts_.push_back(context);
        return context;
    }
    void Forget(HGLRC context) {
        contexts_.erase(std::remove(contexts_.begin(), contexts_.end(), context), contexts_.end());
    }

    static constexpr int kWidth = 16;
    static constexpr int kHeight = 8;
    SDL_Window* window_ = nullptr;
    SDL_Window* plainWindow_ = nullptr;
    std::vector<HGLRC> contexts_;
};

}  // namespace WglTest
