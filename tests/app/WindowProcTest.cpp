// The main window's procedure: what it answers at once and what it tells the
// application, with a fake millisecond clock.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WinMainLoopTestSupport.h"
#include "platform/win32/WinInput.h"

namespace {

using namespace MainLoopTest;

class WindowProc : public LoopFixture {
protected:
    void SetUp() override {
        LoopFixture::SetUp();
        Start();
        Advance(1000);  // far from set-up's activation
    }

    void PushWindowEvent(Uint8 kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = kind;
        event.window.windowID =
            SDL_GetWindowID(Platform::SdlWindowFromHandle(loop_->GetWindowHandle()));
        SDL_PushEvent(&event);
    }
};

TEST_F(WindowProc, ImmediateAnswers) {
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool allowsRestore;
        LRESULT result;
    };
    const std::vector<Case> cases = {
        {"close: never the default", WM_CLOSE, 0, 0, true, -1},
        {"paint", WM_PAINT, 0, 0, true, 0},
        {"background", WM_ERASEBKGND, 0, 0, true, 1},
        {"cursor: the cursor manager's", WM_SETCURSOR, 0, 0, true, 1},
        {"restore allowed: the default's TRUE", WM_QUERYOPEN, 0, 0, true, TRUE},
        {"restore refused", WM_QUERYOPEN, 0, 0, false, 0},
        {"Alt+Enter", WM_SYSCHAR, '\r', 0, true, 0},
        {"Alt+R", WM_SYSCHAR, 'r', 0, true, 0},
        {"Alt+Shift+R", WM_SYSCHAR, 'R', 0, true, 0},
        {"screen saver refused", WM_SYSCOMMAND, SC_SCREENSAVE, 0, true, 0},
    };
    for (const Case& c : cases) {
        app_->allowsRestore = c.allowsRestore;
        EXPECT_EQ(Send(c.message, c.wParam, c.lParam), c.result) << c.what;
    }
    PumpMessages();
    loop_->DrainQueuedWindowEvents(false);
    EXPECT_TRUE(IsWindow(loop_->GetWindowHandle()));
}

TEST_F(WindowProc, AClosedSystemWindowStaysUntilTheApplicationDecides) {
    app_->quitAfterFrames = 0;
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    loop_->PumpOnce();
    EXPECT_TRUE(app_->Logged("close requested"));
    EXPECT_TRUE(IsWindow(loop_->GetWindowHandle()));
}

TEST_F(WindowProc, ActivationTable) {
    struct Step {
        DWORD after;  // ms since the previous step
        WPARAM wParam;
        const char* told;  // what the application hears
        bool active;       // the loop's flag afterwards
        int resets;        // device resets so far
    };
    const std::vector<Step> steps = {
        {0, TRUE, "active 1", true, 0},
        // A deactivation within 5 ms of the last activation message is spurious.
        {4, FALSE, "active 1", true, 1},
        {4, FALSE, "active 1", true, 2},
        {5, FALSE, "active 0", false, 2},
        {100, TRUE, "active 1", true, 2},
        {5, FALSE, "active 0", false, 2},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        app_->Clear();
        Advance(step.after);
        Send(WM_ACTIVATEAPP, step.wParam);
        EXPECT_EQ(app_->log, Log{step.told}) << "step " << i;
        EXPECT_EQ(loop_->IsActiveWindow(), step.active) << "step " << i;
        EXPECT_EQ(renderer_->resets, step.resets) << "step " << i;
    }
    // An inactive loop draws no frame.
    app_->Clear();
    loop_->PumpOnce();
    EXPECT_FALSE(app_->Logged("render"));
}

