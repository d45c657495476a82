// The version-8 device presenting into a window waits for the display's
// refresh as the version-9 device does: a windowed device has the default
// interval, which waits for every refresh.
#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "Device8Fixture.h"
#include "platform/d3d9/Presenter.h"
#include "platform/win32/WinTime.h"

namespace D3D8Test {
namespace {

TEST_F(Device8Fixture, AWindowedDeviceWaitsForEveryRefresh) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("d3d8", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SoftD3D::SetWindowResolver([window](HWND hwnd) -> void* {
        return hwnd == static_cast<HWND>(window) ? window : nullptr;
    });
    DWORD now = 0;
    Platform::SetMillisecondClock([&now] { return now; }, [&now](DWORD ms) { now += ms; });

    params_ = Parameters(16, 16);
    params_.hDeviceWindow = window;
    ASSERT_EQ(CreateDevice(&params_, &device_), D3D_OK);
    std::vector<DWORD> returns;
    for (int k = 0; k < 4; ++k) {
        ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        returns.push_back(now);
    }
    // The offscreen display reports no rate: 60 Hz.
    EXPECT_EQ(returns, (std::vector<DWORD>{0, 17, 34, 50}));

    device_->Release();
    device_ = nullptr;
    Platform::SetMillisecondClock(nullptr);
    SoftD3D::SetWindowResolver(nullptr);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace D3D8Test
