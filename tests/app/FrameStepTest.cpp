// The update half of a frame: the frame time from the millisecond clock, the
// frames-per-second count, and what the update chain steps with and without
// the focus.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "AppBaseTestSupport.h"
#include "TestWidget.h"
#include "app/win32/WinServices.h"
#include "graphics/NullRenderer.h"
#include "platform/win32/WinTime.h"

namespace AppBaseTest {
namespace {

class FrameStepTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        renderer_ = std::make_shared<Engine::NullRenderer>();
        locator_.SetRenderer(renderer_);
        Engine::SetCurrentRenderer(renderer_);
    }

    // Updates with the clock at `ms`.
    float StepAt(TestAppBase& app, uint32_t ms) {
        // Sets the fake OS clock before stepping, and returns the frame time the step used.
        os_->now = ms;
        return app.StepFrame();
    }

    std::shared_ptr<Engine::NullRenderer> renderer_;
};

TEST_F(FrameStepTest, FrameTimesFollowTheClockCutAtATenthAndScaled) {
    struct Step {
        uint32_t clock;
        float timeScale;
        float frameTime;
        float lastFrameTime;
    };
    // The frame time is the elapsed time cut at 0.1 s, then multiplied by the time scale; the last
    // frame time is the raw elapsed time. At 9116 the frame time is 0.1*0.5 = 0.05, and at 9136 it
    // is 0.02*3 = 0.06. Jumping from 9136 to 0xFFFFFFF0 is 4294958144 ms, and the next clock value
    // wraps after 32 ms.
    const Step steps[] = {
        {5000, 1.0f, 0.0f, 0.0f},  // the first frame
        {5016, 1.0f, 0.016f, 0.016f},
        {5016, 1.0f, 0.0f, 0.0f},
        {5116, 1.0f, 0.1f, 0.1f},
        {7116, 1.0f, 0.1f, 2.0f},  // a 2 s pause
        {9116, 0.5f, 0.05f, 2.0f},
        {9136, 3.0f, 0.06f, 0.02f},
        // Across the wrap of the 32-bit clock.
        {0xFFFFFFF0u, 1.0f, 0.1f, 4294958.0f},
        {0x00000010u, 1.0f, 0.032f, 0.032f},
    };
    TestAppBase& app = MakeApp();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.clock);
        app.SetTimeScale(step.timeScale);
        EXPECT_FLOAT_EQ(StepAt(app, step.clock), step.frameTime);
        EXPECT_FLOAT_EQ(app.GetLastFrameTime(), step.lastFrameTime);
    }
}

TEST_F(FrameStepTest, TheSystemClockDrivesTheFrameTimeThroughTheOSServices) {
    uint32_t now = 0xFFFFFF00u;
    Platform::SetMillisecondClock([&now] { return now; });
    locator_.SetOSServices(std::make_shared<Engine::WinServices>());
    TestAppBase& app = MakeApp();
    EXPECT_FLOAT_EQ(app.StepFrame(), 0.0f);
    // 0xFFFFFF00 plus 0x140 wraps to 0x40. That is 320 ms, so the last frame time is 0.32 and the
    // frame time is cut to 0.1.
    now += 0x140;  // wraps
    EXPECT_FLOAT_EQ(app.StepFrame(), 0.1f);
    EXPECT_FLOAT_EQ(app.GetLastFrameTime(), 0.32f);
    // Removing the hook keeps later tests from calling a lambda that refers to a local that has
    // gone.
    Platform::SetMillisecondClock(nullptr);
}

// Frames are counted by RenderFrame and reported by the step that completes a second. Renders at
// 1000, 1250, 1500 and 1750 are reported as 4 at 2000.
TEST_F(FrameStepTest, FramesPerSecondCountsTheFramesDrawnInEachSecond) {
    TestAppBase& app = MakeApp();
    uint32_t clock = 1000;
    StepAt(app, clock);
    app.RenderFrame();
    for (int i = 0; i < 3; ++i) {
        StepAt(app, clock += 250);
        app.RenderFrame();
        EXPECT_EQ(app.GetFramesPerSecond(), 0);
    }
    StepAt(app, clock += 250);
    EXPECT_EQ(app.GetFramesPerSecond(), 4);
    app.RenderFrame();

    // A long pause adds 2 s but takes off only one: the next update reports
    // again.
    StepAt(app, clock += 2000);
    // After the 2 s pause the one frame drawn is reported and only 1 s is taken off. The step at
    // the same clock value therefore reports again, this time the 2 frames drawn since.
    EXPECT_EQ(app.GetFramesPerSecond(), 1);
    app.RenderFrame();
    app.RenderFrame();
    StepAt(app, clock);
    EXPECT_EQ(app.GetFramesPerSecond(), 2);
}

class FrameChainTest : public FrameStepTest {
protected:
    // A screen with a widget that counts its steps, pushed (queued) on an
    // application that has seen its first frame.
    TestAppBase& MakeAppWithScreen() {
        TestAppBase& app = MakeApp();
        screen_ = EngineTest::TestWidget::Make("screen", &widgetLog_, 0, 0, 1024, 768);
        // This first step takes the zero-length first frame, and the logs are cleared so only the
        // following step shows.
        StepAt(app, 1000);
        app.PushScreen(screen_, false);
        sound_->log.clear();
        music_->log.clear();
        return app;
    }

    EngineTest::Log widgetLog_;
    std::shared_ptr<EngineTest::TestWidget> screen_;
};

TEST_F(FrameChainTest, WithTheFocusWidgetsMusicAndSoundAreStepped) {
    TestAppBase& app = MakeAppWithScreen();
    StepAt(app, 1016);
    EXPECT_EQ(app.GetScreenCount(), 1);
    EXPECT_GT(screen_->ticks, 0);
    EXPECT_EQ(screen_->timedTicks, 1);
    EXPECT_EQ(music_->log, (Log{"update 0.016"}));
    EXPECT_EQ(sound_->log, (Log{"fades 0.016"}));
}

TEST_F(FrameChainTest, WithoutTheFocusOnlyTheScreenOperationsRun) {
    TestAppBase& app = MakeAppWithScreen();
    // The queued push still takes effect while minimized (the count is 1), but the widget, the
    // music and the sound are not stepped.
    app.SetMinimized(true);
    sound_->log.clear();
    music_->log.clear();
    StepAt(app, 1016);
    EXPECT_EQ(app.GetScreenCount(), 1);
    EXPECT_EQ(screen_->ticks, 0);
    EXPECT_EQ(screen_->timedTicks, 0);
    EXPECT_TRUE(music_->log.empty());
    EXPECT_TRUE(sound_->log.empty());
}

TEST_F(FrameChainTest, AnInactiveApplicationIsNotUpdatedButItsClockMovesOn) {
    TestAppBase& app = MakeAppWithScreen();
    app.SetActive(false);
    sound_->log.clear();
    music_->log.clear();
    // The step still measures 50 ms, so the clock moves on, yet the queued screen is not pushed.
    EXPECT_FLOAT_EQ(StepAt(app, 1050), 0.05f);
    EXPECT_EQ(app.GetScreenCount(), 0);
    EXPECT_TRUE(music_->log.empty());
    app.SetActive(true);
    music_->log.clear();
    // The 20 ms are counted from the inactive step at 1050, not from 1000.
    EXPECT_FLOAT_EQ(StepAt(app, 1070), 0.02f);
    EXPECT_EQ(app.GetScreenCount(), 1);
    EXPECT_EQ(music_->log, (Log{"update 0.02"}));
}

}  // namespace
}  // namespace AppBaseTest
