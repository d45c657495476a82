// The main window's procedure: answers some messages at once, defers the
// window's state changes to the main loop's queue and hands input to the
// input manager.
#include <memory>

#include "app/IApplication.h"
#include "app/InputManager.h"
#include "app/OSServices.h"
#include "app/System.h"
#include "app/win32/Win32InputManager.h"
#include "app/win32/WinMainLoop.h"
#include "graphics/Renderer.h"
#include "platform/win32/WinGdi.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinTime.h"
#include "platform/win32/WinWindow.h"

namespace Engine {

namespace {

// Set by the constructor, read by the window procedure.
WinMainLoop* gMainLoop = nullptr;
// The millisecond time of the last WM_ACTIVATEAPP.
DWORD gLastActivateApp = 0;
// A deactivation this soon after an activation is taken as spurious.
constexpr DWORD kSpuriousDeactivationMs = 5;

DWORD TickMs() {
    const std::shared_ptr<OSServices> os = System::GetOSServices();
    return os ? os->GetTickMs() : timeGetTime();
}

bool IsModifierKey(WPARAM key) {
    switch (key) {
        case VK_CONTROL:
        case VK_MENU:
        case VK_LWIN:
        case VK_RWIN:
        case VK_LCONTROL:
        case VK_RCONTROL:
        case VK_LMENU:
        case VK_RMENU:
            return true;
        default:
            return false;
    }
}

void Translate(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto input = std::dynamic_pointer_cast<Win32InputManager>(System::GetInputManager());
    if (input) input->TranslateWindowMessage(message, lParam, wParam, window);
}

}  // namespace

WinMainLoop::WinMainLoop() {
    gMainLoop = this;
}

WinMainLoop::~WinMainLoop() {
    if (gMainLoop == this) gMainLoop = nullptr;
}

LRESULT WinMainLoop::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!gMainLoop) return DefWindowProcW(window, message, wParam, lParam);
    return gMainLoop->HandleWindowMessage(window, message, wParam, lParam);
}

// Deferred messages wait for the next turn of the loop. A close blocks the
// queue until the loop has handled it, and timers back to back count once.
void WinMainLoop::QueueWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!mQueuedMessages.empty()) {
        const UINT last = mQueuedMessages.back().message;
        if (last == WM_CLOSE) return;
        if (message == WM_TIMER && last == WM_TIMER) return;
    }
    MSG record{};
    record.hwnd = window;
    record.message = message;
    record.wParam = wParam;
    record.lParam = lParam;
    mQueuedMessages.push_back(record);
}

LRESULT WinMainLoop::HandleWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const std::shared_ptr<IApplication> application = System::GetApplication();
    if (!application) return DefWindowProcW(window, message, wParam, lParam);

    switch (message) {
        case WM_SIZE:
            mMinimized = wParam == SIZE_MINIMIZED;
            QueueWindowMessage(window, message, wParam, lParam);
            break;
        case WM_CLOSE:
            QueueWindowMessage(window, message, wParam, lParam);
            // Never the default: it would destroy the window. The application
            // decides on the next turn.
            return -1;
        case WM_MOVE:
        case WM_SYSCOLORCHANGE:
        case WM_DISPLAYCHANGE:
        case WM_TIMER:
            QueueWindowMessage(window, message, wParam, lParam);
            break;
        case WM_KILLFOCUS: {
            const std::shared_ptr<Renderer> renderer = System::GetRenderer();
            if (renderer && renderer->IsFullscreen()) ShowWindow(mWindow, SW_MINIMIZE);
            break;
        }
        case WM_ENABLE: {
            const bool active = wParam != 0;
            application->SetActive(active);
            mActive = active;
            break;
        }
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_QUERYOPEN:
            if (!application->AllowsRestore()) return 0;
            break;
        case WM_ERASEBKGND:
            if (mSnapshotBitmap) RepaintSnapshot();
            return 1;
        case WM_ENDSESSION:
            application->OnSessionEnding();
            // No frame after this: the window or the whole display may be
            // gone, and the loop ends at the top of its next turn.
            mSuspended = true;
            break;
        case WM_SETCURSOR:
            return 1;  // the cursor manager sets the cursor
        case WM_ACTIVATEAPP:
            if (window == mWindow) return OnActivateApp(window, message, wParam, lParam);
            break;
        case WM_NCLBUTTONDOWN:
            return DefWindowProcW(window, message, wParam, lParam);
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (IsModifierKey(wParam)) OnModifierKey();
            Translate(window, message, wParam, lParam);
            break;
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYUP:
        case WM_TOUCH:
            Translate(window, message, wParam, lParam);
            break;
        case WM_DEADCHAR:
            break;
        case WM_SYSCHAR: {
            // Alt+Enter and Alt+R are the program's own: no beep.
            const WPARAM key = (wParam >= 'A' && wParam <= 'Z') ? wParam + ('a' - 'A') : wParam;
            if (key == '\r' || key == 'r') return 0;
            break;
        }
        case WM_SYSCOMMAND:
            return OnSysCommand(window, message, wParam, lParam);
        default:
            if (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL)
                Translate(window, message, wParam, lParam);
            break;
    }
    return DefaultAnswer(window, message, wParam, lParam);
}

LRESULT WinMainLoop::DefaultAnswer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (mNotifyMessage != 0 && message == mNotifyMessage && window == mWindow) {
        OnNotifyMessage(wParam, lParam);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT WinMainLoop::OnActivateApp(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const DWORD now = TickMs();
    if (now - gLastActivateApp < kSpuriousDeactivationMs && wParam == 0) {
        if (const std::shared_ptr<Renderer> renderer = System::GetRenderer()) {
            renderer->ResetDevice();
            wParam = 1;
        }
    }
    gLastActivateApp = TickMs();
    const bool active = wParam != 0;
    // A restyle hides and shows the window: not the user's doing.
    if (!mRestyling) System::GetApplication()->SetActive(active);
    mActive = active;
    return DefaultAnswer(window, message, wParam, lParam);
}

LRESULT WinMainLoop::OnSysCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const std::shared_ptr<IApplication> application = System::GetApplication();
    if (wParam == SC_MONITORPOWER) {
        if (application->HandlesMonitorPower()) {
            if (lParam == -1) SetSuspended(false);
            if (lParam == 1 || lParam == 2) SetSuspended(true);
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (wParam == SC_SCREENSAVE) {
        if (application->AllowsScreenSaver())
            return DefWindowProcW(window, message, wParam, lParam);
        return 0;
    }
    return DefaultAnswer(window, message, wParam, lParam);
}

}  // namespace Engine
