/*
 * Exercises the message queue, TranslateMessage, registered messages and timers on one real window
 * built by WindowFixture. The fixture's Log records what window procedures receive, and advancing
 * now_ is what makes timers come due. Tests post messages or set timers, then either pull messages
 * one at a time with Take, which removes them without dispatching, or Pump them through to
 * procedures and inspect Log. SetUp pumps the messages from creating the window and clears Log, so
 * each test sees only what it caused.
 */
#include "platform/win32/WinMessages.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/win32/WinLastError.h"
#include "tests/platform/WinWindowTestSupport.h"

namespace {

using WinWindowTest::kWindowedStyle;
using WinWindowTest::Log;

class WinMessages : public WinWindowTest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        window_ = Make(kWindowedStyle, 0, 0, 206, 129);
        ASSERT_NE(window_, nullptr);
        Pump();
        Log().clear();
    }

    // The next message, without dispatching it; WM_NULL when there is none.
    static MSG Take(HWND window = nullptr, UINT first = 0, UINT last = 0) {
        MSG msg{};
        // PeekMessageW returns false when the queue is empty or the filter matches nothing, and
        // WM_NULL, which is 0, then stands for "nothing". Zero for both first and last means no
        // range filter.
        if (!PeekMessageW(&msg, window, first, last, PM_REMOVE)) msg.message = WM_NULL;
        return msg;
    }

    HWND window_ = nullptr;
};

