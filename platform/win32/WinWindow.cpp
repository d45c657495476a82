/*
 * Implements top-level Windows windows on SDL windows. Each HWND keys a Window record in the State
 * map holding the Windows-side truth: styles, the window rectangle, visibility, minimised and
 * maximised flags, and the procedure of its registered class. The Windows calls change that
 * record, push it to SDL through ApplyToSdl, which compares against the applied record to skip
 * unchanged settings, and tell the procedure through ReportGeometry's WM_SIZE and WM_MOVE. SDL's
 * own events come back through DeliverWindowState, which folds moves, sizes and focus into the
 * same record, holding back focus while a restyle runs and undoing window-manager placement;
 * SettleRestyles ends restyles once their settle time passes. A separate locked set of live
 * handles answers IsWindow and TopLevelWindows.
 */
#include "platform/win32/WinWindow.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "platform/win32/HandleTable.h"
#include "platform/win32/PathEncoding.h"
#include "platform/win32/VideoStart.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinLastError.h"
#include "platform/win32/WinSystemInfo.h"
#include "platform/win32/WinTime.h"
#include "platform/win32/WinWindowInternal.h"
#include "platform/win32/XDisplayWatch.h"

namespace {

using Platform::Internal::SendToWindow;

// Frame sizes in pixels; WindowingMetric reports the same values, so AdjustWindowRect and the SM_
// metrics agree.
constexpr int kFixedFrame = 3;
constexpr int kSizeFrame = 4;
constexpr int kCaption = 23;
constexpr int kMenuBar = 20;
// How long SDL's focus reports are held back after a restyle's last step.
constexpr DWORD kRestyleSettleMs = 500;

struct WindowClass {
    WNDPROC proc = nullptr;
    ATOM atom = 0;
};

// The client area in screen coordinates: origin is the top-left of the client, inside the frame.
struct ClientArea {
    POINT origin{0, 0};
    LONG width = 0;
    LONG height = 0;
    bool operator==(const ClientArea& other) const {
        return origin.x == other.origin.x && origin.y == other.origin.y && width == other.width &&
               height == other.height;
    }
};

struct Window {
    WNDPROC proc = nullptr;
    DWORD style = 0;  // without WS_VISIBLE and WS_MINIMIZE, which the flags hold
    DWORD exStyle = 0;
    RECT rect{};  // the window rectangle; the restored one while minimised
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    bool topmost = false;
    bool fullscreen = false;  // SDL shows it as a full-screen-desktop window
    // The client area last reported with WM_SIZE / WM_MOVE.
    ClientArea told;
    // False until the first report, so the first ReportGeometry sends both WM_SIZE and WM_MOVE.
    bool toldSize = false;
    bool toldMove = false;
    SDL_Window* sdl = nullptr;
    // What SDL was last told, so unchanged state is not sent again.
    struct {
        bool bordered = true;
        bool resizable = false;
        bool topmost = false;
        ClientArea client;
        // False when SDL's real state is unknown, which makes ApplyToSdl send every setting.
        bool known = false;
    } applied;
    // Until then SDL's position reports are the window manager placing the
    // window after we showed or restyled it, not the user moving it.
    DWORD placingUntil = 0;
    // Restyle: SDL's focus reports wait until the window is shown and settled.
    bool restyling = false;
    // Tick after which SettleRestyles may end the restyle, provided the window is visible.
    DWORD settleAt = 0;
    int heldFocus = -1;  // last report held back: 1 gained, 0 lost
};

struct State {
    std::map<std::wstring, WindowClass> classes;
    // Atoms are handed out from 0xC000 upward, one per registered class, and none is reused.
    ATOM nextAtom = 0xC000;
    // Owns each window's record; only DestroyWindow erases one.
    std::map<HWND, std::unique_ptr<Window>> windows;
    HWND active = nullptr;
    std::function<void()> openGlPrepare;
    // When set, DesktopMode and CurrentDesktop return desktopOverride instead of asking SDL.
    bool desktopOverridden = false;
    Platform::Desktop desktopOverride;
};

// Never destroyed: windows may be asked about while the process exits.
State& S() {
    static State* state = new State;
    return *state;
}

// Handles that exist, for the calls other threads may make.
std::mutex gLiveMutex;
// Mirrors the keys of the windows map under its own mutex, so the handle checks do not touch the
// unlocked State.
std::set<HWND> gLive;

// Names match ignoring ASCII case only: "MyClass" and "MYCLASS" both give "myclass", while other
// letters keep their case. A null name gives the empty key.
std::wstring ClassKey(const wchar_t* name) {
    std::wstring key = name ? name : L"";
    for (wchar_t& c : key)
        if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
    return key;
}

Window* Find(HWND handle) {
    auto found = S().windows.find(handle);
    return found == S().windows.end() ? nullptr : found->second.get();
}

Window* FindOrFail(HWND handle) {
    Window* window = Find(handle);
    if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

struct Frame {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Example: thick frame, full caption and a menu give border 4 and top 4 + 23 + 20 = 47, so the
// frame is {4, 47, 4, 4}. A thick frame wins over a dialog frame.
Frame FrameOf(DWORD style, bool menu) {
    int border = 0;
    if (style & WS_THICKFRAME)
        border = kSizeFrame;
    else if (style & WS_DLGFRAME)
        border = kFixedFrame;
    else if (style & WS_BORDER)
        border = 1;
    // WS_CAPTION is compared in full, so a style with only some of its bits gets no caption
    // height.
    const int caption = (style & WS_CAPTION) == WS_CAPTION ? kCaption : 0;
    return {border, border + caption + (menu ? kMenuBar : 0), border, border};
}

// Never counts a menu bar. Example: rect {100, 100, 740, 580} with thick frame and caption gives
// origin (104, 127) and size 632 x 449.
ClientArea ClientOf(const Window& window) {
    const Frame frame = FrameOf(window.style, false);
    ClientArea client;
    client.origin = {window.rect.left + frame.left, window.rect.top + frame.top};
    // A frame larger than the rectangle gives 0, not a negative size.
    client.width =
        std::max<LONG>(0, window.rect.right - window.rect.left - frame.left - frame.right);
    client.height =
        std::max<LONG>(0, window.rect.bottom - window.rect.top - frame.top - frame.bottom);
    return client;
}

// Full screen only when there is no caption and the rectangle is exactly the desktop's from (0,
// 0), such as a borderless popup at {0, 0, 1920, 1080} on a 1920 x 1080 desktop.
bool CoversDesktop(const Window& window) {
    if ((window.style & WS_CAPTION) == WS_CAPTION) return false;
    const Platform::Desktop desktop = Platform::Internal::DesktopMode();
    return window.rect.left == 0 && window.rect.top == 0 && window.rect.right == desktop.width &&
           window.rect.bottom == desktop.height;
}

bool Placing(const Window& window) {
    // The signed difference keeps the test right across the 32-bit wrap of GetTickCount.
    return static_cast<int32_t>(GetTickCount() - window.placingUntil) < 0;
}

void BeginPlacing(Window& window) {
    // Starts or extends a 500 ms span in which SDL's position reports count as the window
    // manager's placement.
    window.placingUntil = GetTickCount() + kRestyleSettleMs;
}

void BeginRestyle(Window& window) {
    // A held focus report is dropped only when a new restyle starts; extending a running one keeps
    // it and just pushes the settle time back.
    if (!window.restyling) window.heldFocus = -1;
    window.restyling = true;
    window.settleAt = GetTickCount() + kRestyleSettleMs;
}

// Makes SDL show the window as our state describes it.
void ApplyToSdl(Window& window) {
    if (!window.sdl) return;
    const bool full = CoversDesktop(window);
    // Switching full-screen mode is itself a restyle, so SDL's focus reports during the switch are
    // held.
    if (full != window.fullscreen) {
        BeginRestyle(window);
        SDL_SetWindowFullscreen(window.sdl, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (full) Platform::Internal::CoverDisplayWhenUnmanaged(window.sdl);
        window.fullscreen = full;
        window.applied.known = false;  // SDL moved and sized it itself
        BeginPlacing(window);
    }
    auto& applied = window.applied;
    // In full-screen mode SDL owns size and position, so only the topmost flag is applied.
    if (!full) {
        const bool bordered = (window.style & WS_CAPTION) == WS_CAPTION;
        const bool resizable = (window.style & WS_THICKFRAME) != 0;
        ClientArea client = ClientOf(window);
        // SDL gets sizes of at least 1; applied stores the clamped value, so the next comparison
        // matches what SDL was given.
        client.width = std::max<LONG>(1, client.width);
        client.height = std::max<LONG>(1, client.height);
        if (!applied.known || applied.bordered != bordered) {
            SDL_SetWindowBordered(window.sdl, bordered ? SDL_TRUE : SDL_FALSE);
            // A border change moves the window manager's decoration, so the position reports that
            // follow are treated as placement.
            BeginPlacing(window);
        }
        if (!applied.known || applied.resizable != resizable)
            SDL_SetWindowResizable(window.sdl, resizable ? SDL_TRUE : SDL_FALSE);
        if (!applied.known || applied.client.width != client.width ||
            applied.client.height != client.height)
            SDL_SetWindowSize(window.sdl, client.width, client.height);
        if (!applied.known || applied.client.origin.x != client.origin.x ||
            applied.client.origin.y != client.origin.y)
            SDL_SetWindowPosition(window.sdl, client.origin.x, client.origin.y);
        applied.bordered = bordered;
        applied.resizable = resizable;
        applied.client = client;
        applied.known = true;
    }
    // Applied in both modes and compared on its own, since full screen skips the block above.
    if (applied.topmost != window.topmost)
        SDL_SetWindowAlwaysOnTop(window.sdl, window.topmost ? SDL_TRUE : SDL_FALSE);
    applied.topmost = window.topmost;
}

// Sends WM_SIZE and WM_MOVE for what changed since the last report. Nothing
// while minimised: the restored rectangle is not on screen.
void ReportGeometry(HWND handle) {
    Window* window = Find(handle);
    if (!window || window->minimized) return;
    const ClientArea client = ClientOf(*window);
    const bool sized = !window->toldSize || client.width != window->told.width ||
                       client.height != window->told.height;
    const bool moved = !window->toldMove || client.origin.x != window->told.origin.x ||
                       client.origin.y != window->told.origin.y;
    // told is updated before sending, so a procedure that moves the window from inside WM_SIZE
    // gets a fresh report measured against the new values.
    window->told = client;
    window->toldSize = window->toldMove = true;
    const WPARAM kind = window->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
    if (sized) SendToWindow(handle, WM_SIZE, kind, MAKELPARAM(client.width, client.height));
    // Checked again after WM_SIZE, since the procedure may have destroyed the window.
    if (moved && Find(handle))
        SendToWindow(handle, WM_MOVE, 0, MAKELPARAM(client.origin.x, client.origin.y));
}

// The activation messages Windows sends, built by the event translation so
// that SDL's reports and our own changes agree. Between two windows of the
// program there is no WM_ACTIVATEAPP.
void SendFocusMessages(HWND handle, bool gained, HWND other, bool sameProgram) {
    Platform::SystemEvent event;
    event.type =
        gained ? Platform::SystemEventType::FocusGained : Platform::SystemEventType::FocusLost;
    Platform::WindowContext context;
    context.window = handle;
    // The translation state is a throwaway, so these synthetic events leave no trace in the real
    // event translation.
    Platform::TranslationState unused;
    for (const auto& translated : Platform::TranslateSystemEvent(event, context, unused)) {
        MSG msg = translated.msg;
        if (msg.message == WM_ACTIVATEAPP && sameProgram) continue;
        // WM_ACTIVATE's lParam and the focus messages' wParam name the window on the other side of
        // the change, or null.
        if (msg.message == WM_ACTIVATE) msg.lParam = reinterpret_cast<LPARAM>(other);
        if (msg.message == WM_SETFOCUS || msg.message == WM_KILLFOCUS)
            msg.wParam = reinterpret_cast<WPARAM>(other);
        // Checked before each message, since an earlier one may have destroyed the window.
        if (!Find(handle)) return;
        SendToWindow(handle, msg.message, msg.wParam, msg.lParam);
    }
}

// The active window changes first, then both windows hear of it, so a window
// procedure that reacts by showing or hiding windows sees the new state.
void ChangeActive(HWND next) {
    State& s = S();
    const HWND previous = s.active;
    if (previous == next) return;
    s.active = next;
    // sameProgram is true when the other side is a non-null handle, so focus moving between two
    // windows sends no WM_ACTIVATEAPP, while losing focus to nothing does.
    if (previous && Find(previous)) SendFocusMessages(previous, false, next, next != nullptr);
    if (next && Find(next)) SendFocusMessages(next, true, previous, previous != nullptr);
}

void Activate(HWND handle) {
    // Activation and its messages happen even for a hidden window; SDL is asked to raise only a
    // visible one.
    ChangeActive(handle);
    Window* window = Find(handle);
    if (window && window->visible && window->sdl) SDL_RaiseWindow(window->sdl);
}

void EndRestyle(HWND handle) {
    Window* window = Find(handle);
    if (!window || !window->restyling) return;
    window->restyling = false;
    const int held = window->heldFocus;
    window->heldFocus = -1;
    // The held report is replayed only when it differs from the current state: a held gain
    // activates, and a held loss deactivates only a window that is still active.
    if (held == 1 && S().active != handle) ChangeActive(handle);
    if (held == 0 && S().active == handle) ChangeActive(nullptr);
}

void Show(HWND handle, bool activate) {
    Window* window = Find(handle);
    if (!window) return;
    // An already visible window skips straight to the geometry report.
    if (!window->visible) {
        window->visible = true;
        ApplyToSdl(*window);
        BeginPlacing(*window);
        // A restyle in progress gets a fresh settle time counted from the show.
        if (window->restyling) window->settleAt = GetTickCount() + kRestyleSettleMs;
        if (window->sdl && !Platform::Internal::IsXWindowGone(window->sdl)) {
            // The hint is set only around this one call and reset after, so later shows activate
            // as usual.
            if (!activate) SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "1");
            SDL_ShowWindow(window->sdl);
            if (!activate) SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "0");
            if (window->fullscreen) Platform::Internal::CoverDisplayWhenUnmanaged(window->sdl);
        }
    }
    ReportGeometry(handle);
}

void Hide(HWND handle) {
    Window* window = Find(handle);
    if (!window || !window->visible) return;
    // Hiding starts a restyle, so the focus loss SDL reports for the hide is held instead of
    // deactivating the window.
    BeginRestyle(*window);
    window->visible = false;
    if (window->sdl && !Platform::Internal::IsXWindowGone(window->sdl)) SDL_HideWindow(window->sdl);
}

void Minimize(HWND handle) {
    Window* window = Find(handle);
    // The stored rectangle and told are left as they are; Restore reports any move made meanwhile.
    if (!window || window->minimized) return;
    window->minimized = true;
    if (window->sdl) SDL_MinimizeWindow(window->sdl);
    SendToWindow(handle, WM_SIZE, SIZE_MINIMIZED, 0);
}

void Maximize(HWND handle) {
    Window* window = Find(handle);
    if (!window || window->maximized) return;
    window->maximized = true;
    window->minimized = false;
    if (window->sdl) SDL_MaximizeWindow(window->sdl);
    // Reports the stored rectangle's client area and records it in told, so ReportGeometry does
    // not send the same size again.
    const ClientArea client = ClientOf(*window);
    window->told = client;
    window->toldSize = true;
    SendToWindow(handle, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(client.width, client.height));
}

void Restore(HWND handle) {
    Window* window = Find(handle);
    if (!window || (!window->minimized && !window->maximized)) return;
    window->minimized = window->maximized = false;
    if (window->sdl) SDL_RestoreWindow(window->sdl);
    const ClientArea client = ClientOf(*window);
    // Only the size is stored in told, so the following ReportGeometry sends just a WM_MOVE when
    // the origin changed.
    window->told.width = client.width;
    window->told.height = client.height;
    window->toldSize = true;
    SendToWindow(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.width, client.height));
    ReportGeometry(handle);  // a move made while minimised
}

}  // namespace

