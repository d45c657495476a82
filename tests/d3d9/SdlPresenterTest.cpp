/*
 * Presents software-device frames into a hidden 32 by 24 SDL window under the offscreen video
 * driver and checks what reaches the window surface. The fixture starts SDL video, creates the
 * window and installs a window resolver that maps the window handle passed to CreateDevice back to
 * the SDL window. Tests cover sizing from the client area, stretching, bit-exact agreement with
 * SDL's own blit, presenting the same frame again after changes, refresh pacing against an
 * injected millisecond clock, and the framebuffer hint chosen when no GPU is present. Tests that
 * create devices in loops release the device and the factory each pass so the next pass starts
 * fresh.
 */
#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "DeviceFixture.h"
#include "platform/d3d9/Presenter.h"
#include "platform/win32/WinTime.h"

namespace D3D9Test {
namespace {

// Presents into a real SDL window under the offscreen video driver.
class SdlPresenterTest : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        // The driver variable has to be set before SDL_InitSubSystem reads it.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The driver's own frame buffer: no OpenGL renderer behind the surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Missing SDL video support skips the test instead of failing it.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        window_ = SDL_CreateWindow("d3d9", 0, 0, 32, 24, SDL_WINDOW_HIDDEN);
        if (!window_) GTEST_SKIP() << SDL_GetError();
        // The SDL_Window pointer itself serves as the HWND; any other handle resolves to nullptr.
        SoftD3D::SetWindowResolver([this](HWND hwnd) -> void* {
            return hwnd == static_cast<HWND>(window_) ? window_ : nullptr;
        });
    }
    void TearDown() override {
        // Fixture teardown runs first, while the resolver is still installed, and the window is
        // destroyed only after that.
        DeviceFixture::TearDown();
        SoftD3D::SetWindowResolver(nullptr);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Converts a copy of the window surface to ARGB8888 so the read does not depend on the
    // surface's native format; the pitch is in bytes, hence the division by 4 to index 32-bit
    // words.
    uint32_t WindowPixel(int x, int y) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        uint32_t argb = 0;
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (converted) {
            argb = static_cast<const uint32_t*>(converted->pixels)[y * converted->pitch / 4 + x];
            SDL_FreeSurface(converted);
        }
        // Alpha is forced to 0xFF because the window format may carry no alpha; a failed
        // conversion yields 0xFF000000.
        return argb | 0xFF000000u;
    }

    SDL_Window* window_ = nullptr;
};

