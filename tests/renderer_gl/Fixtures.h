#pragma once
// Renderers for the tests.
//   FakeDriverTest: an OpenGL renderer started on the recording fake without
//     any context; the context is "current" on the test's thread only.
//   WindowTest: a renderer whose device is created on the test window's real
//     context, with the table filled by the fake (UseFakeDriver) or by Mesa.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "FakeGl.h"
#include "GlEnvironment.h"
#include "Renderer/Renderer/OpenGl/GlImage.h"
#include "Renderer/Renderer/OpenGl/GlTexture.h"
#include "Renderer/Renderer/OpenGl/GlWinRenderer.h"
#include "app/win32/OsWinData.h"
#include "graphics/GraphicsServices.h"

namespace GlTest {

class ContextlessRenderer : public Engine::GlWinRenderer {
public:
    bool HasCurrentContext() override { return std::this_thread::get_id() == mContextThread; }
    void SetSize(int width, int height) {
        mViewportWidth = width;
        mViewportHeight = height;
    }

private:
    std::thread::id mContextThread = std::this_thread::get_id();
};

// Images made by a test live until its renderer goes.
class RendererTestBase : public ::testing::Test {
protected:
    void TearDown() override {
        images_.clear();
        if (renderer_) renderer_->DestroyDevice();
        Engine::SetCurrentRenderer(nullptr);
        renderer_.reset();
        Engine::SetGlProcLoader(nullptr);
    }

    Engine::GlImage& NewImage() {
        std::shared_ptr<Engine::Image> image = renderer_->CreateImage();
        images_.push_back(image);
        return static_cast<Engine::GlImage&>(*image);
    }

    std::shared_ptr<Engine::GlWinRenderer> renderer_;
    std::vector<std::shared_ptr<Engine::Image>> images_;
};

class FakeDriverTest : public RendererTestBase {
protected:
    void SetUp() override {
        ResetFake();
        InstallFake();
        Engine::SetGameSize(1024, 768);
    }

    // A started renderer of w x h; the call log starts empty. Set the fake's
    // answers before.
    ContextlessRenderer& Start(int width = 1024, int height = 768) {
        if (renderer_) TearDownRenderer();
        auto renderer = std::make_shared<ContextlessRenderer>();
        renderer_ = renderer;
        Engine::SetCurrentRenderer(renderer_);
        renderer->SetSize(width, height);
        EXPECT_TRUE(renderer->StartDevice());
        TakeCalls();
        return *renderer;
    }

    void TearDownRenderer() {
        images_.clear();
        renderer_->DestroyDevice();
        Engine::SetCurrentRenderer(nullptr);
        renderer_.reset();
    }
};

class WindowTest : public RendererTestBase {
protected:
    void SetUp() override {
        if (!GlUnavailableReason().empty()) GTEST_SKIP() << GlUnavailableReason();
        ResetFake();
    }

    // Device creation goes to the fake driver (the context stays real).
    void UseFakeDriver() { Engine::SetGlProcLoader(&FakeLookup); }

    // A current renderer; its device creation's result.
    bool CreateDevice(int width = kWindowWidth, int height = kWindowHeight) {
        renderer_ = std::make_shared<Engine::GlWinRenderer>();
        Engine::SetCurrentRenderer(renderer_);
        Engine::OsWinData window(GlWindow());
        return renderer_->CreateDevice(&window, width, height);
    }
};

}  // namespace GlTest
