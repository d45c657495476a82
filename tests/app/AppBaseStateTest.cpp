// Focus, screen mode and quit state of the application base.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "AppBaseTestSupport.h"
#include "RecordingInputListener.h"
#include "graphics/SpyRenderers.h"

namespace AppBaseTest {
namespace {

using AppStateTest = AppFixture;

// Steps "active", "inactive", "minimized", "restored"; the focus events the
// application hears, and whether it has the focus at the end.
struct FocusCase {
    // Space-separated steps, applied in order through SetActive or SetMinimized.
    const char* steps;
    Log heard;
    bool focus;
};

// The application has the focus only while it is active and not minimized. A focus event is heard
// only when that combined state changes, so minimizing twice, or reactivating while still
// minimized, adds nothing.
TEST_F(AppStateTest, FocusFollowsActiveAndNotMinimized) {
    const FocusCase cases[] = {
        {"", {}, true},
        {"active", {}, true},
        {"inactive", {"focus lost"}, false},
        {"inactive active", {"focus lost", "focus gained"}, true},
        {"minimized", {"focus lost"}, false},
        {"minimized minimized", {"focus lost"}, false},
        {"minimized inactive active", {"focus lost"}, false},
        {"minimized inactive restored active", {"focus lost", "focus gained"}, true},
        {"inactive minimized restored", {"focus lost"}, false},
        {"inactive active inactive active",
         {"focus lost", "focus gained", "focus lost", "focus gained"},
         true},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.steps);
        // Each case makes a fresh application, because focus and mute state would otherwise carry
        // over from the previous case.
        TestAppBase& app = MakeApp();
        std::istringstream steps(c.steps);
        for (std::string step; steps >> step;) {
            if (step == "active" || step == "inactive") app.SetActive(step == "active");
            if (step == "minimized" || step == "restored") app.SetMinimized(step == "minimized");
        }
        EXPECT_EQ(app.log, c.heard);
        EXPECT_EQ(app.HasFocus(), c.focus);
        EXPECT_EQ(app.GetWidgetManager()->AppHasFocus(), c.focus);
        // Only the lost focus mutes, and automatically: nothing to store.
        EXPECT_EQ(app.MuteCount(), c.focus ? 0 : 1);
        EXPECT_EQ(app.AutoMuteCount(), app.MuteCount());
    }
}

TEST_F(AppStateTest, LosingTheFocusMutesPausesAndReleasesHeldInput) {
    auto input = EngineTest::LoggingInputManager::Make(nullptr, true, false);
    locator_.SetInputManager(input);
    auto listener = std::make_shared<EngineTest::RecordingInputListener>();
    input->AddListener(listener);
    TestAppBase& app = MakeApp();
    // Key 65 is left held down, so its release can be seen when the window is minimized.
    input->OnKeyDown(65);

    // Minimizing loses the focus: both devices get master 0, and the music pauses.
    app.SetMinimized(true);
    EXPECT_EQ(sound_->log, (Log{"master 0"}));
    EXPECT_EQ(music_->log, (Log{"master 0", "pause"}));
    // The input manager's reactivation reports the key still held as released.
    EXPECT_EQ(listener->events, (std::vector<std::string>{"key down 65", "key up 65"}));

    sound_->log.clear();
    music_->log.clear();
    // Restoring brings back the focus: master returns to 1 and the music resumes.
    app.SetMinimized(false);
    EXPECT_EQ(sound_->log, (Log{"master 1"}));
    EXPECT_EQ(music_->log, (Log{"master 1", "resume"}));
}

TEST_F(AppStateTest, FullScreenIsWantedWhenWindowedIsImpossibleOrFullScreenIsPermittedAndChosen) {
    struct Case {
        bool windowedPossible, permitted, chosen, wanted;
    };
    // Full screen is wanted when a window is impossible, or when full screen is both permitted and
    // chosen. With a window possible, permitted or chosen alone is not enough.
    const Case cases[] = {
        {false, false, false, true}, {false, true, false, true}, {true, false, false, false},
        {true, false, true, false},  {true, true, false, false}, {true, true, true, true},
    };
    TestAppBase& app = MakeApp();
    for (const Case& c : cases) {
        app.SetWindowedPossible(c.windowedPossible);
        app.SetFullscreenPermitted(c.permitted);
        app.SetFullscreenChosen(c.chosen);
        EXPECT_EQ(app.WantsFullscreen(), c.wanted) << c.windowedPossible << c.permitted << c.chosen;
    }
}

TEST_F(AppStateTest, AQuitFromTheMainThreadEndsTheLoop) {
    TestAppBase& app = MakeApp();
    app.StartSession();
    EXPECT_FALSE(app.IsQuitting());
    // The request comes from the thread that started the session, so it sets the quitting flag and
    // not the off-thread one.
    app.RequestQuit();
    EXPECT_TRUE(app.IsQuitting());
    EXPECT_FALSE(app.OffThreadQuit());
}

TEST_F(AppStateTest, AQuitFromAnotherThreadOnlyStopsBlockingLoads) {
    TestAppBase& app = MakeApp();
    app.StartSession();
    // A request from another thread after StartSession only marks an off-thread quit. The loop
    // keeps running, but LoadGroupBlocking then returns false without starting any group.
    std::thread loader([&app] { app.RequestQuit(); });
    loader.join();
    EXPECT_FALSE(app.IsQuitting());
    EXPECT_TRUE(app.OffThreadQuit());
    EXPECT_FALSE(app.LoadGroupBlocking("Level"));
    EXPECT_TRUE(resources_->startedGroups.empty());
}

TEST_F(AppStateTest, BeforeTheSessionStartsEveryThreadQuitsForReal) {
    TestAppBase& app = MakeApp();
    // Before StartSession, a request from another thread still sets the quitting flag.
    std::thread other([&app] { app.RequestQuit(); });
    other.join();
    EXPECT_TRUE(app.IsQuitting());
}

TEST_F(AppStateTest, TheEndOfTheSessionQuits) {
    TestAppBase& app = MakeApp();
    // No session has to be started for this to set the quitting flag.
    app.OnSessionEnding();
    EXPECT_TRUE(app.IsQuitting());
}

TEST_F(AppStateTest, InterfaceDefaults) {
    TestAppBase& app = MakeApp();
    // The answer is "App", not the test class's title field, so GetWindowTitle does not go through
    // ComposeWindowTitle here.
    EXPECT_EQ(app.GetWindowTitle(), L"App");
    EXPECT_EQ(app.GetProductName(), "Product");
    EXPECT_EQ(app.GetCompanyName(), "");
    EXPECT_EQ(app.GetGameWidth(), 1024);
    EXPECT_EQ(app.GetGameHeight(), 768);
    EXPECT_TRUE(app.IsActive());
    EXPECT_TRUE(app.HasFocus());
    EXPECT_TRUE(app.IsSingleInstance());
    EXPECT_TRUE(app.AllowsRestore());
    EXPECT_TRUE(app.PrefersFullscreen());
    EXPECT_FALSE(app.AllowsScreenSaver());
    EXPECT_FALSE(app.IsLoading());
    EXPECT_TRUE(app.UsesBackRenderTarget());
    EXPECT_EQ(app.GetWindowIcon().resourceId, 101);
    EXPECT_EQ(app.GetDataFolder(), "data");
    EXPECT_NE(std::dynamic_pointer_cast<Engine::WinZoomManager>(app.CreateZoomManager()), nullptr);
    // Constructing the application publishes it both as the single instance and as the global text
    // table.
    EXPECT_EQ(Engine::AppBase::GetInstance(), &app);
    EXPECT_EQ(Engine::GetTextTable(), &app);
}

TEST_F(AppStateTest, TheApplicationUnpublishesItselfWhenItGoes) {
    MakeApp();
    // Destroying the application clears both global pointers, so neither is left pointing at the
    // freed object.
    app_.reset();
    EXPECT_EQ(Engine::AppBase::GetInstance(), nullptr);
    EXPECT_EQ(Engine::GetTextTable(), nullptr);
}

// Counts Release calls, so a test can check that the device resources were released exactly once
// while the object itself stays alive.
class CountedImage : public Engine::Testing::TestImage {
public:
    int releases = 0;
    void Release() override {
        ++releases;
        TestImage::Release();
    }
};

TEST_F(AppStateTest, StopReleasesTheBackRenderTargetsDeviceResourcesAndStopsTheMusic) {
    TestAppBase& app = MakeApp();
    auto target = std::make_shared<CountedImage>();
    app.SetBackRenderTarget(target);
    // Stopping releases the back render target once, stops the music and drops the widget manager.
    app.StopApplication();
    EXPECT_EQ(target->releases, 1);
    // The handle itself stays.
    EXPECT_EQ(app.GetBackRenderTarget(), target);
    EXPECT_EQ(music_->log, (Log{"stop"}));
    EXPECT_EQ(app.GetWidgetManager(), nullptr);
}

}  // namespace
}  // namespace AppBaseTest
