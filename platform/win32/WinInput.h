#pragma once
// Keyboard codes, mouse capture, the cursor position and touch input, as the
// Windows user interface offers them, over the windows of WinWindow.h.
//
// The cursor position is the one SDL last reported over one of our windows
// (or that SetCursorPos set); the window under it is the window SDL has the
// pointer in, if the point lies on it. Windows of other programs are not seen.
#include <cstdint>

#include "platform/win32/WinTypes.h"

// Virtual-key codes.
constexpr BYTE VK_BACK = 0x08;
constexpr BYTE VK_TAB = 0x09;
constexpr BYTE VK_CLEAR = 0x0C;
constexpr BYTE VK_RETURN = 0x0D;
constexpr BYTE VK_SHIFT = 0x10;
constexpr BYTE VK_CONTROL = 0x11;
constexpr BYTE VK_MENU = 0x12;
constexpr BYTE VK_PAUSE = 0x13;
constexpr BYTE VK_CAPITAL = 0x14;
constexpr BYTE VK_ESCAPE = 0x1B;
constexpr BYTE VK_SPACE = 0x20;
constexpr BYTE VK_PRIOR = 0x21;
constexpr BYTE VK_NEXT = 0x22;
constexpr BYTE VK_END = 0x23;
constexpr BYTE VK_HOME = 0x24;
constexpr BYTE VK_LEFT = 0x25;
constexpr BYTE VK_UP = 0x26;
constexpr BYTE VK_RIGHT = 0x27;
constexpr BYTE VK_DOWN = 0x28;
constexpr BYTE VK_SNAPSHOT = 0x2C;
constexpr BYTE VK_INSERT = 0x2D;
constexpr BYTE VK_DELETE = 0x2E;
// '0'..'9' and 'A'..'Z' are their own codes.
constexpr BYTE VK_LWIN = 0x5B;
constexpr BYTE VK_RWIN = 0x5C;
constexpr BYTE VK_APPS = 0x5D;
constexpr BYTE VK_NUMPAD0 = 0x60;
constexpr BYTE VK_NUMPAD9 = 0x69;
constexpr BYTE VK_MULTIPLY = 0x6A;
constexpr BYTE VK_ADD = 0x6B;
constexpr BYTE VK_SUBTRACT = 0x6D;
constexpr BYTE VK_DECIMAL = 0x6E;
constexpr BYTE VK_DIVIDE = 0x6F;
constexpr BYTE VK_F1 = 0x70;
constexpr BYTE VK_F10 = 0x79;
constexpr BYTE VK_F12 = 0x7B;
constexpr BYTE VK_F24 = 0x87;
constexpr BYTE VK_NUMLOCK = 0x90;
constexpr BYTE VK_SCROLL = 0x91;
// The sided modifier codes; WM_KEYDOWN carries the generic ones above.
constexpr BYTE VK_LSHIFT = 0xA0;
constexpr BYTE VK_RSHIFT = 0xA1;
constexpr BYTE VK_LCONTROL = 0xA2;
constexpr BYTE VK_RCONTROL = 0xA3;
constexpr BYTE VK_LMENU = 0xA4;
constexpr BYTE VK_RMENU = 0xA5;
constexpr BYTE VK_OEM_1 = 0xBA;  // ;:
constexpr BYTE VK_OEM_PLUS = 0xBB;
constexpr BYTE VK_OEM_COMMA = 0xBC;
constexpr BYTE VK_OEM_MINUS = 0xBD;
constexpr BYTE VK_OEM_PERIOD = 0xBE;
constexpr BYTE VK_OEM_2 = 0xBF;  // /?
constexpr BYTE VK_OEM_3 = 0xC0;  // `~
constexpr BYTE VK_OEM_4 = 0xDB;  // [{
constexpr BYTE VK_OEM_5 = 0xDC;  // \|
constexpr BYTE VK_OEM_6 = 0xDD;  // ]}
constexpr BYTE VK_OEM_7 = 0xDE;  // '"

// The pen-or-touch test on GetMessageExtraInfo: (extra & MI_WP_SIGNATURE_MASK)
// == MI_WP_SIGNATURE; bit 0x80 then tells touch from pen.
constexpr uintptr_t MI_WP_SIGNATURE = 0xFF515700;
constexpr uintptr_t MI_WP_SIGNATURE_MASK = 0xFFFFFF00;
constexpr uintptr_t MI_WP_TOUCH_BIT = 0x80;

// GetSystemMetrics(SM_DIGITIZER) bits.
constexpr int NID_INTEGRATED_TOUCH = 0x01;
constexpr int NID_EXTERNAL_TOUCH = 0x02;
constexpr int NID_MULTI_INPUT = 0x40;
constexpr int NID_READY = 0x80;

// Mouse capture: the window that receives the mouse while a button is held,
// even outside it (SDL captures the pointer where the video driver can).
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

BOOL GetCursorPos(POINT* point);
// Moves the pointer (SDL warps it inside our window, or on the desktop where
// the driver allows); the position reads back at once.
BOOL SetCursorPos(int x, int y);
BOOL ScreenToClient(HWND window, POINT* point);
BOOL ClientToScreen(HWND window, POINT* point);
// Our window under the point: the window the pointer is in, when the point
// lies on it; null otherwise.
HWND WindowFromPoint(POINT point);

// Touch input. Our record has the Windows fields in the Windows order; with
// 64-bit handles it is 48 bytes (40 in a 32-bit program), so callers pass
// sizeof(TOUCHINPUT).
using HTOUCHINPUT = HANDLE;

struct TOUCHINPUT {
    LONG x;  // hundredths of a screen pixel
    LONG y;
    HANDLE hSource;
    DWORD dwID;
    DWORD dwFlags;
    DWORD dwMask;
    DWORD dwTime;
    uintptr_t dwExtraInfo;
    DWORD cxContact;
    DWORD cyContact;
};

constexpr DWORD TOUCHEVENTF_MOVE = 0x0001;
constexpr DWORD TOUCHEVENTF_DOWN = 0x0002;
constexpr DWORD TOUCHEVENTF_UP = 0x0004;
constexpr DWORD TOUCHEVENTF_INRANGE = 0x0008;
constexpr DWORD TOUCHEVENTF_PRIMARY = 0x0010;

// WM_TOUCH: wParam's low word is the record count, lParam the handle. Reads
// up to `count` records; FALSE (ERROR_INVALID_HANDLE or
// ERROR_INVALID_PARAMETER) for an unknown or closed handle or a wrong size.
BOOL GetTouchInputInfo(HTOUCHINPUT input, UINT count, TOUCHINPUT* records, int recordSize);
// Frees the records; the default window procedure does it for WM_TOUCH.
BOOL CloseTouchInputHandle(HTOUCHINPUT input);
// Only registered windows receive WM_TOUCH.
BOOL RegisterTouchWindow(HWND window, ULONG flags);
BOOL UnregisterTouchWindow(HWND window);
BOOL IsTouchWindow(HWND window, ULONG* flags);

namespace Platform {
// The GetSystemMetrics(SM_DIGITIZER) answer: NID_READY, NID_INTEGRATED_TOUCH
// and NID_MULTI_INPUT when SDL knows a touch screen, else 0.
int DigitizerState();
// Tests pretend a touch screen (or none): a value >= 0 replaces the answer of
// DigitizerState; -1 asks SDL again.
void SetDigitizerStateForTests(int state);
}  // namespace Platform
