/*
 * Tests window creation, frames, activation and focus, placement, display changes and destruction
 * on windows made by the shared fixture. Most tests compare the ordered (message, wParam) pairs
 * the recording procedure logged, built by LoggedSequence, with expected sequences such as
 * kActivation and kDeactivation. SDL window events are pushed as the desktop would report them.
 * The fixture's fake clock is advanced so that reports the layer holds back, such as a focus loss
 * during a restyle, get the chance to surface. The restyle helpers replay the main loop's call
 * order for switching between windowed and full screen.
 */
#include "platform/win32/WinWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/win32/WinLastError.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinSystemInfo.h"
#include "tests/platform/WinWindowTestSupport.h"

namespace {

using WinWindowTest::kClassName;
using WinWindowTest::kWindowedStyle;
using WinWindowTest::Log;
using WinWindowTest::WindowFixture;

using Sequence = std::vector<std::pair<UINT, WPARAM>>;

Sequence LoggedSequence() {
    Sequence out;
    for (const auto& entry : Log()) out.emplace_back(entry.message, entry.wParam);
    return out;
}

// Showing or focusing a window of this program must log these three messages in this order;
// deactivation swaps the first two and ends with WM_KILLFOCUS.
const Sequence kActivation = {{WM_ACTIVATEAPP, TRUE}, {WM_ACTIVATE, WA_ACTIVE}, {WM_SETFOCUS, 0}};
const Sequence kDeactivation = {
    {WM_ACTIVATE, WA_INACTIVE}, {WM_ACTIVATEAPP, FALSE}, {WM_KILLFOCUS, 0}};

// Takes the first sequence by value so it can append to it and return the result.
Sequence Concat(Sequence a, const Sequence& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class WinWindow : public WindowFixture {
protected:
    // The windowed main window: an 800 x 600 client area inside the frame.
    HWND MakeWindowed(int x = 100, int y = 80) {
        // AdjustWindowRect grows {0, 0, 800, 600} to {-3, -26, 803, 603}, so the window is made
        // 806 x 629.
        RECT rect{0, 0, 800, 600};
        AdjustWindowRect(&rect, kWindowedStyle, FALSE);
        return Make(kWindowedStyle, x, y, rect.right - rect.left, rect.bottom - rect.top);
    }

    // Windowed to full screen, as the main loop restyles its window.
    static void RestyleToFullScreen(HWND window) {
        ShowWindow(window, SW_HIDE);
        SetWindowLongW(window, GWL_STYLE, LONG(WS_POPUP | WS_VISIBLE));
        SetWindowLongW(window, GWL_EXSTYLE, LONG(WS_EX_APPWINDOW));
        // SWP_FRAMECHANGED applies the new styles; the second call then sizes the frameless window
        // to the whole 1024 x 768 desktop.
        SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_FRAMECHANGED);
        SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 1024, 768, SWP_FRAMECHANGED);
        ShowWindow(window, SW_SHOW);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
    }

    // And back to windowed.
    static void RestyleToWindowed(HWND window, int x, int y, int width, int height) {
        ShowWindow(window, SW_HIDE);
        SetWindowLongW(window, GWL_STYLE, LONG(kWindowedStyle));
        SetWindowLongW(window, GWL_EXSTYLE, 0);
        // Only the z-order changes here; MoveWindow then sets the framed size, with FALSE for no
        // repaint.
        SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        MoveWindow(window, x, y, width, height, FALSE);
        ShowWindow(window, SW_SHOW);
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
    }

    // Reads the SDL flags of the window behind the handle, used to check visibility, full screen
    // and OpenGL.
    static Uint32 SdlFlags(HWND window) {
        return SDL_GetWindowFlags(Platform::SdlWindowFromHandle(window));
    }
};