TEST_F(WinMessages, QueueKeepsOrderAndHonoursFilters) {
    ASSERT_TRUE(PostMessageW(window_, WM_USER + 1, 10, 20));
    ASSERT_TRUE(PostMessageW(nullptr, WM_USER + 2, 0, 0));  // a thread message
    ASSERT_TRUE(PostMessageW(window_, WM_USER + 3, 0, 0));

    MSG msg{};
    // PM_NOREMOVE only looks, so the message stays first in line for the takes below.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1);
    EXPECT_EQ(msg.wParam, 10u);
    EXPECT_EQ(msg.lParam, 20);
    // Only the thread's own messages, then a range.
    EXPECT_EQ(Take(reinterpret_cast<HWND>(intptr_t{-1})).message, WM_USER + 2);
    // A range filter picks WM_USER + 3 out of order, and WM_USER + 1, skipped by both filters, is
    // still queued.
    EXPECT_EQ(Take(window_, WM_USER + 3, WM_USER + 3).message, WM_USER + 3);
    EXPECT_EQ(Take(window_).message, WM_USER + 1);
    EXPECT_EQ(Take().message, UINT(WM_NULL));
    EXPECT_EQ(GetMessageExtraInfo(), 0);

    // Dispatching a thread message calls nothing.
    PostMessageW(nullptr, WM_USER, 0, 0);
    msg = Take();
    // With no window there is no procedure to call, so dispatch returns 0 and Log stays empty.
    EXPECT_EQ(DispatchMessageW(&msg), 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(WinMessages, TranslateMessageNamesKeyPresses) {
    for (UINT message : {WM_KEYDOWN, WM_SYSKEYDOWN}) {
        MSG msg{window_, message, 'A', 1, 0, {}};
        // Only key-down and system-key-down messages count as translated.
        EXPECT_TRUE(TranslateMessage(&msg));
    }
    for (UINT message : {WM_KEYUP, WM_CHAR, WM_MOUSEMOVE}) {
        MSG msg{window_, message, 'A', 1, 0, {}};
        EXPECT_FALSE(TranslateMessage(&msg));
    }
    EXPECT_FALSE(TranslateMessage(nullptr));
}

TEST_F(WinMessages, PostsFromOtherThreadsArrive) {
    std::thread poster([this] {
        for (int i = 0; i < 100; ++i) PostMessageW(window_, WM_USER, WPARAM(i), 0);
    });
    // Joining first means all 100 posts are queued before any is read, so the check is of order,
    // not timing.
    poster.join();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Take().wParam, WPARAM(i));
}

TEST_F(WinMessages, AFullQueueRefusesPosts) {
    int accepted = 0;
    while (PostMessageW(window_, WM_USER, 0, 0) && accepted < 20000) ++accepted;
    // The queue accepts 10000 posts and refuses the next one with error 1816.
    EXPECT_EQ(accepted, 10000);
    EXPECT_EQ(GetLastError(), 1816u);
    // Draining the queue makes room again.
    while (Take().message != WM_NULL) {
    }
    EXPECT_TRUE(PostMessageW(window_, WM_USER, 0, 0));
}

TEST_F(WinMessages, RegisteredMessagesShareOneNumberPerName) {
    const UINT id = RegisterWindowMessageW(L"NotifyTest Product");
    // Registered ids fall between 0xC000 and 0xFFFF. Names compare without regard to case, and an
    // empty or null name gets 0.
    EXPECT_GE(id, 0xC000u);
    EXPECT_LE(id, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessageW(L"notifytest product"), id);
    const UINT other = RegisterWindowMessageW(L"NotifyOther");
    EXPECT_NE(other, id);
    EXPECT_GE(other, 0xC000u);
    EXPECT_EQ(RegisterWindowMessageW(L""), 0u);
    EXPECT_EQ(RegisterWindowMessageW(nullptr), 0u);

    // Posted to every top-level window.
    HWND second = Make(WS_POPUP, 0, 0, 10, 10);
    Pump();
    Log().clear();
    // HWND_BROADCAST posts one copy to each top-level window, here window_ and second.
    ASSERT_TRUE(PostMessageW(HWND_BROADCAST, id, 0, 0));
    Pump();
    auto notified = Messages(id);
    ASSERT_EQ(notified.size(), 2u);
    EXPECT_NE(notified[0].window, notified[1].window);
    EXPECT_TRUE(notified[0].window == window_ || notified[0].window == second);
}

TEST_F(WinMessages, TimersFireOnTheClockOnlyWhenNothingElseWaits) {
    // With a window supplied, SetTimer returns the id it was given.
    ASSERT_EQ(SetTimer(window_, 100, 1000, nullptr), 100u);
    MSG msg{};
    EXPECT_EQ(Take().message, UINT(WM_NULL));
    now_ += 999;
    // At 999 ms into a 1000 ms period nothing is due yet.
    EXPECT_EQ(Take().message, UINT(WM_NULL));
    now_ += 1;
    PostMessageW(window_, WM_USER, 0, 0);
    EXPECT_EQ(Take().message, UINT(WM_USER));  // posted messages come first
    // Looking does not consume the timer.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, UINT(WM_TIMER));
    msg = Take();
    EXPECT_EQ(msg.message, UINT(WM_TIMER));
    EXPECT_EQ(msg.hwnd, window_);
    EXPECT_EQ(msg.wParam, 100u);
    EXPECT_EQ(msg.lParam, 0);
    EXPECT_EQ(Take().message, UINT(WM_NULL));

    // Missed periods do not pile up.
    now_ += 3500;
    // The clock reads 4500 ms and the next tick was due at 2000, yet only one WM_TIMER is
    // delivered.
    EXPECT_EQ(Take().message, UINT(WM_TIMER));
    EXPECT_EQ(Take().message, UINT(WM_NULL));

    // Setting it again restarts the period; the range filter sees it.
    now_ += 900;
    // Resetting at 5400 moves the next tick to 6400, so 5600 is too early and 6400 fires.
    SetTimer(window_, 100, 1000, nullptr);
    now_ += 200;
    EXPECT_EQ(Take().message, UINT(WM_NULL));
    now_ += 800;
    EXPECT_EQ(Take(window_, WM_TIMER, WM_TIMER).message, UINT(WM_TIMER));
    EXPECT_EQ(Take(window_, WM_USER, WM_USER).message, UINT(WM_NULL));

    // Dispatched to the window procedure.
    now_ += 1000;
    Pump();
    ASSERT_EQ(Messages(WM_TIMER).size(), 1u);

    // The second kill fails because the timer is already gone, and no tick follows it.
    EXPECT_TRUE(KillTimer(window_, 100));
    EXPECT_FALSE(KillTimer(window_, 100));
    now_ += 5000;
    EXPECT_EQ(Take().message, UINT(WM_NULL));
}

TEST_F(WinMessages, TimersNeedAWindowAndNoProcedure) {
    // A timer needs a window and cannot take a callback; both calls return 0.
    EXPECT_EQ(SetTimer(nullptr, 1, 100, nullptr), 0u);
    auto proc = [](HWND, UINT, UINT_PTR, DWORD) {};
    EXPECT_EQ(SetTimer(window_, 1, 100, proc), 0u);
    // Intervals below 10 ms are raised to 10.
    SetTimer(window_, 2, 0, nullptr);
    // An interval of 0 is raised to 10 ms, so nothing is due at 9 ms and a tick comes at 10.
    now_ += 9;
    EXPECT_EQ(Take().message, UINT(WM_NULL));
    now_ += 1;
    EXPECT_EQ(Take().message, UINT(WM_TIMER));
    KillTimer(window_, 2);
}

}  // namespace
