// A renderer made on a real window shows its frames in that window once the
// module is registered.
#include <memory>

#include "RendererFixture.h"
#include "TestWindow.h"
#include "platform/d3d9/Presenter.h"

namespace D3D9RendererTest {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr uint32_t kClear = 0xFF2040C0u;
constexpr uint32_t kRed = 0xFFFF0000u;

class WindowPresentTest : public RendererFixture {
protected:
    void SetUp() override {
        window_ = std::make_unique<RendererWindowTest::TestWindow>(kWidth, kHeight);
        RendererFixture::SetUp();
        if (!window_->window()) GTEST_SKIP() << "no window under the offscreen video driver";
    }
    void TearDown() override {
        RendererFixture::TearDown();  // the device goes before its window
        window_.reset();
    }

    std::unique_ptr<RendererWindowTest::TestWindow> window_;
};

TEST_F(WindowPresentTest, RegisteringTheModuleLetsDevicesFindTheirWindow) {
    ASSERT_NE(Platform::SdlWindowFromHandle(window_->window()), nullptr);
    EXPECT_NE(SoftD3D::CreateWindowPresenter(window_->window()), nullptr);
    // A handle that names no window still presents into memory only.
    EXPECT_EQ(SoftD3D::CreateWindowPresenter(FakeWindow()), nullptr);
}

TEST_F(WindowPresentTest, EndFrameShowsTheFrameInTheWindow) {
    std::shared_ptr<Engine::Renderer> made = Engine::CreateD3D9Renderer();
    ASSERT_TRUE(made);
    renderer_ = std::dynamic_pointer_cast<D3D9Renderer>(made);
    Engine::SetCurrentRenderer(renderer_);
    Engine::OsWinData window(window_->window());
    ASSERT_TRUE(renderer_->CreateDevice(&window, kWidth, kHeight));

    renderer_->SetClearColor(kClear);
    ASSERT_TRUE(renderer_->BeginFrame());
    renderer_->FillRect(0.0f, 0.0f, 16.0f, 12.0f, kRed);
    ASSERT_TRUE(renderer_->EndFrame());
    EXPECT_EQ(SoftD3D::PresentCount(Device()), 1);
    EXPECT_EQ(window_->Pixel(2, 2), kRed);
    EXPECT_EQ(window_->Pixel(15, 11), kRed);
    EXPECT_EQ(window_->Pixel(16, 12), kClear);
    EXPECT_EQ(window_->Pixel(kWidth - 1, kHeight - 1), kClear);

    // The next frame replaces the picture.
    renderer_->SetClearColor(kRed);
    ASSERT_TRUE(renderer_->BeginFrame());
    ASSERT_TRUE(renderer_->EndFrame());
    EXPECT_EQ(window_->Pixel(kWidth - 1, kHeight - 1), kRed);
}

}  // namespace
}  // namespace D3D9RendererTest