TEST(WinWindowFrame, AdjustWindowRectAddsTheFrameOfTheStyle) {
    struct Case {
        DWORD style;
        BOOL menu;
        RECT expected;
    };
    // The windowed style adds 3 pixels on each side and 26 on top; a border alone adds 1; caption
    // with thick frame gives 4 and 27; a menu adds 20 more on top.
    const Case cases[] = {
        {kWindowedStyle, FALSE, {-3, -26, 803, 603}},
        {WS_POPUP, FALSE, {0, 0, 800, 600}},
        {WS_POPUP | WS_BORDER, FALSE, {-1, -1, 801, 601}},
        {WS_CAPTION | WS_THICKFRAME, FALSE, {-4, -27, 804, 604}},
        {kWindowedStyle, TRUE, {-3, -46, 803, 603}},
    };
    for (const Case& c : cases) {
        RECT rect{0, 0, 800, 600};
        ASSERT_TRUE(AdjustWindowRect(&rect, c.style, c.menu));
        EXPECT_EQ(rect.left, c.expected.left) << std::hex << c.style;
        EXPECT_EQ(rect.top, c.expected.top) << std::hex << c.style;
        EXPECT_EQ(rect.right, c.expected.right) << std::hex << c.style;
        EXPECT_EQ(rect.bottom, c.expected.bottom) << std::hex << c.style;
    }
    // A null rectangle is refused.
    EXPECT_FALSE(AdjustWindowRect(nullptr, kWindowedStyle, FALSE));
}

TEST_F(WinWindow, CreationReportsSizeThenMoveOfTheClientArea) {
    HWND window = MakeWindowed(100, 80);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindow(window));
    // Creation logs exactly two messages: the client size, then the client position.
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].message, WM_SIZE);
    EXPECT_EQ(Log()[0].wParam, SIZE_RESTORED);
    EXPECT_EQ(Log()[0].lParam, MAKELPARAM(800, 600));
    EXPECT_EQ(Log()[1].message, WM_MOVE);
    // The client origin is the window position plus the frame: (100 + 3, 80 + 26).
    EXPECT_EQ(Log()[1].lParam, MAKELPARAM(103, 106));

    RECT rect;
    ASSERT_TRUE(GetWindowRect(window, &rect));
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 80);
    // 906 and 709 add the 806 x 629 frame size to (100, 80).
    EXPECT_EQ(rect.right, 906);
    EXPECT_EQ(rect.bottom, 709);
    ASSERT_TRUE(GetClientRect(window, &rect));
    EXPECT_EQ(rect.right, 800);
    EXPECT_EQ(rect.bottom, 600);

    SDL_Window* sdl = Platform::SdlWindowFromHandle(window);
    ASSERT_NE(sdl, nullptr);
    int width = 0, height = 0;
    // The SDL window has the client size, not the frame's.
    SDL_GetWindowSize(sdl, &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_NE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_HIDDEN, 0u);  // not visible yet
    EXPECT_EQ(GetWindowLongW(window, GWL_STYLE), LONG(kWindowedStyle));
}

TEST_F(WinWindow, ClassAndHandleErrors) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &WinWindowTest::RecordingProc;
    windowClass.lpszClassName = L"TESTWINDOW";  // names ignore case
    // The fixture already registered its class under the same letters in other case, so this name
    // collides.
    EXPECT_EQ(RegisterClassExW(&windowClass), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    windowClass.lpszClassName = L"Other";
    // A zero cbSize is refused even for a fresh name.
    windowClass.cbSize = 0;
    EXPECT_EQ(RegisterClassExW(&windowClass), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

    EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);

    // A handle no window was created with; each call below on it fails.
    HWND stranger = reinterpret_cast<HWND>(uintptr_t{0x1234});
    EXPECT_FALSE(IsWindow(stranger));
    EXPECT_FALSE(ShowWindow(stranger, SW_SHOW));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    RECT rect;
    EXPECT_FALSE(GetClientRect(stranger, &rect));
    EXPECT_FALSE(DestroyWindow(stranger));
    EXPECT_FALSE(PostMessageW(stranger, WM_USER, 0, 0));
}

TEST_F(WinWindow, APostedCloseArrivesAndTheDefaultProcedureKeepsTheWindow) {
    HWND window = MakeWindowed();
    ASSERT_NE(window, nullptr);
    Log().clear();
    // Posted, the close waits in the queue until the peek below takes it.
    ASSERT_TRUE(PostMessageW(window, WM_CLOSE, 0, 0));
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.message, UINT(WM_CLOSE));
    // Dispatching runs the recording procedure, whose default handling returns 0 and leaves the
    // window alive.
    EXPECT_EQ(DispatchMessageW(&msg), 0);
    ASSERT_EQ(Messages(WM_CLOSE).size(), 1u);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(ReceivedAny({WM_CLOSE}));
    EXPECT_FALSE(ReceivedAny({WM_DESTROY}));

    // The close box: SDL's request arrives the same way.
    PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
    Pump();
    // The close box event produces a second WM_CLOSE, and the window still stands.
    EXPECT_EQ(Messages(WM_CLOSE).size(), 2u);
    EXPECT_TRUE(IsWindow(window));
}

