/*
 * Translates the main window's messages into input-hub calls. Key messages become key events,
 * mouse messages in the move-to-wheel range become pointer events with capture held while a button
 * is down, and WM_TOUCH becomes touch events when a touch table was loaded. Create loads that
 * table before initialisation, because InitialiseFromSystem picks touch over the mouse when it
 * exists. UpdatePointerInside is polled to report the pointer entering or leaving the window and
 * to register the window for touch once it exists.
 */
#include "app/win32/Win32InputManager.h"

#include <vector>

#include "app/IApplication.h"
#include "app/System.h"
#include "app/win32/WinServices.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinModules.h"
#include "platform/win32/WinSystemInfo.h"
#include "platform/win32/WinWindow.h"

namespace Engine {

namespace {

// Mouse buttons as the hub numbers them.
constexpr int kLeftButton = 1;
// The same codes WidgetManager maps to its button bits: negative is right, 3 is middle.
constexpr int kRightButton = -1;
constexpr int kMiddleButton = 3;

// Null when the module has no such name; callers check each result.
template <class Function>
Function Lookup(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(GetProcAddress(module, name));
}

}  // namespace

// Built with new because the constructor is protected. The touch table must be set first, since
// InitialiseFromSystem reads it to choose between mouse and touch.
std::shared_ptr<Win32InputManager> Win32InputManager::Create() {
    std::shared_ptr<Win32InputManager> manager(new Win32InputManager());
    manager->mTouchApi = LoadTouchApi();
    if (!manager->InitialiseFromSystem(manager)) return nullptr;
    return manager;
}

// Both tests must pass: a ready digitiser and integrated or external touch. All five functions
// must resolve, or the module is freed and null returned.
std::unique_ptr<TouchApiTable> Win32InputManager::LoadTouchApi() {
    const int digitizer = GetSystemMetrics(SM_DIGITIZER);
    const bool ready = (digitizer & NID_READY) != 0;
    const bool touch = (digitizer & (NID_INTEGRATED_TOUCH | NID_EXTERNAL_TOUCH)) != 0;
    if (!ready || !touch) return nullptr;
    HMODULE module = LoadLibraryA("user32.dll");
    if (!module) return nullptr;
    auto table = std::make_unique<TouchApiTable>();
    table->closeTouchInputHandle =
        Lookup<decltype(table->closeTouchInputHandle)>(module, "CloseTouchInputHandle");
    table->getTouchInputInfo =
        Lookup<decltype(table->getTouchInputInfo)>(module, "GetTouchInputInfo");
    table->isTouchWindow = Lookup<decltype(table->isTouchWindow)>(module, "IsTouchWindow");
    table->registerTouchWindow =
        Lookup<decltype(table->registerTouchWindow)>(module, "RegisterTouchWindow");
    table->unregisterTouchWindow =
        Lookup<decltype(table->unregisterTouchWindow)>(module, "UnregisterTouchWindow");
    table->module = module;
    if (!table->closeTouchInputHandle || !table->getTouchInputInfo || !table->isTouchWindow ||
        !table->registerTouchWindow || !table->unregisterTouchWindow) {
        FreeLibrary(module);
        return nullptr;
    }
    return table;
}

Win32InputManager::~Win32InputManager() {
    if (mTouchApi && mTouchApi->module) FreeLibrary(mTouchApi->module);
}

// Mouse presence comes from the system but is forced off when a touch table exists. mPointerInside
// starts false, so the first poll with the pointer over the window reports an entry.
bool Win32InputManager::InitialiseFromSystem(const std::shared_ptr<InputManager>& self) {
    bool mouse = GetSystemMetrics(SM_MOUSEPRESENT) != 0;
    const bool touch = mTouchApi != nullptr;
    // With a touch screen the pointer follows the touches, not a mouse.
    if (touch) mouse = false;
    if (!Initialise(self, mouse, true, false, touch)) return false;
    mPointerInside = false;
    return true;
}

HWND Win32InputManager::GetMainWindowHandle() {
    // Null when no OS services are set or they are not the Windows kind.
    auto services = std::dynamic_pointer_cast<WinServices>(System::GetOSServices());
    return services ? services->GetWindowHandle() : nullptr;
}

void Win32InputManager::ReleaseCaptureIfOwned() {
    const HWND window = GetMainWindowHandle();
    // Only capture held by the main window is released; capture held by another window is left
    // alone.
    if (window && GetCapture() == window) ReleaseCapture();
}

// Takes lParam before wParam. Key messages pass the virtual-key code from wParam, and system key
// messages are treated like plain ones.
void Win32InputManager::TranslateWindowMessage(UINT message, LPARAM lParam, WPARAM wParam,
                                               HWND window) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            OnKeyDown(static_cast<int>(wParam));
            return;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            OnKeyUp(static_cast<int>(wParam));
            return;
        case WM_CHAR:
            OnChar(static_cast<wchar_t>(wParam));
            return;
        case WM_TOUCH:
            if (mTouchApi) TranslateTouch(wParam, lParam, window);
            return;
        default:
            if (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL)
                TranslateMouse(message, lParam);
            return;
    }
}

