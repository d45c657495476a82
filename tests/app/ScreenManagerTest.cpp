/*
 * These tests cover the screen stack of TestApplication. Pushes, pops and replaces are only
 * queued, and they run at the next AdvanceFrame. LogScreen writes "covered by" and "activated"
 * lines into the same log the application writes to, for example "quit" or "content loaded". The
 * scenario tests set up a stack one frame per push, queue one frame's operations, and then compare
 * the log, the stack, the attached widgets and the focus. LoadingTest runs loading-screen passes,
 * with a separate thread calling the loader callbacks while the main thread keeps advancing
 * frames. StartupGroupsTest checks the group loading through a fake resource manager.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ServicesScope.h"
#include "SystemFakes.h"
#include "TestApplication.h"
#include "app/WidgetManager.h"

namespace {

using namespace EngineTest;

// A screen that writes when it is covered by another and when it becomes the
// active top screen.
class LogScreen : public Engine::Widget {
public:
    LogScreen(std::string name, Log* log) : name(std::move(name)), mLog(log) {}
    void OnScreenPushedOver(Engine::Widget* newScreen) override {
        auto* other = dynamic_cast<LogScreen*>(newScreen);
        // "?" marks a covering screen that is not a LogScreen.
        mLog->push_back(name + " covered by " + (other ? other->name : "?"));
    }
    void OnScreenActivated() override {
        mLog->push_back(name + " activated");
        if (onActivated) {
            // The action is taken out and cleared before it runs, so it fires once even if it
            // causes this screen to be activated again.
            // OperationQueuedDuringTheRunRunsInTheSamePass relies on this.
            auto action = std::move(onActivated);
            onActivated = nullptr;
            action();
        }
    }
    void GetResourceGroups(Engine::ResourceNameList& groups, Engine::ResourceNameList&) override {
        // Off by default, so scenario logs show only cover and activate lines.
        if (logGroups) mLog->push_back(name + " groups");
        groups.insert(groups.end(), wantedGroups.begin(), wantedGroups.end());
    }
    const std::string name;
    std::function<void()> onActivated;
    bool logGroups = false;
    std::vector<std::string> wantedGroups;

private:
    Log* mLog;
};

class ScreenManagerTest : public ::testing::Test {
protected:
    std::shared_ptr<LogScreen> Screen(const std::string& name) {
        // The same name always gives the same screen, created on first use, so the scenario
        // lambdas and the checks share one object.
        std::shared_ptr<LogScreen>& screen = screens_[name];
        if (!screen) screen = std::make_shared<LogScreen>(name, &log_);
        return screen;
    }
    void Push(const std::string& name, bool detachBelow = true) {
        app_.PushScreen(Screen(name), detachBelow);
    }
    // One frame of 0.016 seconds; this is where queued screen operations run.
    void Frame() { app_.AdvanceFrame(0.016f); }

    std::vector<std::string> Stack() {
        std::vector<std::string> names;
        for (const Engine::ScreenHandle& screen : app_.GetScreenStack())
            names.push_back(static_cast<LogScreen*>(screen.get())->name);
        return names;
    }
    std::vector<std::string> Attached() {
        std::vector<std::string> names;
        for (Engine::Widget* child : app_.widgetManager->GetChildren())
            names.push_back(static_cast<LogScreen*>(child)->name);
        return names;
    }
    std::string Focus() {
        auto* focus = static_cast<LogScreen*>(app_.widgetManager->GetFocusWidget());
        // Empty when nothing has focus.
        return focus ? focus->name : "";
    }

    Log log_;
    TestApplication app_{&log_};
    std::map<std::string, std::shared_ptr<LogScreen>> screens_;
};

// Declared ahead because Scenario holds a function that takes this test.
class ScreenScenarioTest;

struct Scenario {
    const char* name;
    // Each pushed in a frame of its own; true detaches the screen below.
    std::vector<std::pair<std::string, bool>> before;
    // Operations queued in the step under test, before the frame that runs them.
    std::function<void(ScreenScenarioTest&)> frame;
    Log log;
    std::vector<std::string> stack;
    std::vector<std::string> attached;
    std::string focus;
};

void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

class ScreenScenarioTest : public ScreenManagerTest,
                           public ::testing::WithParamInterface<Scenario> {
public:
    using ScreenManagerTest::Push;
    using ScreenManagerTest::Screen;
    // Exposes the protected application to the scenario lambdas, which receive only the test.
    TestApplication& App() { return app_; }
};

TEST_P(ScreenScenarioTest, RunsTheQueueInTheNextUpdate) {
    const Scenario& s = GetParam();
    for (const auto& push : s.before) {
        Push(push.first, push.second);
        // Each starting screen gets its own frame, so its activation is logged and then cleared
        // before the step under test.
        Frame();
    }
    log_.clear();

    s.frame(*this);
    // The queued operations must not have run yet.
    EXPECT_TRUE(log_.empty()) << "operations ran before the update";
    Frame();

    EXPECT_EQ(log_, s.log);
    EXPECT_EQ(Stack(), s.stack);
    EXPECT_EQ(Attached(), s.attached);
    EXPECT_EQ(Focus(), s.focus);
    if (!s.stack.empty()) {
        const auto& top = screens_[s.stack.back()];
        // The top screen must end up shown and active.
        EXPECT_TRUE(top->IsVisible());
        EXPECT_FALSE(top->IsInactive());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stack, ScreenScenarioTest,
    ::testing::Values(
        Scenario{"PushThenPopInOneFrame",
                 {{"C", true}},
                 [](ScreenScenarioTest& s) {
                     s.Push("A", false);
                     // A is pushed and popped in one batch: C is still covered by A, but only C is
                     // activated.
                     s.App().PopTopScreen();
                 },
                 {"C covered by A", "C activated"},
                 {"C"},
                 {"C"},
                 "C"},
        Scenario{"ReplaceDetachesTheScreenBelow",
                 {{"C", true}, {"A", true}},
                 [](ScreenScenarioTest& s) {
                     // A leaves both the stack and the tree. C stays on the stack, still detached
                     // from A's earlier push, and is covered by B.
                     s.App().ReplaceScreen(s.Screen("A").get(), s.Screen("B"));
                 },
                 {"C covered by B", "B activated"},
                 {"C", "B"},
                 {"B"},
                 "B"},
        Scenario{"PushOverKeepsTheScreenBelowAttached",
                 {{"T", true}},
                 [](ScreenScenarioTest& s) { s.Push("S", false); },
                 {"T covered by S", "S activated"},
                 {"T", "S"},
                 {"T", "S"},
                 "S"},
        Scenario{"PopShowsTheKeptScreenAgain",
                 {{"T", true}, {"S", false}},
                 [](ScreenScenarioTest& s) { s.App().PopTopScreen(); },
                 {"T activated"},
                 {"T"},
                 {"T"},
                 "T"},
        Scenario{"PopOfTheLastScreenAsksToQuit",
                 {{"A", true}},
                 [](ScreenScenarioTest& s) { s.App().PopTopScreen(); },
                 {"quit"},
                 {},
                 {},
                 ""},
        Scenario{"OnlyTheLastOperationOfABatchActivates",
                 {{"C", true}},
                 [](ScreenScenarioTest& s) {
                     s.Push("A", true);
                     // Both pushes run, but only B, the last one, is activated.
                     s.Push("B", true);
                 },
                 {"C covered by A", "A covered by B", "B activated"},
                 {"C", "A", "B"},
                 {"B"},
                 "B"},
        Scenario{"PopAllButBottomWithOneScreenReactivates",
                 {{"B", true}},
                 [](ScreenScenarioTest& s) { s.App().PopAllButBottom(); },
                 {"B activated"},
                 {"B"},
                 {"B"},
                 "B"},
        // The removed screens stay attached: this pop does not detach.
        Scenario{"PopAllButBottomLeavesTheBottom",
                 {{"B", true}, {"X", false}, {"Y", false}},
                 [](ScreenScenarioTest& s) { s.App().PopAllButBottom(); },
                 {"B activated"},
                 {"B"},
                 {"B", "X", "Y"},
                 "B"},
        Scenario{"PopOfAScreenNotOnTheStack",
                 {{"C", true}},
                 [](ScreenScenarioTest& s) { s.App().PopScreen(s.Screen("X").get()); },
                 {"C activated"},
                 {"C"},
                 {"C"},
                 "C"},
        Scenario{"OperationQueuedDuringTheRunRunsInTheSamePass",
                 {},
                 [](ScreenScenarioTest& s) {
                     // A's activation pushes B, and that push runs within the same frame.
                     s.Screen("A")->onActivated = [&s] { s.Push("B", true); };
                     s.Push("A", true);
                 },
                 {"A activated", "A covered by B", "B activated"},
                 {"A", "B"},
                 {"B"},
                 "B"},
        Scenario{"EmptyStackAsksToQuit", {}, [](ScreenScenarioTest&) {}, {"quit"}, {}, {}, ""}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

// S is pushed over T without detaching it. T stays attached but is hidden and inactive, and S
// takes the 1024 by 768 size.
TEST_F(ScreenManagerTest, ScreenBelowAPushOverIsHiddenAndInactive) {
    Push("T");
    Frame();
    Push("S", false);
    Frame();
    EXPECT_FALSE(Screen("T")->IsVisible());
    EXPECT_TRUE(Screen("T")->IsInactive());
    EXPECT_EQ(Screen("S")->GetSelf(), Screen("S"));
    EXPECT_EQ(Screen("S")->GetWidth(), 1024);
    EXPECT_EQ(Screen("S")->GetHeight(), 768);
    EXPECT_EQ(app_.GetTopScreen(), Screen("S"));
    EXPECT_EQ(app_.GetScreenCount(), 2);
}

// A locked zoom manager is installed through both the locator and the widget services. Activation
// unlocks it, which shows that the screen's view was applied. The log shows that groups are asked
// for before activation.
TEST_F(ScreenManagerTest, ActivationLoadsGroupsAndAppliesTheView) {
    TestLocator locator;
    LocatorScope scope(&locator);
    auto zoom = std::make_shared<Engine::WinZoomManager>();
    zoom->SetLocked(true);
    locator.SetZoomManager(zoom);
    Engine::WidgetServices services;
    services.zoomManager = zoom;  // screens take their default view from it
    ServicesScope servicesScope(services);
    Screen("A")->logGroups = true;

    Push("A");
    Frame();

    EXPECT_EQ(log_, Log({"A groups", "A activated"}));
    EXPECT_FALSE(zoom->IsLocked());  // the screen's view reached the zoom manager
}

class LoadingTest : public ScreenManagerTest {
protected:
    void SetUp() override {
        // Every pass gets the same screen "L"; the flag is ignored.
        app_.makeLoadingScreen = [this](bool) { return Screen("L"); };
        Push("M");
        Frame();
        // Cleared so the loading tests see only their own lines.
        log_.clear();
    }

    // The loader thread's end of a pass, on a thread of its own; the main
    // thread keeps updating until the loading screen is gone.
    void FinishOnLoaderThread(int progressSteps) {
        // The thread waits on go, so it starts only once the main thread is ready to advance
        // frames. The 20-second deadline turns a pass that never ends into a failure instead of a
        // hang.
        std::atomic<bool> go{false};
        std::thread loader([this, &go, progressSteps] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < progressSteps; ++i) app_.OnLoadingProgress();
            app_.OnLoadingDone();
        });
        go.store(true);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (app_.HasLoadingScreen() && std::chrono::steady_clock::now() < deadline) {
            Frame();
            std::this_thread::yield();
        }
        // The thread captures go by reference, so it is joined before go goes out of scope.
        loader.join();
    }
};

TEST_F(LoadingTest, FirstPassShowsTheLoadingScreenAndRemovesItWhenDone) {
    TestLocator locator;
    LocatorScope scope(&locator);
    auto resources = std::make_shared<FakeResourceManager>(&log_);
    resources->declared = {"boot"};
    locator.SetResourceManager(resources);
    app_.startupGroups.groups = {"boot"};
    // The startup groups are queued first, so the first loading screen can hold "boot".
    app_.QueueStartupGroups();
    log_.clear();

    // BeginLoading reports the loading screen at once, but the screen is pushed only by the next
    // frame.
    EXPECT_TRUE(app_.BeginLoading(10));
    EXPECT_TRUE(app_.HasLoadingScreen());
    Frame();
    EXPECT_EQ(Stack(), std::vector<std::string>({"M", "L"}));
    EXPECT_EQ(Focus(), "L");
    EXPECT_FALSE(Screen("M")->IsVisible());
    // The cache entry being alive means something still holds "boot".
    EXPECT_FALSE(resources->cache["boot"].expired());

    FinishOnLoaderThread(3);

    EXPECT_FALSE(app_.HasLoadingScreen());
    EXPECT_EQ(log_,
              Log({"make loading screen, first", "L activated", "content loaded", "M activated"}));
    EXPECT_EQ(Stack(), std::vector<std::string>({"M"}));
    EXPECT_EQ(Attached(), std::vector<std::string>({"M"}));
    EXPECT_EQ(Focus(), "M");
    EXPECT_TRUE(Screen("M")->IsVisible());
    // The start-up groups go with the first loading screen.
    EXPECT_TRUE(resources->cache["boot"].expired());
}

TEST_F(LoadingTest, LaterPassesOfAKeptScreenDoNotReportContent) {
    // Two passes: the second screen is not the first one, and a kept screen does not report
    // content again.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(app_.BeginLoading(1));
        Frame();
        FinishOnLoaderThread(0);
    }
    EXPECT_EQ(log_, Log({"make loading screen, first", "L activated", "content loaded",
                         "M activated", "make loading screen", "L activated", "M activated"}));
}

TEST_F(LoadingTest, ScreenNotKeptStaysOffTheStackAndEveryPassReports) {
    // A screen that is not kept is never pushed or activated, and every pass reports its content.
    app_.keepsLoadingScreen = false;
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(app_.BeginLoading(1));
        Frame();
        EXPECT_EQ(Stack(), std::vector<std::string>({"M"}));
        FinishOnLoaderThread(0);
    }
    EXPECT_EQ(log_, Log({"make loading screen, first", "content loaded", "make loading screen",
                         "content loaded"}));
    EXPECT_EQ(Focus(), "M");
}

TEST_F(LoadingTest, BeginWhileLoadingMakesNothingNew) {
    EXPECT_TRUE(app_.BeginLoading(1));
    // A second begin still answers true, but no new screen is made.
    EXPECT_TRUE(app_.BeginLoading(1));
    Frame();
    EXPECT_EQ(log_, Log({"make loading screen, first", "L activated"}));
    EXPECT_EQ(Stack(), std::vector<std::string>({"M", "L"}));
}

TEST_F(LoadingTest, NoLoadingScreenMeansNoLoading) {
    // Without a loading-screen factory, BeginLoading answers false and nothing changes.
    app_.makeLoadingScreen = nullptr;
    EXPECT_FALSE(app_.BeginLoading(1));
    EXPECT_FALSE(app_.HasLoadingScreen());
    Frame();
    EXPECT_EQ(Stack(), std::vector<std::string>({"M"}));
}

TEST_F(LoadingTest, PassEndingWithAPendingOperationRunsTheOperationFirst) {
    ASSERT_TRUE(app_.BeginLoading(1));
    Frame();
    log_.clear();

    // The pass ends before the frame that also runs a pending push. The push runs first (L covered
    // by B), then the pass end removes L and reports the content, and B is activated again as the
    // top screen.
    std::thread loader([this] { app_.OnLoadingDone(); });
    loader.join();
    Push("B", true);
    Frame();

    EXPECT_EQ(log_, Log({"L covered by B", "B activated", "content loaded", "B activated"}));
    EXPECT_FALSE(app_.HasLoadingScreen());
    EXPECT_EQ(Stack(), std::vector<std::string>({"M", "B"}));
    EXPECT_EQ(Focus(), "B");
}

TEST_F(LoadingTest, ProgressRedrawsTheLoadingScreenOnTheMainThread) {
    ASSERT_TRUE(app_.BeginLoading(1));
    Frame();
    Engine::ScreenHandle loading = Screen("L");
    // Dirty is cleared, so any later dirty mark comes only from the frame.
    loading->SetDirty(false);

    std::thread loader([this] { app_.OnLoadingProgress(); });
    loader.join();
    EXPECT_FALSE(loading->IsDirty());  // the loader thread leaves the tree alone
    Frame();
    // The progress is applied on the main thread, at the next frame.
    EXPECT_TRUE(loading->IsDirty());
    EXPECT_TRUE(app_.HasLoadingScreen());
}

class StartupGroupsTest : public ScreenManagerTest {
protected:
    void SetUp() override {
        resources_ = std::make_shared<FakeResourceManager>(&log_);
        // "nope" is left undeclared on purpose.
        resources_->declared = {"a", "b", "c", "d"};
        locator_.SetResourceManager(resources_);
    }
    TestLocator locator_;
    LocatorScope scope_{&locator_};
    std::shared_ptr<FakeResourceManager> resources_;
};

TEST_F(StartupGroupsTest, LoadsStartupGroupsAndQueuesInitialOnes) {
    struct Case {
        std::vector<std::string> initial;
        Log log;
    };
    // The startup atlases are read first, and each startup group is looked up and loaded at once.
    // The undeclared "nope" is skipped without stopping the rest. The initial groups are then
    // queued and their atlases read.
    const Case cases[] = {
        {{"c", "d"},
         {"atlas sa", "get a", "load now a", "get nope", "get b", "load now b", "get c", "queue c",
          "get d", "queue d", "atlas ia"}},
        // An undeclared initial group ends the queueing, atlases included.
        {{"c", "missing", "d"},
         {"atlas sa", "get a", "load now a", "get nope", "get b", "load now b", "get c", "queue c",
          "get missing"}},
    };
    for (const Case& c : cases) {
        // A fresh application per case, so no groups are carried over from the one before.
        TestApplication app(&log_);
        log_.clear();
        app.startupGroups = {{"a", "nope", "b"}, {"sa"}};
        app.initialGroups = {c.initial, {"ia"}};
        app.QueueStartupGroups();
        EXPECT_EQ(log_, c.log);
        // Queued initial group c is still held.
        EXPECT_FALSE(resources_->cache["c"].expired());
        app.StopApplication();
        // Stopping drops the initial groups.
        EXPECT_TRUE(resources_->cache["c"].expired());
    }
}

// Stopping detaches both screens, kept ones included, and leaves an empty stack with no top
// screen.
TEST_F(ScreenManagerTest, StopApplicationDetachesEveryScreen) {
    Push("A");
    Frame();
    Push("B", false);
    Frame();
    ASSERT_EQ(Attached(), std::vector<std::string>({"A", "B"}));

    app_.StopApplication();

    EXPECT_TRUE(Attached().empty());
    EXPECT_EQ(app_.GetScreenCount(), 0);
    EXPECT_FALSE(app_.GetTopScreen());
}

}  // namespace