TEST_F(SdlPresenterTest, PresentFillsTheWindow) {
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    // Zero width and height make the device take the window's client size, which CreateDevice
    // writes back into params_: 32 by 24.
    params_ = Parameters(0, 0, D3DFMT_X8R8G8B8);  // the window's client size
    params_.hDeviceWindow = window_;
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                 &params_, &device_),
              D3D_OK);
    EXPECT_EQ(params_.BackBufferWidth, 32u);
    EXPECT_EQ(params_.BackBufferHeight, 24u);
    D3DRECT left = {0, 0, 16, 24};
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    // The left 16 columns turn red over a blue fill, so pixel (2,2) is red and (30,20) is blue.
    device_->Clear(1, &left, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(WindowPixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(WindowPixel(30, 20), 0xFF0000FFu);

    // A smaller back buffer is stretched over the client area.
    D3DPRESENT_PARAMETERS pp = Parameters(8, 6, D3DFMT_X8R8G8B8);
    pp.hDeviceWindow = window_;
    ASSERT_EQ(device_->Reset(&pp), D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(WindowPixel(31, 23), 0xFF00FF00u);
    EXPECT_EQ(WindowPixel(0, 0), 0xFF00FF00u);
}

// Each window word must equal what SDL_BlitSurface writes when copying the back buffer from a
// surface of the matching pixel format.
TEST_F(SdlPresenterTest, PresentWritesTheWordsOfSdlsOwnBlit) {
    // Back buffers with and without alpha, varied alpha and colour, copied
    // row by row into the window: the same words as SDL's blit would write.
    for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8}) {
        SCOPED_TRACE(format);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        params_ = Parameters(32, 24, format);
        params_.hDeviceWindow = window_;
        ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_,
                                     D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params_, &device_),
                  D3D_OK);
        for (LONG y = 0; y < 24; ++y) {
            const D3DRECT row = {0, y, 32, y + 1};
            // Each row gets a different colour and alpha: row 0 is 0x01030507, row 1 is
            // 0x02060A0E, each step adding 0x01030507.
            device_->Clear(1, &row, D3DCLEAR_TARGET, D3DCOLOR(0x01030507u * uint32_t(y + 1)), 1.0f,
                           0);
        }
        ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        SoftD3D::PixelView frame = SoftD3D::BackBuffer(device_);
        SDL_Surface* window = SDL_GetWindowSurface(window_);
        ASSERT_NE(window, nullptr);
        // Wraps the back buffer without copying; RGB888 for X8R8G8B8 makes SDL ignore the top
        // byte, as the device does.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(frame.pixels), 32, 24, 32, int(frame.pitchInPixels * 4),
            format == D3DFMT_A8R8G8B8 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
        SDL_Surface* expected =
            SDL_CreateRGBSurfaceWithFormat(0, 32, 24, 32, window->format->format);
        ASSERT_TRUE(source && expected);
        // With blending off the blit copies instead of mixing by the varying alpha.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        ASSERT_EQ(SDL_BlitSurface(source, nullptr, expected, nullptr), 0);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(
                    static_cast<const uint32_t*>(window->pixels)[y * window->pitch / 4 + x],
                    static_cast<const uint32_t*>(expected->pixels)[y * expected->pitch / 4 + x])
                    << x << "," << y;
        SDL_FreeSurface(source);
        SDL_FreeSurface(expected);
        device_->Release();
        device_ = nullptr;
        d3d_->Release();
        d3d_ = nullptr;
    }
}

// Each case changes something between presents of the same undrawn frame, and the last present
// must still paint the whole window with the case's colour.
TEST_F(SdlPresenterTest, AFramePresentedAgainShowsWhateverChangedInBetween) {
    // A frame presented, something done, the same frame presented again
    // without drawing: the window must show `expected` all over.
    struct Case {
        const char* name;
        std::function<void(IDirect3DDevice9* device)> between;
        uint32_t expected;
    } cases[] = {
        {"nothing", [](IDirect3DDevice9*) {}, 0xFFFF0000u},
        {"another device presented into the window",
         [this](IDirect3DDevice9*) {
             D3DPRESENT_PARAMETERS pp = Parameters(32, 24, D3DFMT_X8R8G8B8);
             pp.hDeviceWindow = window_;
             IDirect3DDevice9* other = nullptr;
             ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_,
                                          D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &other),
                       D3D_OK);
             other->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
             other->Present(nullptr, nullptr, nullptr, nullptr);
             other->Release();
         },
         0xFFFF0000u},
        {"the window resized",
         [this](IDirect3DDevice9*) { SDL_SetWindowSize(window_, 40, 30); }, 0xFFFF0000u},
        {"the window resized and back",
         [this](IDirect3DDevice9*) {
             SDL_SetWindowSize(window_, 40, 30);
             // Fetching the surface between the two resizes makes SDL build a 40 by 30 surface
             // before the size returns to 32 by 24.
             SDL_GetWindowSurface(window_);
             SDL_SetWindowSize(window_, 32, 24);
         },
         0xFFFF0000u},
        {"the back buffer written through a lock",
         [](IDirect3DDevice9* device) {
             IDirect3DSurface9* back = nullptr;
             ASSERT_EQ(device->GetRenderTarget(0, &back), D3D_OK);
             D3DLOCKED_RECT locked;
             ASSERT_EQ(back->LockRect(&locked, nullptr, 0), D3D_OK);
             for (int y = 0; y < 24; ++y)
                 for (int x = 0; x < 32; ++x)
                     reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) +
                                                 y * locked.Pitch)[x] = 0xFF00FF00u;
             back->UnlockRect();
             back->Release();
         },
         0xFF00FF00u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the 32 by 24 window, since two cases leave it resized.
        SDL_SetWindowSize(window_, 32, 24);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        params_ = Parameters(32, 24, D3DFMT_X8R8G8B8);
        params_.hDeviceWindow = window_;
        // Lockable back buffer, which the lock case needs.
        params_.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
        ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_,
                                     D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params_, &device_),
                  D3D_OK);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
        ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        // Two presents before the change, so the third repeats a frame already shown more than
        // once.
        ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        c.between(device_);
        ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        // Samples corners, edge midpoints and centre of the current window size.
        for (int y : {0, h / 2, h - 1})
            for (int x : {0, w / 2, w - 1}) EXPECT_EQ(WindowPixel(x, y), c.expected) << x << "," << y;
        device_->Release();
        device_ = nullptr;
        d3d_->Release();
        d3d_ = nullptr;
    }
}