TEST_F(WindowProc, ActivationOfAnotherWindowIsNotTheApplications) {
    Send(WM_ACTIVATEAPP, TRUE);
    app_->Clear();
    loop_->HandleWindowMessage(nullptr, WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_TRUE(app_->log.empty());
    EXPECT_TRUE(loop_->IsActiveWindow());
}

TEST_F(WindowProc, EnablingTheWindow) {
    Send(WM_ENABLE, FALSE);
    EXPECT_EQ(app_->log, Log{"active 0"});
    EXPECT_FALSE(loop_->IsActiveWindow());
    Send(WM_ENABLE, TRUE);
    EXPECT_TRUE(loop_->IsActiveWindow());
}

TEST_F(WindowProc, MonitorPowerSuspendsTheLoop) {
    struct Case {
        bool handles;
        LPARAM lParam;
        bool suspended;
    };
    const std::vector<Case> cases = {
        {true, 2, true},   {true, -1, false}, {true, 1, true},   {true, 0, true},
        {true, -1, false}, {false, 2, false}, {false, 1, false},
    };
    for (const Case& c : cases) {
        app_->handlesMonitorPower = c.handles;
        Send(WM_SYSCOMMAND, SC_MONITORPOWER, c.lParam);
        EXPECT_EQ(loop_->IsSuspended(), c.suspended) << c.handles << " " << c.lParam;
    }
    loop_->SetSuspended(true);
    app_->Clear();
    loop_->PumpOnce();
    EXPECT_FALSE(app_->Logged("render"));
}

TEST_F(WindowProc, SessionEndAndLosingFocusInFullScreen) {
    Send(WM_ENDSESSION, TRUE);
    EXPECT_TRUE(app_->Logged("session ending"));
    // The window may be gone with the session: the turn draws nothing.
    app_->Clear();
    loop_->PumpOnce();
    EXPECT_FALSE(app_->Logged("render"));
    ASSERT_TRUE(renderer_->IsFullscreen());
    Send(WM_KILLFOCUS);
    EXPECT_TRUE(loop_->IsMinimized());
}

TEST_F(WindowProc, LosingFocusInAWindowKeepsIt) {
    loop_->DestroyMainWindow();
    settings_->SetInt("ScreenMode", 0);
    NewLoop();
    Start();
    ASSERT_FALSE(renderer_->IsFullscreen());
    Send(WM_KILLFOCUS);
    EXPECT_FALSE(loop_->IsMinimized());
}

TEST_F(WindowProc, TheNotifyMessageBringsTheWindowBack) {
    const HWND window = loop_->GetWindowHandle();
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_NE(GetActiveWindow(), window);
    ASSERT_NE(loop_->GetNotifyMessage(), 0u);
    EXPECT_EQ(Send(loop_->GetNotifyMessage(), 0, 0), 0);
    WINDOWPLACEMENT placement{};
    GetWindowPlacement(window, &placement);
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
    EXPECT_EQ(GetActiveWindow(), window);
    // Other parameters are not the notification.
    ShowWindow(window, SW_MINIMIZE);
    Send(loop_->GetNotifyMessage(), 1, 0);
    GetWindowPlacement(window, &placement);
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
}

TEST_F(WindowProc, WithoutAnApplicationEverythingGoesToTheDefault) {
    locator_.SetApplication(nullptr);
    EXPECT_EQ(Send(WM_CLOSE), 0);
    EXPECT_EQ(Send(WM_SETCURSOR), 0);
    EXPECT_TRUE(loop_->GetQueuedWindowMessages().empty());
}

// SDL reports focus changes late; switching between windowed and full screen
// hides and shows the window, and its reports of that must not reach the
// application as a focus loss.
TEST_F(WindowProc, ARestyleIsNotAFocusLoss) {
    app_->wantsFullscreen = false;
    RunFrames(1);
    ASSERT_FALSE(loop_->IsFullscreen());
    for (bool fullscreen : {true, false, true}) {
        SCOPED_TRACE(fullscreen ? "to full screen" : "to a window");
        app_->Clear();
        app_->wantsFullscreen = fullscreen;
        RunFrames(1);
        ASSERT_EQ(loop_->IsFullscreen(), fullscreen);
        // What SDL says about the hide and show, after the fact.
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        RunFrames(1);
        Advance(1000);  // past the settling time
        RunFrames(2);
        EXPECT_FALSE(app_->Logged("active 0"));
        EXPECT_FALSE(loop_->IsMinimized());
        EXPECT_TRUE(loop_->IsActiveWindow());
        EXPECT_EQ(GetActiveWindow(), loop_->GetWindowHandle());
    }
    // A real loss afterwards still counts, and minimises in full screen.
    app_->Clear();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    loop_->PumpOnce();
    EXPECT_TRUE(app_->Logged("active 0"));
    EXPECT_TRUE(loop_->IsMinimized());
}

}  // namespace
