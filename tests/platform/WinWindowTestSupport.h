#pragma once
// Real windows under SDL's offscreen video driver, a window procedure that
// records what it receives, a fake millisecond clock and a fixed desktop
// (1024 x 768, a 30-pixel panel along the top).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/win32/WinInput.h"
#include "platform/win32/WinTime.h"
#include "platform/win32/WinWindow.h"

namespace WinWindowTest {

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LPARAM extraInfo;
    std::vector<TOUCHINPUT> touches;  // WM_TOUCH: the records, read as it arrived
};

inline std::vector<Received>& Log() {
    static std::vector<Received> log;
    return log;
}

// Records, then leaves everything to the default procedure (which, among
// other things, closes WM_TOUCH handles and keeps the window on WM_CLOSE).
inline LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Received entry{window, message, wParam, lParam, GetMessageExtraInfo(), {}};
    if (message == WM_TOUCH) {
        entry.touches.resize(LOWORD(wParam));
        if (entry.touches.empty() ||
            !GetTouchInputInfo(reinterpret_cast<HTOUCHINPUT>(lParam), LOWORD(wParam),
                               entry.touches.data(), sizeof(TOUCHINPUT)))
            entry.touches.clear();
    }
    Log().push_back(entry);
    return DefWindowProcW(window, message, wParam, lParam);
}

constexpr const wchar_t* kClassName = L"TestWindow";
// The main window's style: popup, clip children, caption, system menu,
// minimise box.
constexpr DWORD kWindowedStyle = 0x82CA0000;

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Platform::SetMillisecondClock([this] { return now_; });
        Platform::Desktop desktop;
        desktop.width = 1024;
        desktop.height = 768;
        desktop.bitsPerPixel = 32;
        desktop.workArea = {0, 30, 1024, 768};
        Platform::SetDesktopForTests(&desktop);
        static bool registered = [] {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof(windowClass);
            windowClass.lpfnWndProc = &RecordingProc;
            windowClass.lpszClassName = kClassName;
            return RegisterClassExW(&windowClass) != 0;
        }();
        ASSERT_TRUE(registered);
        Pump();
        Log().clear();
    }

    void TearDown() override {
        for (HWND window : windows_)
            if (IsWindow(window)) DestroyWindow(window);
        Pump();
        Platform::SetDesktopForTests(nullptr);
        Platform::SetMillisecondClock(nullptr);
        Log().clear();
    }

    HWND Make(DWORD style, int x, int y, int width, int height) {
        HWND window = CreateWindowExW(0, kClassName, L"Test", style, x, y, width, height, nullptr,
                                      nullptr, nullptr, nullptr);
        if (window) windows_.push_back(window);
        return window;
    }

    // Takes and dispatches every waiting message.
    static void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    static std::vector<Received> Messages(UINT message) {
        std::vector<Received> out;
        for (const auto& entry : Log())
            if (entry.message == message) out.push_back(entry);
        return out;
    }

    static bool ReceivedAny(std::initializer_list<UINT> messages) {
        for (const auto& entry : Log())
            for (UINT message : messages)
                if (entry.message == message) return true;
        return false;
    }

    static void PushWindowEvent(HWND window, Uint8 kind, int data1 = 0, int data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.windowID = SDL_GetWindowID(Platform::SdlWindowFromHandle(window));
        event.window.data1 = data1;
        event.window.data2 = data2;
        SDL_PushEvent(&event);
    }

    DWORD now_ = 100000;
    std::vector<HWND> windows_;
};

}  // namespace WinWindowTest
