#pragma once
// A Direct3D 9 renderer on the software device, made through the module
// registry as renderer choice makes it, current for the test, drawing into
// memory (the window handle names no real window).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Renderer/Renderer/DirectX/D3D9Image.h"
#include "Renderer/Renderer/DirectX/D3D9Module.h"
#include "Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/Renderer/DirectX/D3D9Texture.h"
#include "Renderer/Renderer/DirectXCommon/Direct3DLibrary.h"
#include "app/win32/OsWinData.h"
#include "graphics/GraphicsServices.h"
#include "platform/d3d9/D3D9Hooks.h"
#include "platform/win32/WinModules.h"

namespace D3D9RendererTest {

using Engine::D3D9Image;
using Engine::D3D9Renderer;
using Engine::D3D9Texture;

// A non-null handle that names no real window, so the device presents into
// memory.
inline HWND FakeWindow() {
    static int window;
    return &window;
}

class RendererFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SoftD3D::ResetHooks();
        Engine::RegisterDirect3D9Module();
        Engine::SetGameSize(1024, 768);
    }

    void TearDown() override {
        images_.clear();
        if (renderer_) renderer_->DestroyDevice();
        Engine::SetCurrentRenderer(nullptr);
        renderer_.reset();
        Engine::FreeDirect3DLibrary();
        SoftD3D::ResetHooks();
    }

    // A current renderer with a device of w x h; the call log starts empty.
    D3D9Renderer& MakeRenderer(int width = 64, int height = 64) {
        std::shared_ptr<Engine::Renderer> made = Engine::CreateD3D9Renderer();
        EXPECT_TRUE(made);
        renderer_ = std::dynamic_pointer_cast<D3D9Renderer>(made);
        Engine::SetCurrentRenderer(renderer_);
        Engine::OsWinData window(FakeWindow());
        EXPECT_TRUE(renderer_->CreateDevice(&window, width, height));
        SoftD3D::ClearCallLog();
        return *renderer_;
    }

    IDirect3DDevice9* Device() const { return renderer_->GetDevice(); }
    uint32_t Pixel(int x, int y) const {
        return SoftD3D::BackBuffer(Device()).At(UINT(x), UINT(y));
    }
    SoftD3D::PixelView BackBuffer() const { return SoftD3D::BackBuffer(Device()); }

    // A new image of the renderer, kept until the end of the test.
    D3D9Image& NewImage() {
        std::shared_ptr<Engine::Image> image = renderer_->CreateImage();
        images_.push_back(image);
        return static_cast<D3D9Image&>(*image);
    }

    // An image holding `pixels` (w x h ARGB).
    D3D9Image& ImageOf(int width, int height, const std::vector<uint32_t>& pixels) {
        D3D9Image& image = NewImage();
        EXPECT_TRUE(image.SetPixels(width, height, pixels.data()));
        return image;
    }

    static std::vector<uint32_t> Solid(int width, int height, uint32_t color) {
        return std::vector<uint32_t>(size_t(width) * size_t(height), color);
    }

    // Pixels (x, y) -> 0xFF000000 | x << 16 | y << 8 | 0x55: every pixel
    // tells where it came from.
    static std::vector<uint32_t> Gradient(int width, int height) {
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[size_t(y) * width + x] =
                    0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | 0x55u;
        return pixels;
    }

    std::shared_ptr<D3D9Renderer> renderer_;
    std::vector<std::shared_ptr<Engine::Image>> images_;
};

}  // namespace D3D9RendererTest
