#include <SDL.h>

#include <cstdlib>

#include "DeviceFixture.h"
#include "platform/d3d9/Presenter.h"

namespace D3D9Test {
namespace {

// Presents into a real SDL window under the offscreen video driver.
class SdlPresenterTest : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The driver's own frame buffer: no OpenGL renderer behind the surface.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        window_ = SDL_CreateWindow("d3d9", 0, 0, 32, 24, SDL_WINDOW_HIDDEN);
        if (!window_) GTEST_SKIP() << SDL_GetError();
        SoftD3D::SetWindowResolver([this](HWND hwnd) -> void* {
            return hwnd == static_cast<HWND>(window_) ? window_ : nullptr;
        });
    }
    void TearDown() override {
        DeviceFixture::TearDown();
        SoftD3D::SetWindowResolver(nullptr);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    uint32_t WindowPixel(int x, int y) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        uint32_t argb = 0;
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (converted) {
            argb = static_cast<const uint32_t*>(converted->pixels)[y * converted->pitch / 4 + x];
            SDL_FreeSurface(converted);
        }
        return argb | 0xFF000000u;
    }

    SDL_Window* window_ = nullptr;
};

TEST_F(SdlPresenterTest, PresentFillsTheWindow) {
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    params_ = Parameters(0, 0, D3DFMT_X8R8G8B8);  // the window's client size
    params_.hDeviceWindow = window_;
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                 &params_, &device_),
              D3D_OK);
    EXPECT_EQ(params_.BackBufferWidth, 32u);
    EXPECT_EQ(params_.BackBufferHeight, 24u);
    D3DRECT left = {0, 0, 16, 24};
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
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
            device_->Clear(1, &row, D3DCLEAR_TARGET, D3DCOLOR(0x01030507u * uint32_t(y + 1)), 1.0f,
                           0);
        }
        ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        SoftD3D::PixelView frame = SoftD3D::BackBuffer(device_);
        SDL_Surface* window = SDL_GetWindowSurface(window_);
        ASSERT_NE(window, nullptr);
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(frame.pixels), 32, 24, 32, int(frame.pitchInPixels * 4),
            format == D3DFMT_A8R8G8B8 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
        SDL_Surface* expected =
            SDL_CreateRGBSurfaceWithFormat(0, 32, 24, 32, window->format->format);
        ASSERT_TRUE(source && expected);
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

}  // namespace
}  // namespace D3D9Test
