#pragma once
// The message queue of the Windows user interface: posted messages, the pump
// (PeekMessageW, TranslateMessage, DispatchMessageW), timers and registered
// messages.
//
// One queue serves the process (the program has one window thread). Each
// PeekMessageW on the thread that runs the windows first turns the waiting SDL
// events into messages (WinEventTranslation.h): input is posted to the queue,
// while window-state changes (move, size, activation, display) are sent to the
// window procedure at once, as Windows sends them. WM_CHAR and WM_SYSCHAR come
// from the translation itself, right behind their key message, so
// TranslateMessage has nothing left to do.
#include <cstdint>

#include "platform/win32/WinTypes.h"

using LONG_PTR = intptr_t;
using ULONG_PTR = uintptr_t;
using UINT_PTR = uintptr_t;

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD time);

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYOPEN = 0x0013;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_DISPLAYCHANGE = 0x007E;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_TOUCH = 0x0240;
constexpr UINT WM_USER = 0x0400;

// WM_ACTIVATE states.
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;

// WM_SIZE kinds.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_SYSCOMMAND commands (wParam compared whole).
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_MONITORPOWER = 0xF170;

// Mouse-message wParam flags: buttons held and modifier keys.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// One wheel notch in WM_MOUSEWHEEL's high word.
constexpr int WHEEL_DELTA = 120;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// PostMessageW to every top-level window (see PostMessageW).
inline const HWND HWND_BROADCAST = reinterpret_cast<HWND>(uintptr_t{0xFFFF});

constexpr WORD LOWORD(uintptr_t value) {
    return static_cast<WORD>(value & 0xFFFF);
}
constexpr WORD HIWORD(uintptr_t value) {
    return static_cast<WORD>((value >> 16) & 0xFFFF);
}
// Zero-extended, as Windows widens the 32-bit pair into an LPARAM.
constexpr LPARAM MAKELPARAM(int low, int high) {
    return static_cast<LPARAM>(static_cast<DWORD>(static_cast<WORD>(low)) |
                               (static_cast<DWORD>(static_cast<WORD>(high)) << 16));
}
constexpr WPARAM MAKEWPARAM(int low, int high) {
    return static_cast<WPARAM>(static_cast<DWORD>(static_cast<WORD>(low)) |
                               (static_cast<DWORD>(static_cast<WORD>(high)) << 16));
}
// Signed client coordinates of a mouse message.
constexpr int GET_X_LPARAM(LPARAM lParam) {
    return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
}
constexpr int GET_Y_LPARAM(LPARAM lParam) {
    return static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)));
}

// Takes the oldest message for `window` (null: any window and thread messages)
// whose number lies in [first, last] (both 0: any). A due timer is handed out
// as WM_TIMER only when no other message matches, as Windows does.
BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT removeFlags);
// TRUE for key-down messages (their characters are already queued).
BOOL TranslateMessage(const MSG* message);
// Calls the window procedure of the message's window; 0 when there is none.
LRESULT DispatchMessageW(const MSG* message);
// Appends to the queue; safe from any thread. A null window posts a thread
// message. HWND_BROADCAST reaches every top-level window of this process and,
// for a registered message, the copy of the program that holds a named mutex
// this process found already existing (WinSingleInstance.h). FALSE with
// ERROR_INVALID_WINDOW_HANDLE for a window that does not exist.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A number in 0xC000..0xFFFF, the same for the same name (ignoring ASCII case)
// in this and in every other process, so two copies of the program agree on
// it. 0 for a null or empty name.
UINT RegisterWindowMessageW(const wchar_t* name);
// The extra information of the message last taken by PeekMessageW on this
// thread: 0xFF515780 (the pen-or-touch signature 0xFF515700 with the touch bit
// 0x80) for mouse messages synthesised from a touch, else 0.
LPARAM GetMessageExtraInfo();
// Starts or replaces timer `id` of `window`; it comes as WM_TIMER (wParam id,
// lParam 0) every `elapseMs` milliseconds of the millisecond clock
// (WinTime.h). Returns `id`. Window timers only: 0 for a null or unknown window
// or a timer procedure.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC timerProc);
BOOL KillTimer(HWND window, UINT_PTR id);
