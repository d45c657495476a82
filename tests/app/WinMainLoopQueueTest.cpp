// The window events the window procedure defers, and the turns of the loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WinMainLoopTestSupport.h"

namespace {

using namespace MainLoopTest;

class WinMainLoopQueue : public LoopFixture {
protected:
    // Lists the message ids of the records the loop still holds, oldest first.
    std::vector<UINT> Queued() const {
        std::vector<UINT> out;
        for (const MSG& msg : loop_->GetQueuedWindowMessages()) out.push_back(msg.message);
        return out;
    }
};

// By these cases, a timer directly after a timer is not queued again, and a close stops all later
// queuing. Two minimisations are both queued but told only once, and a colour change is queued and
// then dropped on the drain.
TEST_F(WinMainLoopQueue, DeferredMessagesAreQueuedAndDrained) {
    struct Sent {
        UINT message;
        WPARAM wParam;
    };
    struct Case {
        const char* what;
        std::vector<Sent> sent;
        std::vector<UINT> queued;
        Log drained;  // what the application hears on the drain
    };
    const std::vector<Case> cases = {
        {"timers back to back count once",
         {{WM_TIMER, 100}, {WM_TIMER, 100}, {WM_TIMER, 100}},
         {WM_TIMER},
         {"timer"}},
        {"a timer after a move is queued again",
         {{WM_TIMER, 100}, {WM_MOVE, 0}, {WM_TIMER, 100}},
         {WM_TIMER, WM_MOVE, WM_TIMER},
         {"timer", "timer"}},
        {"a close blocks further queuing",
         {{WM_TIMER, 100}, {WM_CLOSE, 0}, {WM_TIMER, 100}, {WM_SIZE, SIZE_MINIMIZED}},
         {WM_TIMER, WM_CLOSE},
         {"timer", "close requested"}},
        {"minimising is told on the drain",
         {{WM_SIZE, SIZE_MINIMIZED}, {WM_SIZE, SIZE_MINIMIZED}},
         {WM_SIZE, WM_SIZE},
         {"minimized 1"}},
        {"a colour change is dropped", {{WM_SYSCOLORCHANGE, 0}}, {WM_SYSCOLORCHANGE}, {}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for each case so quitting starts false.
        app_->quitting = false;
        for (const Sent& sent : c.sent) {
            const LRESULT result = Send(sent.message, sent.wParam);
            // A close is answered by the loop even when nothing was queued.
            if (sent.message == WM_CLOSE) {
                EXPECT_EQ(result, -1);
            }
        }
        EXPECT_EQ(Queued(), c.queued);
        // Nothing reaches the application while messages are sent; all of it comes on the drain.
        EXPECT_TRUE(app_->log.empty());
        // A false return means no record is left after the drain.
        EXPECT_FALSE(loop_->DrainQueuedWindowEvents(false));
        EXPECT_EQ(app_->log, c.drained);
        EXPECT_TRUE(Queued().empty());
        app_->Clear();
        // Back to a restored window for the next case.
        Send(WM_SIZE, SIZE_RESTORED);
        loop_->DrainQueuedWindowEvents(false);
        app_->Clear();
    }
}

// With true, each call handles one record, oldest first, and returns true while more remain.
TEST_F(WinMainLoopQueue, OneOnlyTakesTheOldestRecord) {
    Start();
    Send(WM_TIMER, 100);
    Send(WM_SIZE, SIZE_MINIMIZED);
    EXPECT_TRUE(loop_->DrainQueuedWindowEvents(true));
    EXPECT_EQ(app_->log, Log{"timer"});
    EXPECT_FALSE(loop_->DrainQueuedWindowEvents(true));
    EXPECT_EQ(app_->log, (Log{"timer", "minimized 1"}));
}

TEST_F(WinMainLoopQueue, ACloseReachesTheInputManagerAndTheApplication) {
    Start();
    // The window stays: the close is the application's decision.
    EXPECT_EQ(Send(WM_CLOSE), -1);
    EXPECT_FALSE(app_->quitting);
    // The close request reaches the application only when the loop turns and drains its queue.
    loop_->PumpOnce();
    EXPECT_TRUE(app_->Logged("close requested"));
    EXPECT_TRUE(IsWindow(loop_->GetWindowHandle()));
}

// A loop turn steps and then renders. A minimised window skips the render, and restoring brings
// the render back along with the change of state.
TEST_F(WinMainLoopQueue, AMinimisedWindowRunsNoFrame) {
    app_->prefersFullscreen = false;
    Start();
    loop_->PumpOnce();
    EXPECT_EQ(app_->log, (Log{"step", "render"}));
    app_->Clear();

    Advance(100);
    ShowWindow(loop_->GetWindowHandle(), SW_MINIMIZE);
    // At once from the window procedure; the application hears of it later.
    EXPECT_TRUE(loop_->IsMinimized());
    EXPECT_FALSE(app_->Logged("minimized 1"));
    loop_->PumpOnce();
    EXPECT_TRUE(app_->Logged("minimized 1"));
    EXPECT_FALSE(app_->Logged("render"));
    app_->Clear();

    Advance(100);
    ShowWindow(loop_->GetWindowHandle(), SW_RESTORE);
    loop_->PumpOnce();
    EXPECT_TRUE(app_->Logged("minimized 0"));
    EXPECT_TRUE(app_->Logged("render"));
}

// When the application is inactive, a turn still renders but does not step.
TEST_F(WinMainLoopQueue, AnInactiveApplicationIsDrawnButNotStepped) {
    app_->active = false;
    Start();
    loop_->PumpOnce();
    EXPECT_EQ(app_->log, Log{"render"});
}

// The timer fires once for every 1000 ms of advanced time: nothing on the first turn, once at
// 1000, still once at 1999, and again at 2000.
TEST_F(WinMainLoopQueue, TheWindowTimerReachesTheApplicationEverySecond) {
    Start();
    loop_->PumpOnce();
    EXPECT_FALSE(app_->Logged("timer"));
    Advance(1000);
    loop_->PumpOnce();
    EXPECT_EQ(app_->Count("timer"), 1);
    Advance(999);
    loop_->PumpOnce();
    EXPECT_EQ(app_->Count("timer"), 1);
    Advance(1);
    loop_->PumpOnce();
    EXPECT_EQ(app_->Count("timer"), 2);
}

// Moving a windowed window makes the new screen position the preferred one, and destroying the
// window writes it, with windowed mode, into the settings file.
TEST_F(WinMainLoopQueue, MovesInAWindowBecomeThePreferredPosition) {
    app_->prefersFullscreen = false;
    HWND window = Start();
    Advance(1000);  // past the window manager's placing
    SetWindowPos(window, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    loop_->PumpOnce();
    // Screen coordinates, although the placement reports them relative to
    // the work area below the panel.
    EXPECT_EQ(loop_->GetPreferredX(), 300);
    EXPECT_EQ(loop_->GetPreferredY(), 200);
    // Destroying the window is what writes the settings read below.
    loop_->DestroyMainWindow();
    int x = 0;
    int y = 0;
    int mode = -1;
    settings_->GetInt("PreferredX", &x, 0);
    settings_->GetInt("PreferredY", &y, 0);
    settings_->GetInt("ScreenMode", &mode, -1);
    EXPECT_EQ(x, 300);
    EXPECT_EQ(y, 200);
    EXPECT_EQ(mode, 0);
    // Saved to the user data folder.
    EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "globalcfg.xml"));
}

// In full screen a move leaves the stored preference untouched, so the position from the settings
// survives.
TEST_F(WinMainLoopQueue, MovesInFullScreenKeepThePreferredPosition) {
    settings_->SetInt("PreferredX", 250);
    settings_->SetInt("PreferredY", 260);
    Start();
    ASSERT_TRUE(loop_->IsFullscreen());
    Send(WM_MOVE, 0, MAKELPARAM(10, 10));
    loop_->PumpOnce();
    EXPECT_EQ(loop_->GetPreferredX(), 250);
    EXPECT_EQ(loop_->GetPreferredY(), 260);
}

class WinMainLoopDisplay : public LoopFixture {};

// A desktop change in full screen drops to a 1024 x 768 window at once. The next frame returns to
// full screen at the new desktop size because the application still wants it.
TEST_F(WinMainLoopDisplay, AChangeInFullScreenGoesWindowedThenBackAtTheNewSize) {
    app_->wantsFullscreen = true;
    Start();
    ASSERT_TRUE(loop_->IsFullscreen());
    renderer_->modes.clear();

    SetDesktop(MakeDesktop(1280, 1024, RECT{0, 0, 1280, 1024}));
    loop_->PumpOnce();
    EXPECT_FALSE(loop_->IsFullscreen());
    ASSERT_FALSE(renderer_->modes.empty());
    EXPECT_FALSE(renderer_->modes.back().fullscreen);
    EXPECT_EQ(renderer_->modes.back().width, 1024);
    EXPECT_FALSE(loop_->MustRunFullscreen());

    // The application still wants full screen: the next turn goes back.
    RunFrames(1);
    EXPECT_TRUE(loop_->IsFullscreen());
    EXPECT_TRUE(renderer_->modes.back().fullscreen);
    EXPECT_EQ(renderer_->modes.back().width, 1280);
    EXPECT_EQ(renderer_->modes.back().height, 1024);
    RECT rect{};
    GetWindowRect(loop_->GetWindowHandle(), &rect);
    EXPECT_EQ(rect.right, 1280);
    EXPECT_EQ(rect.bottom, 1024);
}

// A display change that reports the current desktop size sets no new mode and keeps full screen.
TEST_F(WinMainLoopDisplay, TheSameSizeChangesNothing) {
    Start();
    renderer_->modes.clear();
    Send(WM_DISPLAYCHANGE, 16, MAKELPARAM(kDesktopWidth, kDesktopHeight));
    loop_->PumpOnce();
    EXPECT_TRUE(loop_->IsFullscreen());
    EXPECT_TRUE(renderer_->modes.empty());
}

// A 0 x 0 desktop forces full screen, and the loop goes back into it at width 0 without failing.
// Once a real desktop returns, full screen follows its size and a window is allowed again.
TEST_F(WinMainLoopDisplay, AnEmptyDisplayIsSurvived) {
    app_->wantsFullscreen = true;
    Start();
    SetDesktop(MakeDesktop(0, 0, RECT{0, 0, 0, 0}));
    loop_->PumpOnce();
    EXPECT_FALSE(loop_->IsFullscreen());
    EXPECT_TRUE(loop_->MustRunFullscreen());
    RunFrames(3);
    EXPECT_TRUE(loop_->IsFullscreen());
    EXPECT_EQ(renderer_->modes.back().width, 0);
    // And back to a real desktop, where a window is possible again.
    SetDesktop(MakeDesktop(kDesktopWidth, kDesktopHeight, kWorkArea));
    RunFrames(3);
    EXPECT_TRUE(loop_->IsFullscreen());
    EXPECT_EQ(renderer_->modes.back().width, kDesktopWidth);
    app_->wantsFullscreen = false;
    RunFrames(1);
    EXPECT_FALSE(loop_->IsFullscreen());
}

// Starting on a 1024 x 768 desktop forces full screen. A larger desktop lifts that, so after the
// windowed-then-back switch the application can leave full screen.
TEST_F(WinMainLoopDisplay, ALargerDisplayAllowsAWindowAgain) {
    SetDesktop(MakeDesktop(1024, 768, RECT{0, 0, 1024, 768}));
    PumpMessages();
    app_->wantsFullscreen = true;
    Start();
    ASSERT_TRUE(loop_->IsFullscreen());
    SetDesktop(MakeDesktop(kDesktopWidth, kDesktopHeight, kWorkArea));
    loop_->PumpOnce();
    EXPECT_FALSE(loop_->IsFullscreen());
    RunFrames(1);
    EXPECT_TRUE(loop_->IsFullscreen());
    EXPECT_EQ(renderer_->modes.back().width, kDesktopWidth);
    // Full screen is no longer forced: the application may have its window.
    app_->wantsFullscreen = false;
    RunFrames(1);
    EXPECT_FALSE(loop_->IsFullscreen());
}

// In windowed mode the loop switches to the application's wish on the next frame. In full screen
// the zoom mapping takes the desktop's height, and back in a window the framed size returns.
TEST_F(WinMainLoopDisplay, AWindowedLoopFollowsTheApplicationsWish) {
    app_->prefersFullscreen = false;
    Start();
    ASSERT_FALSE(loop_->IsFullscreen());
    app_->wantsFullscreen = true;
    RunFrames(1);
    EXPECT_TRUE(loop_->IsFullscreen());
    EXPECT_EQ(zoom_->GetDisplayRecord().height, kDesktopHeight);

    app_->wantsFullscreen = false;
    RunFrames(1);
    EXPECT_FALSE(loop_->IsFullscreen());
    RECT rect{};
    GetWindowRect(loop_->GetWindowHandle(), &rect);
    EXPECT_EQ(rect.right - rect.left, kFramedWidth);
    EXPECT_EQ(rect.bottom - rect.top, kFramedHeight);
}

}  // namespace