TEST_F(WinWindow, SdlKeysAndTextFlowThroughPeekAndDispatch) {
    HWND window = MakeWindowed();
    ShowWindow(window, SW_SHOWNORMAL);
    Pump();
    Log().clear();
    const Uint32 id = SDL_GetWindowID(Platform::SdlWindowFromHandle(window));

    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = id;
    // Ctrl+V down, text while Ctrl is held, V up, then the same text again.
    event.key.keysym.sym = SDLK_v;
    event.key.keysym.scancode = SDL_SCANCODE_V;
    event.key.keysym.mod = KMOD_LCTRL;
    SDL_PushEvent(&event);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = id;
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "\xC3\xA9");
    SDL_PushEvent(&text);  // Ctrl still held: typed text is dropped
    event.type = SDL_KEYUP;
    event.key.keysym.mod = 0;
    SDL_PushEvent(&event);
    SDL_PushEvent(&text);

    Pump();
    // Ctrl+V becomes WM_CHAR 22, V being the 22nd letter; only the text sent after the key-up
    // arrives, as the single character 0xE9.
    EXPECT_EQ(LoggedSequence(),
              (Sequence{{WM_KEYDOWN, 'V'}, {WM_CHAR, 22}, {WM_KEYUP, 'V'}, {WM_CHAR, 0xE9}}));
}

TEST_F(WinWindow, ShowingActivatesAndMinimisingDeactivates) {
    HWND window = MakeWindowed(100, 80);
    Log().clear();
    EXPECT_FALSE(ShowWindow(window, SW_SHOWNORMAL));  // was hidden
    EXPECT_EQ(LoggedSequence(), kActivation);
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(SdlFlags(window) & SDL_WINDOW_HIDDEN, 0u);

    Log().clear();
    // Minimising logs the minimised size first, then the deactivation, and leaves no active
    // window.
    EXPECT_TRUE(ShowWindow(window, SW_MINIMIZE));
    EXPECT_EQ(LoggedSequence(), Concat({{WM_SIZE, SIZE_MINIMIZED}}, kDeactivation));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_NE(GetWindowLongW(window, GWL_STYLE) & LONG(WS_MINIMIZE), 0);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    ASSERT_TRUE(GetWindowPlacement(window, &placement));
    EXPECT_EQ(placement.showCmd, UINT(SW_SHOWMINIMIZED));

    // SDL confirming the minimise later adds nothing.
    Log().clear();
    PushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
    Pump();
    EXPECT_TRUE(Log().empty());

    // Restoring logs the restored 800 x 600 size followed by a fresh activation.
    ShowWindow(window, SW_RESTORE);
    EXPECT_EQ(LoggedSequence(), Concat({{WM_SIZE, SIZE_RESTORED}}, kActivation));
    EXPECT_EQ(Log()[0].lParam, MAKELPARAM(800, 600));
    ASSERT_TRUE(GetWindowPlacement(window, &placement));
    EXPECT_EQ(placement.showCmd, UINT(SW_SHOWNORMAL));
    // Workspace coordinates: relative to the work area below the panel.
    EXPECT_EQ(placement.rcNormalPosition.left, 100);
    // Screen top 80 less the 30-pixel panel is 50, and bottom 709 less 30 is 679; left and right
    // are unchanged because the work area starts at x 0.
    EXPECT_EQ(placement.rcNormalPosition.top, 50);
    EXPECT_EQ(placement.rcNormalPosition.right, 906);
    EXPECT_EQ(placement.rcNormalPosition.bottom, 679);

    // Showing without activation leaves the active window alone.
    HWND other = MakeWindowed(0, 0);
    Log().clear();
    // SW_SHOWNA shows the second window without activating it.
    ShowWindow(other, SW_SHOWNA);
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_FALSE(ReceivedAny({WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_SETFOCUS}));
    // Between two windows of the program there is no WM_ACTIVATEAPP.
    SetForegroundWindow(other);
    EXPECT_EQ(GetActiveWindow(), other);
    // Each side is told the other's handle: the losing window's WM_KILLFOCUS names the new one,
    // and the gaining window's WM_SETFOCUS names the old one.
    EXPECT_EQ(LoggedSequence(), (Sequence{{WM_ACTIVATE, WA_INACTIVE},
                                          {WM_KILLFOCUS, WPARAM(other)},
                                          {WM_ACTIVATE, WA_ACTIVE},
                                          {WM_SETFOCUS, WPARAM(window)}}));
}