// Each present into a window waits for the next refresh its interval asks for, at 60 Hz one
// refresh every 16.67 ms.
TEST_F(SdlPresenterTest, PresentsIntoTheWindowWaitForTheDisplaysRefreshByTheirInterval) {
    // The offscreen display reports no refresh rate: 60 Hz. The clock moves
    // only when a present waits, by the milliseconds it waits.
    DWORD now = 0;
    // The injected clock reports now, and its sleep hook advances now by the requested
    // milliseconds without real waiting.
    Platform::SetMillisecondClock([&now] { return now; }, [&now](DWORD ms) { now += ms; });
    struct Case {
        UINT interval;
        std::vector<DWORD> returns;  // the clock after each of four presents
    };
    const Case cases[] = {
        {D3DPRESENT_INTERVAL_ONE, {0, 17, 34, 50}},
        {D3DPRESENT_INTERVAL_DEFAULT, {0, 17, 34, 50}},
        {D3DPRESENT_INTERVAL_TWO, {0, 34, 67, 100}},
        {D3DPRESENT_INTERVAL_FOUR, {0, 67, 134, 200}},
        {D3DPRESENT_INTERVAL_IMMEDIATE, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        now = 0;
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        params_ = Parameters(32, 24, D3DFMT_X8R8G8B8);
        params_.hDeviceWindow = window_;
        params_.PresentationInterval = c.interval;
        ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_,
                                     D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params_, &device_),
                  D3D_OK);
        std::vector<DWORD> returns;
        for (int k = 0; k < 4; ++k) {
            device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
            ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
            returns.push_back(now);
        }
        EXPECT_EQ(returns, c.returns);
        device_->Release();
        device_ = nullptr;
        d3d_->Release();
        d3d_ = nullptr;
    }

    // A device presenting into memory has no display to wait for.
    now = 0;
    // This device has no window, so presenting with interval one still never moves the clock.
    MakeDevice(8, 8);
    D3DPRESENT_PARAMETERS pp = Parameters(8, 8, D3DFMT_X8R8G8B8);
    pp.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    ASSERT_EQ(device_->Reset(&pp), D3D_OK);
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(now, 0u);
    // The real clock is put back so later tests do not run on the fake one.
    Platform::SetMillisecondClock(nullptr);
}

// ChooseWindowFramebuffer sets the framebuffer-acceleration hint to 0 when it is unset and Mesa is
// told to render in software, and leaves a hint that is already set alone.
TEST_F(SdlPresenterTest, WithoutAGpuWindowSurfacesAreThePlainOnes) {
    // Mesa told to draw in software stands for a machine without a GPU.
    const char* previous = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    // Copied into a string because setenv below may invalidate the pointer getenv returned.
    const std::string kept = previous ? previous : "";
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // The hint starts unset so the choice is made by ChooseWindowFramebuffer alone.
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    SoftD3D::ChooseWindowFramebuffer();
    const char* chosen = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    EXPECT_STREQ(chosen ? chosen : "<unset>", "0");

    // A choice already made stands.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    SoftD3D::ChooseWindowFramebuffer();
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "1");
    // Restores the hint SetUp set and the environment variable as it was before the test.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (previous)
        setenv("LIBGL_ALWAYS_SOFTWARE", kept.c_str(), 1);
    else
        unsetenv("LIBGL_ALWAYS_SOFTWARE");
}

}  // namespace
}  // namespace D3D9Test
