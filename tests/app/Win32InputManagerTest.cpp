// Windows input messages into the input hub's events, the pointer over the
// window, and the touch functions looked up at run time.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingInputListener.h"
#include "TestApplication.h"
#include "WinMainLoopTestSupport.h"
#include "app/win32/Win32InputManager.h"
#include "app/win32/WinServices.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinModules.h"
#include "platform/win32/WinWindow.h"

namespace {

using Engine::Win32InputManager;
using EngineTest::RecordingInputListener;

// The test's main window: its procedure hands every message to the input
// manager, as the main loop's does.
Win32InputManager* gTranslator = nullptr;

// Registered as the test window class's procedure. It forwards every message to whichever manager
// gTranslator points at, then lets the default procedure run. TranslateWindowMessage takes lParam
// before wParam.
LRESULT TranslatingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (gTranslator) gTranslator->TranslateWindowMessage(message, lParam, wParam, window);
    return DefWindowProcW(window, message, wParam, lParam);
}

// Window style shared by the test windows and by AdjustWindowRect, so the outer rectangle computed
// from it yields the intended client area.
constexpr DWORD kStyle = 0x82CA0000;
// Digitiser state that counts as a usable touch screen: ready plus integrated touch.
constexpr int kTouchReady = NID_READY | NID_INTEGRATED_TOUCH;

// Fake touch functions for "user32.dll".
std::vector<TOUCHINPUT> gFakeRecords;
// Switches for the fakes: set gFakeReadFails to make the read fail, and gFakeCloses counts the
// handles closed.
bool gFakeReadFails = false;
int gFakeCloses = 0;

// Fails when asked to, or when the size is not sizeof(TOUCHINPUT). Otherwise it copies the first
// count queued records, leaving the rest of the buffer untouched if fewer are queued.
BOOL FakeGetTouchInputInfo(HTOUCHINPUT, UINT count, TOUCHINPUT* records, int size) {
    if (gFakeReadFails || size != static_cast<int>(sizeof(TOUCHINPUT))) return FALSE;
    for (UINT i = 0; i < count && i < gFakeRecords.size(); ++i) records[i] = gFakeRecords[i];
    return TRUE;
}
BOOL FakeCloseTouchInputHandle(HTOUCHINPUT) {
    ++gFakeCloses;
    return TRUE;
}

// The real user32 exports the manager looks up. TearDown registers them again after every test, so
// a fake from one test does not reach the next.
Platform::ModuleSymbols RealTouchModule() {
    using Platform::ModuleEntry;
    return {{"CloseTouchInputHandle", ModuleEntry(&CloseTouchInputHandle)},
            {"GetTouchInputInfo", ModuleEntry(&GetTouchInputInfo)},
            {"IsTouchWindow", ModuleEntry(&IsTouchWindow)},
            {"RegisterTouchWindow", ModuleEntry(&RegisterTouchWindow)},
            {"UnregisterTouchWindow", ModuleEntry(&UnregisterTouchWindow)}};
}

class Win32Input : public ::testing::Test {
protected:
    void SetUp() override {
        // Selects SDL's offscreen video driver before any window is made.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Registered once per process. A second RegisterClassExW with the same class name fails,
        // so the result is cached in a function-local static.
        static const bool registered = [] {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof(windowClass);
            windowClass.lpfnWndProc = &TranslatingProc;
            windowClass.lpszClassName = L"InputTestWindow";
            return RegisterClassExW(&windowClass) != 0;
        }();
        ASSERT_TRUE(registered);
        services_ = std::make_shared<Engine::WinServices>();
        locator_.SetOSServices(services_);
        // Digitiser state 0, with no flags, is the default for tests that create a manager
        // themselves; MakeWindow sets its own.
        Platform::SetDigitizerStateForTests(0);
    }

