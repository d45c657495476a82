// A Direct3D 8 renderer made on a real window shows its frames in that window
// once the module is registered.
#include <memory>

#include "RendererFixture.h"
#include "renderer_dx9/TestWindow.h"

namespace D3D8RendererTest {
namespace {

// Window and back-buffer size, also used for the far-corner pixel check.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

TEST(D3D8WindowPresentTest, EndFrameShowsTheFrameInTheWindow) {
    RendererWindowTest::TestWindow window(kWidth, kHeight);
    // Skipped where no window can be made.
    if (!window.window()) GTEST_SKIP() << "no window under the offscreen video driver";
    SoftD3D8::ResetHooks();
    // Registered before creating. The test then frees the library and resets the hooks itself, so
    // later tests start clean.
    Engine::RegisterDirect3D8Module();
    std::shared_ptr<Engine::Renderer> renderer = Engine::CreateD3D8Renderer();
    ASSERT_TRUE(renderer);
    Engine::OsWinData data(window.window());
    ASSERT_TRUE(renderer->CreateDevice(&data, kWidth, kHeight));
    renderer->SetClearColor(kBlue);
    ASSERT_TRUE(renderer->BeginFrame());
    renderer->FillRect(0.0f, 0.0f, 16.0f, 12.0f, kRed);
    EXPECT_TRUE(renderer->EndFrame());
    // (2, 2) is inside the 16 x 12 red rectangle. (16, 12) is the first pixel past it, so it shows
    // the blue clear colour.
    EXPECT_EQ(window.Pixel(2, 2), kRed);
    EXPECT_EQ(window.Pixel(16, 12), kBlue);
    EXPECT_EQ(window.Pixel(kWidth - 1, kHeight - 1), kBlue);
    renderer->DestroyDevice();
    Engine::FreeDirect3DLibrary();
    SoftD3D8::ResetHooks();
}

}  // namespace
}  // namespace D3D8RendererTest