void Win32InputManager::TranslateMouse(UINT message, LPARAM lParam) {
    // Read before any other call, together with the signature mask, to tell mouse messages made
    // from pen or touch apart from real ones.
    const uintptr_t extra = static_cast<uintptr_t>(GetMessageExtraInfo());
    const bool fromPenOrTouch = (extra & MI_WP_SIGNATURE_MASK) == MI_WP_SIGNATURE;
    const std::shared_ptr<IApplication> application = System::GetApplication();
    if (application && application->IsInputSuspended()) return;
    // Touches arrive as WM_TOUCH; their mouse copies would count twice.
    if (IsTouchActive() && fromPenOrTouch) return;
    // Unsigned: during a captured drag past the left or top edge the
    // coordinates come out as large positive values.
    const float x = static_cast<float>(LOWORD(static_cast<uintptr_t>(lParam)));
    // For example a client y of -3 arrives as 65533 and is passed on as 65533.0.
    const float y = static_cast<float>(HIWORD(static_cast<uintptr_t>(lParam)));
    switch (message) {
        case WM_MOUSEMOVE:
            OnMouseMove(x, y);
            break;
        case WM_LBUTTONDOWN:
            // Capture makes moves and the matching up reach this window even outside it; it is
            // released only after the up has been delivered.
            SetCapture(GetMainWindowHandle());
            OnMouseDown(x, y, kLeftButton);
            break;
        case WM_RBUTTONDOWN:
            SetCapture(GetMainWindowHandle());
            OnMouseDown(x, y, kRightButton);
            break;
        case WM_MBUTTONDOWN:
            SetCapture(GetMainWindowHandle());
            OnMouseDown(x, y, kMiddleButton);
            break;
        case WM_LBUTTONUP:
            OnMouseUp(x, y, kLeftButton);
            ReleaseCaptureIfOwned();
            break;
        case WM_RBUTTONUP:
            OnMouseUp(x, y, kRightButton);
            ReleaseCaptureIfOwned();
            break;
        case WM_MBUTTONUP:
            OnMouseUp(x, y, kMiddleButton);
            ReleaseCaptureIfOwned();
            break;
        default:
            break;  // double clicks and the wheel
    }
}

void Win32InputManager::TranslateTouch(WPARAM wParam, LPARAM lParam, HWND window) {
    // One record per touch point in this message, the count taken from the low word of wParam.
    const UINT count = LOWORD(wParam);
    const HTOUCHINPUT input = reinterpret_cast<HTOUCHINPUT>(lParam);
    std::vector<TOUCHINPUT> records(count);
    // A failed read leaves the handle to the default window procedure.
    if (!mTouchApi->getTouchInputInfo(input, count, records.data(),
                                      static_cast<int>(sizeof(TOUCHINPUT))))
        return;
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    for (const TOUCHINPUT& record : records) {
        // Touch coordinates are hundredths of a screen pixel: record.x 51250 with the client
        // origin at screen x 300 gives 512.5 - 300 = 212.5.
        const float x = static_cast<float>(record.x / 100.0 - origin.x);
        const float y = static_cast<float>(record.y / 100.0 - origin.y);
        const int id = static_cast<int>(record.dwID);
        const bool primary = (record.dwFlags & TOUCHEVENTF_PRIMARY) != 0;
        // Down is tested before up and up before move; a record with none of these flags is
        // skipped.
        if (record.dwFlags & TOUCHEVENTF_DOWN)
            OnTouchDown(id, x, y, primary);
        else if (record.dwFlags & TOUCHEVENTF_UP)
            OnTouchUp(id, x, y, primary);
        else if (record.dwFlags & TOUCHEVENTF_MOVE)
            OnTouchMove(id, x, y, primary);
    }
    // Closed only after a successful read; on failure the handle is left as the comment above
    // describes.
    mTouchApi->closeTouchInputHandle(input);
}

void Win32InputManager::UpdatePointerInside() {
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    const HWND under = WindowFromPoint(cursor);
    const HWND window = GetMainWindowHandle();
    // Polling registers the window for touch as soon as it exists and is not yet registered.
    if (window && IsWindow(window) && mTouchApi && !mTouchApi->isTouchWindow(window, nullptr))
        mTouchApi->registerTouchWindow(window, 0);
    // Only the window itself: a window covering it counts as outside.
    const bool inside = window != nullptr && under == window;
    // Events fire only on a change, and the new state is stored after the hub has been told.
    if (inside == mPointerInside) return;
    if (inside)
        OnPointerEnteredWindow();
    else
        OnPointerLeftWindow();
    mPointerInside = inside;
}

void Win32InputManager::SetPointerPosition(const Vector2& position) {
    // Client coordinates, converted to screen coordinates before the cursor is moved; nothing
    // moves when there is no window or the conversion fails.
    POINT point{static_cast<LONG>(position.x), static_cast<LONG>(position.y)};
    const HWND window = GetMainWindowHandle();
    if (!window || !ClientToScreen(window, &point)) return;
    SetCursorPos(point.x, point.y);
}

bool Win32InputManager::IsPointInClient(const Vector2& position) {
    RECT client{};
    if (!GetClientRect(GetMainWindowHandle(), &client)) return false;
    const LONG x = static_cast<LONG>(position.x);
    const LONG y = static_cast<LONG>(position.y);
    // Half-open bounds: with a client 800 wide, x 799.9 truncates to 799 and is inside, 800 is
    // outside, and -0.5 truncates to 0 and is inside.
    return x >= client.left && y >= client.top && x < client.right && y < client.bottom;
}

}  // namespace Engine