    // Order matters. gTranslator is cleared before the window is destroyed, so destroy messages do
    // not reach a manager about to be reset. The pump then flushes what remains, and afterwards
    // the digitiser override, the user32 table and any capture are restored.
    void TearDown() override {
        gTranslator = nullptr;
        if (window_) DestroyWindow(window_);
        Pump();
        manager_.reset();
        Platform::SetDigitizerStateForTests(-1);
        Platform::RegisterModule("user32.dll", RealTouchModule());
        ReleaseCapture();
    }

    // A window whose client area is 800 x 600 at screen (50, 40), and the
    // manager translating its messages.
    void MakeWindow(int digitizer = 0) {
        // Set before Create, since the touch-loading cases show that the manager's touch support
        // is decided by the time Create returns.
        Platform::SetDigitizerStateForTests(digitizer);
        manager_ = Win32InputManager::Create();
        ASSERT_TRUE(manager_);
        manager_->AddListener(listener_);
        // The client rectangle wanted on screen is 800 x 600 with its top-left at (50, 40).
        // AdjustWindowRect grows it to the outer window size for the style.
        RECT rect{50, 40, 850, 640};
        AdjustWindowRect(&rect, kStyle, FALSE);
        window_ = CreateWindowExW(0, L"InputTestWindow", L"Input", kStyle, rect.left, rect.top,
                                  rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        ShowWindow(window_, SW_SHOWNORMAL);
        services_->SetWindowHandle(window_);
        // Set after the window exists, so creation messages are not translated. The show messages
        // handled by the following pump are translated, which is why the events are cleared
        // afterwards.
        gTranslator = manager_.get();
        Pump();
        listener_->events.clear();
    }

    // Drains the thread's queue, dispatching each message to its window procedure. Tests call it
    // after PushMouse and only then check the listener.
    static void Pump() {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    // Builds a mouse event for the test window. fromTouch marks it with SDL's touch mouse id, the
    // mark that identifies mouse copies of touches.
    void PushMouse(Uint32 type, int x, int y, Uint8 button = 0, bool fromTouch = false) {
        SDL_Event event{};
        event.type = type;
        const Uint32 id = SDL_GetWindowID(Platform::SdlWindowFromHandle(window_));
        const Uint32 which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
        if (type == SDL_MOUSEMOTION) {
            event.motion.windowID = id;
            event.motion.which = which;
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.windowID = id;
            event.button.which = which;
            event.button.button = button;
            // State follows the type: a down event is pressed and an up event is released.
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    }

    void Translate(UINT message, WPARAM wParam, LPARAM lParam) {
        // Calls the manager directly, bypassing the message queue.
        manager_->TranslateWindowMessage(message, lParam, wParam, window_);
    }

    MainLoopTest::LoopLocator locator_;
    EngineTest::LocatorScope scope_{&locator_};
    std::shared_ptr<Engine::WinServices> services_;
    std::shared_ptr<Win32InputManager> manager_;
    std::shared_ptr<RecordingInputListener> listener_ = std::make_shared<RecordingInputListener>();
    HWND window_ = nullptr;
};

// Each message is sent alone, with events cleared in between. Keys report the virtual-key code and
// characters their code, and the left, right and middle buttons report 1, -1 and 3. Dead keys,
// double clicks, the wheel, a touch message without touch functions, and a resize produce nothing.
TEST_F(Win32Input, MessagesBecomeEvents) {
    MakeWindow();
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {WM_KEYDOWN, 'A', 0, {"key down 65"}},
        {WM_KEYUP, 'A', 0, {"key up 65"}},
        {WM_SYSKEYDOWN, VK_MENU, 0, {"key down 18"}},
        {WM_SYSKEYUP, VK_MENU, 0, {"key up 18"}},
        {WM_CHAR, 0xE9, 0, {"char 233"}},
        {WM_DEADCHAR, '^', 0, {}},
        {WM_MOUSEMOVE, 0, MAKELPARAM(10, 20), {"move 10,20"}},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(11, 21), {"press 11,21 1"}},
        {WM_LBUTTONUP, 0, MAKELPARAM(12, 22), {"release 12,22 1"}},
        {WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(1, 2), {"press 1,2 -1"}},
        {WM_RBUTTONUP, 0, MAKELPARAM(1, 2), {"release 1,2 -1"}},
        {WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(3, 4), {"press 3,4 3"}},
        {WM_MBUTTONUP, 0, MAKELPARAM(3, 4), {"release 3,4 3"}},
        {WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5), {}},
        {WM_RBUTTONDBLCLK, MK_RBUTTON, MAKELPARAM(5, 5), {}},
        {WM_MBUTTONDBLCLK, MK_MBUTTON, MAKELPARAM(5, 5), {}},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), MAKELPARAM(5, 5), {}},
        // A captured drag past the left and top edges: read unsigned.
        {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-3, -7), {"move 65533,65529"}},
        {WM_TOUCH, 1, 0, {}},  // no touch functions
        {WM_SIZE, 0, MAKELPARAM(1, 1), {}},
    };
    for (const Case& c : cases) {
        listener_->events.clear();
        Translate(c.message, c.wParam, c.lParam);
        EXPECT_EQ(listener_->events, c.events) << "message " << std::hex << c.message;
    }
}

