/*
 * Exercises how SDL input events become window messages for one shown window with a 400 x 300
 * client area. Each test pushes SDL mouse, finger or window events addressed by the window's SDL
 * ID, pumps the queue, and checks what the recording procedure logged, along with cursor, capture
 * and hit-testing state. Touch tests also cover registration, the handles WM_TOUCH carries and
 * their lifetime, and that the touch functions resolve through user32 by name. The last test reads
 * system metrics and the work area of the fixture's fixed desktop.
 */
#include "platform/win32/WinInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/win32/WinLastError.h"
#include "platform/win32/WinModules.h"
#include "platform/win32/WinSystemInfo.h"
#include "platform/win32/WinWindow.h"
#include "tests/platform/WinWindowTestSupport.h"

namespace {

using WinWindowTest::kWindowedStyle;
using WinWindowTest::Log;

class WinWindowInput : public WinWindowTest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // Client area 400 x 300 at screen (103, 106).
        window_ = Make(kWindowedStyle, 100, 80, 406, 329);
        ASSERT_NE(window_, nullptr);
        // Showing and pumping first, then clearing the log, leaves each test with only the
        // messages its own events cause.
        ShowWindow(window_, SW_SHOWNORMAL);
        Pump();
        Log().clear();
        // Every pushed event names this ID, which is how it reaches this window.
        id_ = SDL_GetWindowID(Platform::SdlWindowFromHandle(window_));
    }
    void TearDown() override {
        // Capture outlives a failed assertion, so it is dropped here before the next test.
        ReleaseCapture();
        WindowFixture::TearDown();
    }

    // Coordinates are client-relative; which defaults to 0, the real mouse, while
    // SDL_TOUCH_MOUSEID marks events SDL made from touch.
    void PushButton(Uint32 type, int x, int y, Uint8 button, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        event.button.windowID = id_;
        event.button.which = which;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    void PushMotion(int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = id_;
        event.motion.which = which;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }
    // x and y are fractions of the client area, as SDL reports fingers, so 0.5 is its middle.
    void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.windowID = id_;
        event.tfinger.touchId = 5;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }

    HWND window_ = nullptr;
    Uint32 id_ = 0;
};

TEST_F(WinWindowInput, MouseMessagesCursorAndTheWindowUnderIt) {
    // Entering first makes this the window under the pointer for WindowFromPoint.
    PushWindowEvent(window_, SDL_WINDOWEVENT_ENTER);
    PushButton(SDL_MOUSEBUTTONDOWN, 10, 12, SDL_BUTTON_LEFT);
    Pump();
    auto downs = Messages(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].lParam, MAKELPARAM(10, 12));
    EXPECT_EQ(downs[0].extraInfo, 0);

    POINT cursor{};
    ASSERT_TRUE(GetCursorPos(&cursor));
    // Client (10, 12) plus the client origin (103, 106) gives screen (113, 118).
    EXPECT_EQ(cursor.x, 113);
    EXPECT_EQ(cursor.y, 118);
    EXPECT_EQ(WindowFromPoint(cursor), window_);
    EXPECT_EQ(WindowFromPoint(POINT{50, 50}), nullptr);  // beside the window
    POINT client = cursor;
    ASSERT_TRUE(ScreenToClient(window_, &client));
    EXPECT_EQ(client.x, 10);
    EXPECT_EQ(client.y, 12);
    ASSERT_TRUE(ClientToScreen(window_, &client));
    EXPECT_EQ(client.x, cursor.x);

    // A captured drag past the left and top edges.
    EXPECT_EQ(SetCapture(window_), nullptr);
    EXPECT_EQ(GetCapture(), window_);
    PushMotion(-5, -3);
    Pump();
    auto moves = Messages(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    // -5 packed into the low word reads back unsigned as 65531, while GET_Y_LPARAM sign-extends
    // the high word back to -3.
    EXPECT_EQ(LOWORD(moves[0].lParam), 65531);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), -3);
    EXPECT_EQ(WindowFromPoint(POINT{98, 103}), nullptr);  // off the window
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);

    PushWindowEvent(window_, SDL_WINDOWEVENT_LEAVE);
    Pump();
    // After the leave event, the point that hit the window at the start finds nothing.
    EXPECT_EQ(WindowFromPoint(POINT{113, 118}), nullptr);

    // Moving the pointer reads back at once.
    ASSERT_TRUE(SetCursorPos(150, 160));
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(cursor.x, 150);
    EXPECT_EQ(cursor.y, 160);
}