// ---- Classes and windows -------------------------------------------------

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
    // Needs a matching cbSize, a procedure and a non-empty name; anything else is
    // ERROR_INVALID_PARAMETER.
    if (!windowClass || windowClass->cbSize != sizeof(WNDCLASSEXW) || !windowClass->lpfnWndProc ||
        !windowClass->lpszClassName || !*windowClass->lpszClassName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    State& s = S();
    const std::wstring key = ClassKey(windowClass->lpszClassName);
    // Duplicates are found on the case-folded key, so "Main" after "MAIN" fails.
    if (s.classes.count(key)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    WindowClass& entry = s.classes[key];
    entry.proc = windowClass->lpfnWndProc;
    entry.atom = s.nextAtom++;
    return entry.atom;
}

// Parent, menu, instance and creation parameter are ignored; only top-level windows exist, so
// WS_CHILD fails.
HWND CreateWindowExW(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                     int x, int y, int width, int height, HWND, HMENU, HINSTANCE, void*) {
    State& s = S();
    auto found = s.classes.find(ClassKey(className));
    if (found == s.classes.end()) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    if (style & WS_CHILD) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!Platform::Internal::StartVideo()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto window = std::make_unique<Window>();
    window->proc = found->second.proc;
    // WS_VISIBLE and WS_MINIMIZE live in the flags and WS_EX_TOPMOST in topmost; the stored styles
    // never hold them.
    window->style = style & ~(WS_VISIBLE | WS_MINIMIZE);
    window->exStyle = exStyle & ~WS_EX_TOPMOST;
    window->topmost = (exStyle & WS_EX_TOPMOST) != 0;
    // A negative width or height becomes 0.
    window->rect = {x, y, x + std::max(0, width), y + std::max(0, height)};

    // Always created hidden; WS_VISIBLE is honoured only after the handle is registered and the
    // first geometry report sent.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if ((window->style & WS_CAPTION) != WS_CAPTION) flags |= SDL_WINDOW_BORDERLESS;
    if (window->style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
    // The preparation runs before every creation and marks each window for OpenGL.
    if (s.openGlPrepare) {
        s.openGlPrepare();
        flags |= SDL_WINDOW_OPENGL;
    }
    const ClientArea client = ClientOf(*window);
    const std::string utf8Title = Platform::WideToUtf8(title ? title : L"");
    window->sdl =
        SDL_CreateWindow(utf8Title.c_str(), client.origin.x, client.origin.y,
                         std::max<LONG>(1, client.width), std::max<LONG>(1, client.height), flags);
    if (!window->sdl) {
        Platform::Internal::NoteWindowFailure(SDL_GetError());
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Platform::Internal::WatchXWindow(window->sdl);
    if (window->topmost) SDL_SetWindowAlwaysOnTop(window->sdl, SDL_TRUE);
    // applied matches the creation flags, so the first ApplyToSdl sends only what changed since.
    window->applied.bordered = !(flags & SDL_WINDOW_BORDERLESS);
    window->applied.resizable = (flags & SDL_WINDOW_RESIZABLE) != 0;
    window->applied.topmost = window->topmost;
    window->applied.client = client;
    window->applied.client.width = std::max<LONG>(1, client.width);
    window->applied.client.height = std::max<LONG>(1, client.height);
    window->applied.known = true;
    // Never the record's address: a destroyed window's handle must not name
    // the next window made.
    const HWND handle = reinterpret_cast<HWND>(Platform::NextHandleValue());
    s.windows.emplace(handle, std::move(window));
    {
        std::lock_guard<std::mutex> lock(gLiveMutex);
        gLive.insert(handle);
    }
    // The procedure hears WM_SIZE and WM_MOVE before CreateWindowExW returns.
    ReportGeometry(handle);
    if ((style & WS_VISIBLE) && Find(handle)) {
        Show(handle, true);
        Activate(handle);
    }
    // Null when the procedure destroyed the window during those messages.
    return Find(handle) ? handle : nullptr;
}

BOOL DestroyWindow(HWND handle) {
    if (!FindOrFail(handle)) return FALSE;
    // Sent while the window still exists, so its procedure can still query it.
    SendToWindow(handle, WM_DESTROY, 0, 0);
    State& s = S();
    auto found = s.windows.find(handle);
    if (found == s.windows.end()) return TRUE;  // destroyed while it heard of it
    // The active window is cleared without focus messages.
    if (s.active == handle) s.active = nullptr;
    Platform::Internal::ForgetWindowInput(handle);
    Platform::Internal::DiscardWindowMessages(handle);
    Platform::Internal::DiscardWindowTimers(handle);
    {
        std::lock_guard<std::mutex> lock(gLiveMutex);
        gLive.erase(handle);
    }
    // The record leaves the map before its SDL window goes, so nothing looking the handle up
    // meanwhile finds a half-destroyed window.
    std::unique_ptr<Window> window = std::move(found->second);
    s.windows.erase(found);
    if (window->sdl) {
        Platform::Internal::ForgetXWindow(window->sdl);
        if (!Platform::Internal::IsXDisplayLost()) SDL_DestroyWindow(window->sdl);
    }
    return TRUE;
}

BOOL IsWindow(HWND handle) {
    // Reads the locked live set, so any thread may ask.
    return Platform::Internal::IsLiveWindow(handle) ? TRUE : FALSE;
}

LRESULT DefWindowProcW(HWND, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
        case WM_TOUCH:
            // The touch-input handle carried in lParam is closed, so touch messages a procedure
            // passes on leave none open.
            CloseTouchInputHandle(reinterpret_cast<HTOUCHINPUT>(lParam));
            return 0;
        case WM_ERASEBKGND:
        case WM_QUERYOPEN:
            return TRUE;
        default:
            // WM_CLOSE included: the window stays until the program destroys it.
            return 0;
    }
}

// ---- Showing and placing -------------------------------------------------

BOOL ShowWindow(HWND handle, int command) {
    Window* window = FindOrFail(handle);
    if (!window) return FALSE;
    // Returns the earlier visibility, also for an unknown command.
    const BOOL wasVisible = window->visible ? TRUE : FALSE;
    switch (command) {
        case SW_HIDE:
            Hide(handle);
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
        case SW_SHOWDEFAULT:
            // Shown before restoring, so the restore's WM_SIZE comes with the window visible, and
            // activation comes last.
            Show(handle, true);
            Restore(handle);
            Activate(handle);
            break;
        case SW_SHOWNOACTIVATE:
            Show(handle, false);
            Restore(handle);
            break;
        case SW_SHOW:
            Show(handle, true);
            Activate(handle);
            break;
        case SW_SHOWNA:
            Show(handle, false);
            break;
        case SW_SHOWMAXIMIZED:
            Show(handle, true);
            Maximize(handle);
            Activate(handle);
            break;
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
            Show(handle, false);
            Minimize(handle);
            break;
        case SW_MINIMIZE:
            Show(handle, false);
            Minimize(handle);
            // Unlike the other minimise commands, SW_MINIMIZE also gives up activation.
            if (S().active == handle) ChangeActive(nullptr);
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            break;
    }
    return wasVisible;
}

BOOL UpdateWindow(HWND handle) {
    return FindOrFail(handle) ? TRUE : FALSE;
}

LONG SetWindowLongW(HWND handle, int index, LONG value) {
    Window* window = FindOrFail(handle);
    if (!window) return 0;
    // Read through GetWindowLongW, so the returned value includes WS_VISIBLE, WS_MINIMIZE or
    // WS_EX_TOPMOST as they stand.
    const LONG previous = GetWindowLongW(handle, index);
    const DWORD bits = static_cast<DWORD>(value);
    if (index == GWL_STYLE) {
        // Style changes are only recorded and start a restyle; SDL sees them when ApplyToSdl next
        // runs, as in SetWindowPos or when a hidden window is shown.
        const DWORD style = bits & ~(WS_VISIBLE | WS_MINIMIZE);
        if (style != window->style) {
            BeginRestyle(*window);
            window->style = style;
        }
    } else if (index == GWL_EXSTYLE) {
        const DWORD exStyle = bits & ~WS_EX_TOPMOST;  // only SetWindowPos changes it
        if (exStyle != window->exStyle) {
            BeginRestyle(*window);
            window->exStyle = exStyle;
        }
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return previous;
}

LONG GetWindowLongW(HWND handle, int index) {
    Window* window = FindOrFail(handle);
    if (!window) return 0;
    if (index == GWL_STYLE) {
        DWORD style = window->style;
        if (window->visible) style |= WS_VISIBLE;
        if (window->minimized) style |= WS_MINIMIZE;
        return static_cast<LONG>(style);
    }
    if (index == GWL_EXSTYLE)
        return static_cast<LONG>(window->exStyle | (window->topmost ? WS_EX_TOPMOST : 0));
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    Window* window = FindOrFail(handle);
    if (!window) return FALSE;
    // Any other insertAfter is ignored; windows keep no order among themselves.
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST) window->topmost = true;
        if (insertAfter == HWND_NOTOPMOST) window->topmost = false;
    }
    RECT rect = window->rect;
    if (!(flags & SWP_NOMOVE)) {
        // A move keeps the size: rect {10, 10, 110, 60} moved to x = 50 gets right 150.
        rect.right += x - rect.left;
        rect.bottom += y - rect.top;
        rect.left = x;
        rect.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        rect.right = rect.left + std::max(0, width);
        rect.bottom = rect.top + std::max(0, height);
    }
    // The new rectangle is taken from the old one first and stored only after hiding.
    if (flags & SWP_HIDEWINDOW) Hide(handle);
    window = Find(handle);
    if (!window) return TRUE;
    window->rect = rect;
    // Also pushes any style set earlier through SetWindowLongW.
    ApplyToSdl(*window);
    ReportGeometry(handle);
    if (flags & SWP_SHOWWINDOW) {
        // Shown after the new geometry is applied, so the window appears in its new place.
        Show(handle, !(flags & SWP_NOACTIVATE));
        if (!(flags & SWP_NOACTIVATE)) Activate(handle);
    }
    return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL) {
    // Keeps topmost and activation as they are; the repaint flag is ignored.
    return SetWindowPos(handle, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL GetWindowRect(HWND handle, RECT* rect) {
    Window* window = FindOrFail(handle);
    if (!window || !rect) return FALSE;
    *rect = window->rect;
    return TRUE;
}

BOOL GetClientRect(HWND handle, RECT* rect) {
    Window* window = FindOrFail(handle);
    if (!window || !rect) return FALSE;
    const ClientArea client = ClientOf(*window);
    *rect = {0, 0, client.width, client.height};
    return TRUE;
}

BOOL GetWindowPlacement(HWND handle, WINDOWPLACEMENT* placement) {
    Window* window = FindOrFail(handle);
    if (!window || !placement) return FALSE;
    // rcNormalPosition is relative to the work area: with the work area starting at (0, 32), a
    // window whose top is 100 reports 68.
    const RECT work = Platform::CurrentDesktop().workArea;
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = 0;
    placement->showCmd = window->minimized ? SW_SHOWMINIMIZED
                                           : (window->maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    placement->ptMinPosition = {-1, -1};
    placement->ptMaxPosition = {-1, -1};
    placement->rcNormalPosition = {window->rect.left - work.left, window->rect.top - work.top,
                                   window->rect.right - work.left, window->rect.bottom - work.top};
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(rect, style, menu, 0);
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD) {
    if (!rect) return FALSE;
    // The extended style is ignored. Example: client {0, 0, 640, 480} with caption and thick frame
    // and no menu becomes {-4, -27, 644, 484}.
    const Frame frame = FrameOf(style, menu != FALSE);
    rect->left -= frame.left;
    rect->top -= frame.top;
    rect->right += frame.right;
    rect->bottom += frame.bottom;
    return TRUE;
}

// ---- Activation ------------------------------------------------------------

HWND GetActiveWindow() {
    return S().active;
}

HWND SetActiveWindow(HWND handle) {
    // Read before the handle is checked, and returned unless the handle is unknown.
    const HWND previous = S().active;
    if (!FindOrFail(handle)) return nullptr;
    Activate(handle);
    return previous;
}

BOOL SetForegroundWindow(HWND handle) {
    if (!FindOrFail(handle)) return FALSE;
    Activate(handle);
    return TRUE;
}

HWND SetFocus(HWND handle) {
    const HWND previous = S().active;
    if (!handle) return previous;  // keyboard input then goes nowhere, as before
    if (!FindOrFail(handle)) return nullptr;
    Activate(handle);
    return previous;
}

// ---- Desktop -----------------------------------------------------------------

BOOL SystemParametersInfoW(UINT action, UINT, void* pvParam, UINT) {
    // Only the work area can be read; every other action fails.
    if (action != SPI_GETWORKAREA || !pvParam) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *static_cast<RECT*>(pvParam) = Platform::CurrentDesktop().workArea;
    return TRUE;
}

// There are no icons or images: each request returns null.
HICON LoadIconW(HINSTANCE, const wchar_t*) {
    return nullptr;
}

void* LoadImageA(HINSTANCE, const char*, UINT, int, int, UINT) {
    return nullptr;
}

namespace Platform {

SDL_Window* SdlWindowFromHandle(HWND handle) {
    Window* window = Find(handle);
    return window ? window->sdl : nullptr;
}

void SetOpenGlWindows(std::function<void()> prepareAttributes) {
    S().openGlPrepare = std::move(prepareAttributes);
}

// Returns false for an index it does not know, leaving value untouched; a null value still tells
// whether the index is known.
bool WindowingMetric(int index, int* value) {
    int result = 0;
    switch (index) {
        case SM_CXSCREEN:
            result = Internal::DesktopMode().width;
            break;
        case SM_CYSCREEN:
            result = Internal::DesktopMode().height;
            break;
        case SM_CYCAPTION:
            result = kCaption;
            break;
        case SM_CXBORDER:
        case SM_CYBORDER:
            result = 1;
            break;
        case SM_CXFIXEDFRAME:
        case SM_CYFIXEDFRAME:
            result = kFixedFrame;
            break;
        case SM_CXSIZEFRAME:
        case SM_CYSIZEFRAME:
            result = kSizeFrame;
            break;
        case SM_CYMENU:
            result = kMenuBar;
            break;
        case SM_CXCURSOR:
        case SM_CYCURSOR:
            result = kSystemCursorSize;
            break;
        case SM_MOUSEPRESENT:
            result = 1;
            break;
        case SM_DIGITIZER:
            result = DigitizerState();
            break;
        default:
            return false;
    }
    if (value) *value = result;
    return true;
}

Desktop CurrentDesktop() {
    Desktop desktop = Internal::DesktopMode();
    // With a test desktop its own work area is used unchanged.
    if (S().desktopOverridden) return desktop;
    // The work area starts as the whole desktop and narrows to display 0's usable bounds only when
    // video has started and SDL reports a non-empty area.
    desktop.workArea = {0, 0, desktop.width, desktop.height};
    SDL_Rect usable{};
    if (Internal::VideoStarted() && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 &&
        usable.h > 0)
        desktop.workArea = {usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
    return desktop;
}

void SetDesktopForTests(const Desktop* desktop) {
    State& s = S();
    s.desktopOverridden = desktop != nullptr;
    if (desktop) s.desktopOverride = *desktop;
}

namespace Internal {

Desktop DesktopMode() {
    State& s = S();
    if (s.desktopOverridden) return s.desktopOverride;
    Desktop desktop;
    // 1024 x 768 at 32 bits stands when video cannot start or display 0's mode is unusable.
    desktop.width = 1024;
    desktop.height = 768;
    desktop.bitsPerPixel = 32;
    SDL_DisplayMode mode{};
    if (StartVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        desktop.width = mode.w;
        desktop.height = mode.h;
        // Bytes per pixel times 8, so a format stored in 4 bytes reports 32.
        desktop.bitsPerPixel = SDL_BYTESPERPIXEL(mode.format) * 8;
    }
    desktop.workArea = {0, 0, desktop.width, desktop.height};
    return desktop;
}

bool IsLiveWindow(HWND handle) {
    std::lock_guard<std::mutex> lock(gLiveMutex);
    return handle && gLive.count(handle) != 0;
}

WNDPROC WindowProcOf(HWND handle) {
    Window* window = Find(handle);
    return window ? window->proc : nullptr;
}

std::vector<HWND> TopLevelWindows() {
    std::lock_guard<std::mutex> lock(gLiveMutex);
    // A copy taken under the lock, in the set's handle order, so callers may destroy windows while
    // walking it.
    return std::vector<HWND>(gLive.begin(), gLive.end());
}

LRESULT SendToWindow(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc = WindowProcOf(handle);
    // Unknown handles give 0; the procedure runs on the caller's thread with no lock of this file
    // held.
    return proc ? proc(handle, message, wParam, lParam) : 0;
}

HWND WindowFromSdl(SDL_Window* sdl) {
    if (!sdl) return nullptr;
    // A linear search over every window.
    for (const auto& entry : S().windows)
        if (entry.second->sdl == sdl) return entry.first;
    return nullptr;
}

HWND WindowFromSdlId(uint32_t id) {
    // An id of 0 gives null without asking SDL.
    return id ? WindowFromSdl(SDL_GetWindowFromID(id)) : nullptr;
}

bool ContextOf(HWND handle, WindowContext* context) {
    Window* window = Find(handle);
    if (!window) return false;
    const ClientArea client = ClientOf(*window);
    context->window = handle;
    context->clientOrigin = client.origin;
    context->clientWidth = client.width;
    context->clientHeight = client.height;
    return true;
}

bool IsShownOnScreen(HWND handle) {
    Window* window = Find(handle);
    return window && window->visible && !window->minimized;
}

void DeliverWindowState(SystemEventType type, HWND handle,
                        const std::vector<TranslatedMessage>& messages) {
    if (type == SystemEventType::DisplayChanged) {
        // Each message goes to every live window in turn, each checked again before sending, since
        // a procedure may destroy windows.
        for (const TranslatedMessage& message : messages)
            for (HWND target : TopLevelWindows())
                if (Find(target))
                    SendToWindow(target, message.msg.message, message.msg.wParam,
                                 message.msg.lParam);
        return;
    }
    Window* window = Find(handle);
    if (!window || messages.empty()) return;
    // Only the first translated message's lParam is used.
    const LPARAM lParam = messages.front().msg.lParam;
    switch (type) {
        case SystemEventType::WindowMoved: {
            // Hidden, full-screen and minimised windows keep the rectangle we
            // gave them.
            if (!window->visible || window->fullscreen || window->minimized) return;
            const ClientArea client = ClientOf(*window);
            // dx and dy measure SDL's reported client origin against the one the stored rectangle
            // gives.
            const int dx = GET_X_LPARAM(lParam) - client.origin.x;
            const int dy = GET_Y_LPARAM(lParam) - client.origin.y;
            if (dx == 0 && dy == 0) return;
            if (Placing(*window)) {
                // A window manager puts its frame where the client was asked
                // to be; asking again puts the client there, so a stored
                // position does not creep by the decoration on every start.
                SDL_SetWindowPosition(window->sdl, client.origin.x, client.origin.y);
                window->applied.client.origin = client.origin;
                return;
            }
            window->rect = {window->rect.left + dx, window->rect.top + dy, window->rect.right + dx,
                            window->rect.bottom + dy};
            window->applied.client.origin = ClientOf(*window).origin;  // where SDL has it
            ReportGeometry(handle);
            return;
        }
        case SystemEventType::WindowResized: {
            // Sizes are taken even for hidden windows, unlike moves.
            if (window->fullscreen || window->minimized) return;
            const ClientArea client = ClientOf(*window);
            const int width = LOWORD(static_cast<uintptr_t>(lParam));
            const int height = HIWORD(static_cast<uintptr_t>(lParam));
            if (width == client.width && height == client.height) return;
            // The window rectangle grows by the client's change so the frame stays: client 632 x
            // 449 reported as 800 x 600 adds 168 to right and 151 to bottom.
            window->rect.right += width - client.width;
            window->rect.bottom += height - client.height;
            window->applied.client.width = std::max(1, width);
            window->applied.client.height = std::max(1, height);
            ReportGeometry(handle);
            return;
        }
        case SystemEventType::WindowMinimized:
            if (window->minimized) return;
            window->minimized = true;
            // A minimised window keeps its rectangle and sends no WM_MOVE.
            SendToWindow(handle, WM_SIZE, SIZE_MINIMIZED, 0);
            return;
        case SystemEventType::WindowMaximized:
            if (window->maximized) return;
            window->maximized = true;
            window->minimized = false;
            SendToWindow(handle, WM_SIZE, SIZE_MAXIMIZED, lParam);
            return;
        case SystemEventType::WindowRestored:
            if (!window->minimized && !window->maximized) return;
            window->minimized = window->maximized = false;
            SendToWindow(handle, WM_SIZE, SIZE_RESTORED, lParam);
            ReportGeometry(handle);
            return;
        case SystemEventType::FocusGained:
        case SystemEventType::FocusLost: {
            const bool gained = type == SystemEventType::FocusGained;
            if (window->restyling) {
                // Only the latest report is kept, so gain then loss during a restyle leaves a
                // loss.
                window->heldFocus = gained ? 1 : 0;
                // Focus back on the shown window: the restyle is over.
                if (gained && window->visible) EndRestyle(handle);
                return;
            }
            if (gained) {
                ChangeActive(handle);
            } else if (S().active == handle) {
                ChangeActive(nullptr);
            }
            return;
        }
        default:
            return;
    }
}

void SettleRestyles() {
    // Windows are collected first and ended after, since EndRestyle may send focus messages whose
    // procedures create or destroy windows while the map is being walked.
    const DWORD now = GetTickCount();
    std::vector<HWND> settled;
    for (const auto& entry : S().windows) {
        const Window& window = *entry.second;
        // A hidden window keeps restyling until shown; the signed difference handles the tick
        // counter's wrap.
        if (window.restyling && window.visible && static_cast<int32_t>(now - window.settleAt) >= 0)
            settled.push_back(entry.first);
    }
    for (HWND handle : settled) EndRestyle(handle);
}

}  // namespace Internal
}  // namespace Platform