// Each button's down takes capture for the window, and its up, which is down + 1 in Windows
// message numbering, releases it. A left up leaves another window's capture alone.
TEST_F(Win32Input, ButtonsTakeTheCaptureAndGiveBackOnlyTheirOwn) {
    MakeWindow();
    for (UINT down : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
        // Cleared first, so each pass starts with no capture.
        ReleaseCapture();
        Translate(down, 0, MAKELPARAM(1, 1));
        EXPECT_EQ(GetCapture(), window_);
        Translate(down + 1, 0, MAKELPARAM(1, 1));
        EXPECT_EQ(GetCapture(), nullptr);
    }
    // Another window's capture stays.
    HWND other = CreateWindowExW(0, L"InputTestWindow", L"Other", kStyle, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    SetCapture(other);
    Translate(WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    EXPECT_EQ(GetCapture(), other);
    DestroyWindow(other);
}

// Swaps in an application reporting suspended input after the window exists. Mouse messages then
// give no events, while keys still do.
TEST_F(Win32Input, SuspendedInputDropsTheMouseOnly) {
    MakeWindow();
    struct Suspended : EngineTest::TestApplication {
        bool IsInputSuspended() override { return true; }
    };
    locator_.SetApplication(std::make_shared<Suspended>());
    Translate(WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    Translate(WM_LBUTTONDOWN, 0, MAKELPARAM(1, 1));
    Translate(WM_KEYDOWN, 'B', 0);
    EXPECT_EQ(listener_->events, std::vector<std::string>{"key down 66"});
}

// A touch-ready digitiser makes the manager report a touch screen and no mouse. Mouse events
// marked as touch copies pass through while no touch mode is set, and are dropped before
// translation once SetTouchMode(3) is in effect. An unmarked mouse press still takes capture.
TEST_F(Win32Input, MouseCopiesOfTouchesAreDroppedWhileTouchIsActive) {
    MakeWindow(kTouchReady);
    ASSERT_TRUE(manager_->HasTouchScreen());
    EXPECT_FALSE(manager_->HasMouse());
    // Without an active touch mode they are the pointer.
    PushMouse(SDL_MOUSEMOTION, 30, 40, 0, true);
    Pump();
    EXPECT_EQ(listener_->events, std::vector<std::string>{"move 30,40"});
    // With one they are not translated at all: no capture is taken.
    manager_->SetTouchMode(3);
    PushMouse(SDL_MOUSEBUTTONDOWN, 31, 41, SDL_BUTTON_LEFT, true);
    Pump();
    EXPECT_EQ(GetCapture(), nullptr);
    PushMouse(SDL_MOUSEBUTTONUP, 31, 41, SDL_BUTTON_LEFT, true);
    Pump();
    // A real mouse's button still is.
    PushMouse(SDL_MOUSEBUTTONDOWN, 32, 42, SDL_BUTTON_LEFT);
    Pump();
    EXPECT_EQ(GetCapture(), window_);
}

// The fake read and close functions are swapped into the user32 table before the manager is made,
// so the manager loads them. Touch records are in hundredths of a screen pixel, so (10150, 5050)
// is screen (101.5, 50.5) and client (51.5, 10.5).
TEST_F(Win32Input, TouchRecordsArePlacedInTheClientArea) {
    Platform::ModuleSymbols fake = RealTouchModule();
    fake["GetTouchInputInfo"] = Platform::ModuleEntry(&FakeGetTouchInputInfo);
    fake["CloseTouchInputHandle"] = Platform::ModuleEntry(&FakeCloseTouchInputHandle);
    Platform::RegisterModule("user32.dll", fake);
    MakeWindow(kTouchReady);
    ASSERT_TRUE(manager_->HasTouchApi());

    auto record = [](LONG x, LONG y, DWORD id, DWORD flags) {
        TOUCHINPUT input{};
        input.x = x;
        input.y = y;
        input.dwID = id;
        input.dwFlags = flags;
        return input;
    };
    // Primary touches end with " p". Record 9 is only in range, with no down, move or up flag, and
    // produces no event.
    gFakeRecords = {record(10000, 5000, 7, TOUCHEVENTF_DOWN | TOUCHEVENTF_PRIMARY),
                    record(10150, 5050, 8, TOUCHEVENTF_DOWN),
                    record(10100, 5000, 7, TOUCHEVENTF_MOVE | TOUCHEVENTF_PRIMARY),
                    record(10100, 5000, 7, TOUCHEVENTF_UP | TOUCHEVENTF_PRIMARY),
                    record(10100, 5000, 9, TOUCHEVENTF_INRANGE)};
    gFakeReadFails = false;
    gFakeCloses = 0;
    // The record count goes in wParam and the handle in lParam.
    Translate(WM_TOUCH, gFakeRecords.size(), 1234);
    // Screen (100, 50) over the client origin (50, 40).
    EXPECT_EQ(listener_->events,
              (std::vector<std::string>{"touch began 7 50,10 p", "touch began 8 51.5,10.5",
                                        "touch moved 7 51,10 p", "touch ended 7 51,10 p"}));
    // One close for the whole message, not one per record.
    EXPECT_EQ(gFakeCloses, 1);

    // A failed read drops the message and leaves the handle alone.
    listener_->events.clear();
    gFakeReadFails = true;
    // On a failed read no event is sent and CloseTouchInputHandle is not called.
    Translate(WM_TOUCH, 1, 1235);
    EXPECT_TRUE(listener_->events.empty());
    EXPECT_EQ(gFakeCloses, 1);
    gFakeReadFails = false;
    // A count of zero yields no events.
    Translate(WM_TOUCH, 0, 1236);  // no records
    EXPECT_TRUE(listener_->events.empty());
}

// Touch functions load only with a ready digitiser that has integrated or external touch, and a
// user32 that is present and has the functions. Dropping UnregisterTouchWindow or
// CloseTouchInputHandle alone prevents loading. A load raises the module's load count by one, and
// destroying the manager brings it back. HasMouse is always the opposite of HasTouchApi here.
TEST_F(Win32Input, TouchFunctionsAreLoadedOnlyWhenAllCanBeUsed) {
    struct Case {
        const char* what;
        int digitizer;
        bool absent;
        const char* missing;  // a function the module lacks
        bool loaded;
    };
    const std::vector<Case> cases = {
        {"no digitiser", 0, false, nullptr, false},
        {"not ready", NID_INTEGRATED_TOUCH | NID_MULTI_INPUT, false, nullptr, false},
        {"ready without touch", NID_READY | NID_MULTI_INPUT, false, nullptr, false},
        {"integrated touch", NID_READY | NID_INTEGRATED_TOUCH, false, nullptr, true},
        {"external touch", NID_READY | NID_EXTERNAL_TOUCH, false, nullptr, true},
        {"module absent", kTouchReady, true, nullptr, false},
        {"a function missing", kTouchReady, false, "UnregisterTouchWindow", false},
        {"another missing", kTouchReady, false, "CloseTouchInputHandle", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Platform::ModuleSymbols symbols = RealTouchModule();
        if (c.missing) symbols.erase(c.missing);
        Platform::RegisterModule("user32.dll", symbols);
        // Marking the module absent overrides the table just registered.
        Platform::SetModuleAbsent("user32.dll", c.absent);
        Platform::SetDigitizerStateForTests(c.digitizer);
        const int loadsBefore = Platform::ModuleLoadCount("user32.dll");
        {
            std::shared_ptr<Win32InputManager> manager = Win32InputManager::Create();
            ASSERT_TRUE(manager);
            EXPECT_EQ(manager->HasTouchApi(), c.loaded);
            EXPECT_EQ(manager->HasTouchScreen(), c.loaded);
            EXPECT_EQ(manager->HasMouse(), !c.loaded);
            EXPECT_EQ(Platform::ModuleLoadCount("user32.dll"), loadsBefore + (c.loaded ? 1 : 0));
        }
        // The manager unloads what it loaded.
        EXPECT_EQ(Platform::ModuleLoadCount("user32.dll"), loadsBefore);
        // Reset so that the next case finds the module present.
        Platform::SetModuleAbsent("user32.dll", false);
    }
}

// Poll sends enter or leave only when the pointer's inside or outside state changes. A second poll
// inside adds nothing, and a move to x = -5, left of the client area, gives a leave.
TEST_F(Win32Input, ThePointerEntersAndLeavesTheWindow) {
    MakeWindow(kTouchReady);
    manager_->Poll();
    EXPECT_TRUE(listener_->events.empty());  // outside after start
    // Registered for touch on the first poll with a window.
    EXPECT_TRUE(IsTouchWindow(window_, nullptr));

    PushMouse(SDL_MOUSEMOTION, 100, 100);
    Pump();
    listener_->events.clear();
    manager_->Poll();
    EXPECT_EQ(listener_->events, std::vector<std::string>{"enter"});
    manager_->Poll();
    EXPECT_EQ(listener_->events.size(), 1u);

    PushMouse(SDL_MOUSEMOTION, -5, 100);
    Pump();
    listener_->events.clear();
    manager_->Poll();
    EXPECT_EQ(listener_->events, std::vector<std::string>{"leave"});
}

// Without MakeWindow there is no window handle, so the point tested counts as outside and a poll
// sends nothing.
TEST_F(Win32Input, WithoutAWindowThePointerIsNeverInside) {
    manager_ = Win32InputManager::Create();
    manager_->AddListener(listener_);
    manager_->Poll();
    EXPECT_TRUE(listener_->events.empty());
    EXPECT_FALSE(manager_->IsPointInClient(Engine::Vector2(0.0f, 0.0f)));
}

// Coordinates are truncated toward zero before the client test, so -0.5 becomes 0 and is inside,
// while -1.0 stays -1 and is outside. The right and bottom edges, 800 and 600, are outside.
TEST_F(Win32Input, PointsInTheClientAreaAreTruncated) {
    MakeWindow();
    struct Case {
        float x, y;
        bool inside;
    };
    const std::vector<Case> cases = {
        {0.0f, 0.0f, true},    {799.9f, 599.9f, true}, {800.0f, 0.0f, false},
        {0.0f, 600.0f, false}, {-0.5f, -0.9f, true},  // toward zero: (0, 0)
        {-1.0f, 10.0f, false}, {10.0f, -1.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager_->IsPointInClient(Engine::Vector2(c.x, c.y)), c.inside)
            << c.x << "," << c.y;
}

// Client (10.7, 20.2) truncates to (10, 20); adding the client origin (50, 40) puts the cursor at
// screen (60, 60).
TEST_F(Win32Input, ThePointerIsMovedInClientPixels) {
    MakeWindow();
    manager_->SetPointerPosition(Engine::Vector2(10.7f, 20.2f));
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 60);
    EXPECT_EQ(cursor.y, 60);
}

}  // namespace