TEST_F(WinWindowInput, TouchSynthesisedMouseMessagesCarryThePenOrTouchSignature) {
    // The first two events come from touch and the third from the real mouse, giving a move, a
    // button down and a move.
    PushMotion(20, 30, SDL_TOUCH_MOUSEID);
    PushButton(SDL_MOUSEBUTTONDOWN, 20, 30, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    PushMotion(21, 30);
    Pump();
    ASSERT_EQ(Log().size(), 3u);
    // Only the two touch-made messages must carry the signature; the real mouse move after them
    // must carry 0.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(static_cast<uintptr_t>(Log()[i].extraInfo) & MI_WP_SIGNATURE_MASK,
                  MI_WP_SIGNATURE)
            << i;
    EXPECT_EQ(Log()[2].extraInfo, 0);
}

TEST_F(WinWindowInput, FingersReachRegisteredWindowsAsTouchInput) {
    // Not registered: no WM_TOUCH (the synthesised mouse carries the touch).
    PushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    PushFinger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    Pump();
    EXPECT_TRUE(Messages(WM_TOUCH).empty());

    ASSERT_TRUE(RegisterTouchWindow(window_, 0));
    // Starting at 1 shows that IsTouchWindow writes back the 0 passed at registration.
    ULONG flags = 1;
    EXPECT_TRUE(IsTouchWindow(window_, &flags));
    EXPECT_EQ(flags, 0u);
    PushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    PushFinger(SDL_FINGERDOWN, 2, 0.0f, 0.0f);
    Pump();
    auto touches = Messages(WM_TOUCH);
    ASSERT_EQ(touches.size(), 2u);
    ASSERT_EQ(touches[0].touches.size(), 1u);
    const TOUCHINPUT& first = touches[0].touches[0];
    // The middle of the client area, (200, 150), plus its origin (103, 106) is screen (303, 256);
    // TOUCHINPUT counts in hundredths of a pixel, hence the factor 100.
    EXPECT_EQ(first.x, (103 + 200) * 100);
    EXPECT_EQ(first.y, (106 + 150) * 100);
    // The first finger down is primary; the second, down while the first still is, is not.
    EXPECT_EQ(first.dwFlags, TOUCHEVENTF_DOWN | TOUCHEVENTF_INRANGE | TOUCHEVENTF_PRIMARY);
    ASSERT_EQ(touches[1].touches.size(), 1u);
    EXPECT_EQ(touches[1].touches[0].dwFlags & TOUCHEVENTF_PRIMARY, 0u);

    // The default window procedure closed the handles.
    TOUCHINPUT record;
    EXPECT_FALSE(GetTouchInputInfo(reinterpret_cast<HTOUCHINPUT>(touches[0].lParam), 1, &record,
                                   sizeof(TOUCHINPUT)));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseTouchInputHandle(reinterpret_cast<HTOUCHINPUT>(touches[0].lParam)));

    // The 32-bit record size is refused: callers pass sizeof(TOUCHINPUT).
    PushFinger(SDL_FINGERUP, 1, 0.5f, 0.5f);
    MSG msg;
    // Taken straight from the queue without dispatching, so no default procedure closes this
    // handle and the test must close it.
    ASSERT_TRUE(PeekMessageW(&msg, window_, WM_TOUCH, WM_TOUCH, PM_REMOVE));
    HTOUCHINPUT handle = reinterpret_cast<HTOUCHINPUT>(msg.lParam);
    EXPECT_FALSE(GetTouchInputInfo(handle, 1, &record, 40));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    ASSERT_TRUE(GetTouchInputInfo(handle, 1, &record, sizeof(TOUCHINPUT)));
    // A lift carries no TOUCHEVENTF_INRANGE, unlike the down.
    EXPECT_EQ(record.dwFlags, TOUCHEVENTF_UP | TOUCHEVENTF_PRIMARY);
    EXPECT_TRUE(CloseTouchInputHandle(handle));

    // Lifts the remaining finger so none is down when the window is unregistered.
    PushFinger(SDL_FINGERUP, 2, 0.0f, 0.0f);
    Pump();
    EXPECT_TRUE(UnregisterTouchWindow(window_));
    // Once unregistered the query fails, and it accepts a null flags pointer.
    EXPECT_FALSE(IsTouchWindow(window_, nullptr));
}