TEST_F(WinWindow, TheWindowManagersPlacementIsNotTakenForAMove) {
    HWND window = MakeWindowed(100, 80);
    ShowWindow(window, SW_SHOWNORMAL);
    Log().clear();
    // Mapped, the window manager put its frame (1 x 20 here) where the client
    // was asked to be.
    PushWindowEvent(window, SDL_WINDOWEVENT_MOVED, 104, 126);
    Pump();
    // Arriving before the clock has moved on from the show, the report is ignored: no WM_MOVE, and
    // both the window rectangle and SDL's position keep the requested values.
    EXPECT_TRUE(Log().empty());
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 80);
    int x = 0, y = 0;
    SDL_GetWindowPosition(Platform::SdlWindowFromHandle(window), &x, &y);
    EXPECT_EQ(x, 103);
    EXPECT_EQ(y, 106);
}

TEST_F(WinWindow, SdlMinimiseMoveAndResizeReachTheWindowOnce) {
    HWND window = MakeWindowed(100, 80);
    ShowWindow(window, SW_SHOWNORMAL);
    Pump();
    now_ += 1000;  // placed: moves are the user's from now on
    Log().clear();

    PushWindowEvent(window, SDL_WINDOWEVENT_MOVED, 203, 226);
    PushWindowEvent(window, SDL_WINDOWEVENT_MOVED, 203, 226);
    Pump();
    // The duplicate report yields one WM_MOVE, carrying the new client origin.
    EXPECT_EQ(LoggedSequence(), (Sequence{{WM_MOVE, 0}}));
    EXPECT_EQ(Log()[0].lParam, MAKELPARAM(203, 226));
    RECT rect;
    GetWindowRect(window, &rect);
    // The window rectangle is the client origin less the frame: (203 - 3, 226 - 26).
    EXPECT_EQ(rect.left, 200);
    EXPECT_EQ(rect.top, 200);

    Log().clear();
    PushWindowEvent(window, SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600);  // what we have
    PushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(window, SDL_WINDOWEVENT_RESTORED);
    Pump();
    // Only the minimise and the restore produce WM_SIZE; a size report matching the current 800 x
    // 600 adds nothing.
    EXPECT_EQ(LoggedSequence(), (Sequence{{WM_SIZE, SIZE_MINIMIZED}, {WM_SIZE, SIZE_RESTORED}}));
}

TEST_F(WinWindow, RestylingNeverLooksLikeAFocusLoss) {
    HWND window = MakeWindowed(100, 80);
    ShowWindow(window, SW_SHOWNORMAL);
    Pump();
    Log().clear();

    RestyleToFullScreen(window);
    // SDL reports the focus going and coming back, late.
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    Pump();
    // Pumping once and again after 1000 ms shows that the late loss and regain are reported
    // neither at once nor later.
    now_ += 1000;
    Pump();
    EXPECT_FALSE(ReceivedAny({WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_SETFOCUS}));
    EXPECT_EQ(GetActiveWindow(), window);
    // SDL sees the window as full screen on the desktop after the restyle.
    EXPECT_NE(SdlFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 768);
    // The frame went with the caption: the client area covers the desktop.
    const auto sizes = Messages(WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().lParam, MAKELPARAM(1024, 768));

    Log().clear();
    // 806 x 629 is the frame of an 800 x 600 client area, as MakeWindowed computes.
    RestyleToWindowed(window, 100, 80, 806, 629);
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);  // no regain reported yet
    Pump();
    EXPECT_FALSE(ReceivedAny({WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_SETFOCUS}));
    // The regain follows the loss and both are swallowed, even after the clock moves on.
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    Pump();
    now_ += 1000;
    Pump();
    EXPECT_FALSE(ReceivedAny({WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_SETFOCUS}));
    EXPECT_EQ(SdlFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 800);
    EXPECT_EQ(client.bottom, 600);
}