TEST_F(WinWindowInput, TouchFunctionsAreFoundInUser32) {
    HMODULE user32 = LoadLibraryA("user32.dll");
    ASSERT_NE(user32, nullptr);
    // Each name looked up in the loaded user32 must give the same entry as the function called
    // directly.
    EXPECT_EQ(GetProcAddress(user32, "CloseTouchInputHandle"),
              Platform::ModuleEntry(&CloseTouchInputHandle));
    EXPECT_EQ(GetProcAddress(user32, "GetTouchInputInfo"),
              Platform::ModuleEntry(&GetTouchInputInfo));
    EXPECT_EQ(GetProcAddress(user32, "IsTouchWindow"), Platform::ModuleEntry(&IsTouchWindow));
    EXPECT_EQ(GetProcAddress(user32, "RegisterTouchWindow"),
              Platform::ModuleEntry(&RegisterTouchWindow));
    EXPECT_EQ(GetProcAddress(user32, "UnregisterTouchWindow"),
              Platform::ModuleEntry(&UnregisterTouchWindow));
    // Balances the LoadLibraryA above.
    EXPECT_TRUE(FreeLibrary(user32));
}

TEST_F(WinWindowInput, SystemMetricsAndWorkArea) {
    int value = -1;
    EXPECT_TRUE(Platform::WindowingMetric(SM_MOUSEPRESENT, &value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(Platform::WindowingMetric(SM_CXSCREEN, &value));
    // 1024 comes from the desktop the fixture installs.
    EXPECT_EQ(value, 1024);
    EXPECT_TRUE(Platform::WindowingMetric(SM_CYCAPTION, &value));
    EXPECT_EQ(value, 23);
    EXPECT_TRUE(Platform::WindowingMetric(SM_DIGITIZER, &value));
    EXPECT_EQ(value, 0);  // no touch screen under the offscreen driver
    // The override changes what SM_DIGITIZER reports until -1 is passed below.
    Platform::SetDigitizerStateForTests(NID_READY | NID_INTEGRATED_TOUCH);
    EXPECT_TRUE(Platform::WindowingMetric(SM_DIGITIZER, &value));
    EXPECT_EQ(value, NID_READY | NID_INTEGRATED_TOUCH);
    Platform::SetDigitizerStateForTests(-1);
    // An index with no known metric is refused.
    EXPECT_FALSE(Platform::WindowingMetric(12345, &value));

    RECT work{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    // The work area starts below the fixture's 30-pixel panel and runs to the bottom of the
    // 768-pixel desktop.
    EXPECT_EQ(work.top, 30);
    EXPECT_EQ(work.bottom, 768);
    // Action 0x0001 is not among those answered, so the call fails.
    EXPECT_FALSE(SystemParametersInfoW(0x0001, 0, &work, 0));
}

}  // namespace