TEST_F(WinWindow, AFocusLossThatOutlastsTheRestyleIsReportedOnceSettled) {
    HWND window = MakeWindowed(100, 80);
    ShowWindow(window, SW_SHOWNORMAL);
    Pump();
    Log().clear();

    RestyleToFullScreen(window);
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    Pump();
    // 100 ms on, the loss is still held back; only after a further 1000 ms does it count.
    now_ += 100;
    Pump();
    EXPECT_FALSE(ReceivedAny({WM_ACTIVATEAPP, WM_KILLFOCUS}));
    now_ += 1000;
    Pump();
    // Once settled, it gives one WM_ACTIVATEAPP with FALSE and one WM_KILLFOCUS, and no window
    // stays active.
    EXPECT_EQ(Messages(WM_ACTIVATEAPP).size(), 1u);
    EXPECT_EQ(Messages(WM_ACTIVATEAPP)[0].wParam, WPARAM(FALSE));
    EXPECT_EQ(Messages(WM_KILLFOCUS).size(), 1u);
    EXPECT_EQ(GetActiveWindow(), nullptr);

    // Outside a restyle SDL's reports count at once.
    Log().clear();
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    Pump();
    EXPECT_EQ(LoggedSequence(), kActivation);
    Log().clear();
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    // A repeated loss report produces only one deactivation sequence.
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    Pump();
    EXPECT_EQ(LoggedSequence(), kDeactivation);
}

TEST_F(WinWindow, DisplayChangesReachEveryWindowEvenToNothing) {
    HWND first = MakeWindowed();
    HWND second = MakeWindowed(0, 0);
    Pump();
    Log().clear();
    // Every field but the colour depth keeps its default, so the desktop width reads back as 0
    // below.
    Platform::Desktop nothing;
    nothing.bitsPerPixel = 16;
    Platform::SetDesktopForTests(&nothing);
    Pump();
    const auto changes = Messages(WM_DISPLAYCHANGE);
    ASSERT_EQ(changes.size(), 2u);
    // lParam packs the desktop width and height, both 0 here; wParam is the new colour depth.
    EXPECT_EQ(changes[0].lParam, 0);
    EXPECT_EQ(changes[0].wParam, 16u);
    // One message per window, each window once, in either order.
    EXPECT_NE(changes[0].window, changes[1].window);
    EXPECT_TRUE(changes[0].window == first || changes[0].window == second);
    Pump();
    EXPECT_EQ(Messages(WM_DISPLAYCHANGE).size(), 2u);  // reported once
    int width = -1;
    EXPECT_TRUE(Platform::WindowingMetric(SM_CXSCREEN, &width));
    EXPECT_EQ(width, 0);
}

TEST_F(WinWindow, DestroyingSendsDestroyAndDropsWhatWasQueued) {
    HWND window = MakeWindowed();
    ShowWindow(window, SW_SHOWNORMAL);
    Log().clear();
    PostMessageW(window, WM_USER, 1, 2);
    // Timer 7 has a 10 ms period and the clock then moves 50 ms on, so both a posted message and
    // an expired timer are pending when the window goes.
    SetTimer(window, 7, 10, nullptr);
    now_ += 50;
    ASSERT_TRUE(DestroyWindow(window));
    // Destruction sends WM_DESTROY alone, and the active window and the SDL window go with it.
    EXPECT_EQ(LoggedSequence(), (Sequence{{WM_DESTROY, 0}}));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(Platform::SdlWindowFromHandle(window), nullptr);
    MSG msg;
    // Neither the posted WM_USER nor anything from the timer outlives the window.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WinWindow, OpenGlCapabilityIsChosenBeforeCreation) {
    HWND plain = Make(WS_POPUP, 0, 0, 64, 64);
    ASSERT_NE(plain, nullptr);
    // Without the OpenGL setting a window gets no OpenGL flag.
    EXPECT_EQ(SdlFlags(plain) & SDL_WINDOW_OPENGL, 0u);
    // Loaded once for the whole program: unloading Mesa's driver with the
    // last OpenGL window would turn its allocations into leak reports.
    if (SDL_GL_LoadLibrary(nullptr) != 0) GTEST_SKIP() << "no OpenGL: " << SDL_GetError();

    int prepared = 0;
    // The callback runs when an OpenGL window is prepared and counts how often that happens.
    Platform::SetOpenGlWindows([&] { ++prepared; });
    HWND window = Make(WS_POPUP, 0, 0, 64, 64);
    // Cleared right after the one creation, so only that window is made for OpenGL.
    Platform::SetOpenGlWindows(nullptr);
    EXPECT_EQ(prepared, 1);
    if (!window) GTEST_SKIP() << "no OpenGL windows under this video driver";
    EXPECT_NE(SdlFlags(window) & SDL_WINDOW_OPENGL, 0u);
    // A window made after clearing is plain again and does not run the callback.
    EXPECT_EQ(SdlFlags(Make(WS_POPUP, 0, 0, 64, 64)) & SDL_WINDOW_OPENGL, 0u);
    EXPECT_EQ(prepared, 1);
}

}  // namespace
