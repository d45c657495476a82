#pragma once
// Top-level windows of the Windows user interface, each backed by an SDL
// window: class registration, creation, styles, placement, showing,
// activation, the default window procedure, and the desktop's size and work
// area.
//
// Each window keeps its Windows state here (style, window rectangle,
// visibility, minimised, active) and SDL follows it: a captioned style gets a
// decorated SDL window whose client area lies inside the frame that
// AdjustWindowRectEx reports; a window without a caption that covers the whole
// desktop becomes SDL's full-screen-desktop window. Changes are reported to the
// window procedure when they happen (WM_SIZE, WM_MOVE, activation), as
// Windows sends them; SDL's later reports of the same state add nothing. For
// a moment after a window is shown or restyled, SDL's position reports are
// the window manager placing its frame, and the position asked for is
// restored rather than taken as a move.
//
// SDL reports activation changes later than Windows would. Hiding a window or
// changing its style starts a restyle: SDL's focus reports for that window are
// held back until it is shown again and has settled, and only a final state
// that differs from ours is then reported. So switching between windowed and
// full screen never looks like a focus loss.
//
// All calls belong to the thread that created the first window, except
// IsWindow and PostMessageW (WinMessages.h).
#include <functional>
#include <string>

#include "platform/win32/WinCursor.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinTypes.h"

struct SDL_Window;

using ATOM = WORD;
using HBRUSH = void*;
using HMENU = void*;

// Window styles.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CAPTION = 0x00C00000;  // WS_BORDER | WS_DLGFRAME
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
// WinShell.h names it too; both keep to this guard.
#ifndef ENGINE_SW_SHOWNORMAL_DEFINED
#define ENGINE_SW_SHOWNORMAL_DEFINED
constexpr int SW_SHOWNORMAL = 1;
#endif
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;

// SetWindowPos.
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(intptr_t{1});
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(intptr_t{-1});
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(intptr_t{-2});
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;

// GetSystemMetrics indices answered by Platform::WindowingMetric (SM_CXSCREEN
// and SM_CYSCREEN are in WinSystemInfo.h).
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXFIXEDFRAME = 7;
constexpr int SM_CYFIXEDFRAME = 8;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_CXSIZEFRAME = 32;
constexpr int SM_CYSIZEFRAME = 33;
constexpr int SM_DIGITIZER = 94;

constexpr UINT SPI_GETWORKAREA = 0x0030;

struct WNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const wchar_t* lpszMenuName;
    const wchar_t* lpszClassName;
    HICON hIconSm;
};

struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

// The class name is the key (ignoring ASCII case). 0 with
// ERROR_CLASS_ALREADY_EXISTS for a second registration, with
// ERROR_INVALID_PARAMETER without a name or procedure or with a wrong cbSize.
// Class and window extra bytes, the menu and the icons are not used.
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);

// A top-level window (WS_CHILD is refused). WM_SIZE and WM_MOVE are sent
// before it returns; WS_VISIBLE shows and activates it. Null when the class is
// unknown (ERROR_CANNOT_FIND_WND_CLASS) or SDL cannot make the window (its
// reason goes to stderr).
HWND CreateWindowExW(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* parameter);
// Sends WM_DESTROY, then drops the window's queued messages, timers, capture
// and activation.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);

// Never destroys the window on WM_CLOSE: closing is the program's decision.
// Closes WM_TOUCH handles; answers TRUE to WM_ERASEBKGND and WM_QUERYOPEN and
// 0 to everything else.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Returns the previous visibility. Hiding does not change the activation;
// SW_MINIMIZE takes it away; the showing commands other than
// SW_SHOWNOACTIVATE, SW_SHOWNA, SW_SHOWMINNOACTIVE and SW_SHOWMINIMIZED give
// it.
BOOL ShowWindow(HWND window, int command);
// Nothing is painted by the system: TRUE.
BOOL UpdateWindow(HWND window);
// GWL_STYLE and GWL_EXSTYLE; the previous value. WS_VISIBLE and WS_MINIMIZE
// in a new style are ignored (ShowWindow changes them).
LONG SetWindowLongW(HWND window, int index, LONG value);
LONG GetWindowLongW(HWND window, int index);
// HWND_TOPMOST and HWND_NOTOPMOST keep SDL's always-on-top state; other
// z-order requests change nothing. Does not activate.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL GetClientRect(HWND window, RECT* rect);
// showCmd is SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED or SW_SHOWNORMAL; the normal
// position is in workspace coordinates (relative to the work area's corner),
// as Windows reports it for top-level windows.
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);

// Grows the client rectangle by the frame of the style: a fixed frame of 3
// pixels (4 with WS_THICKFRAME, 1 for WS_BORDER alone), a 23-pixel caption
// and a 20-pixel menu bar.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

// The active window is the one the program activated or SDL gave the keyboard
// to; null while another program has it.
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
BOOL SetForegroundWindow(HWND window);
// Our windows are all top-level: focusing one activates it. Returns the
// previous focus.
HWND SetFocus(HWND window);

// SPI_GETWORKAREA only: the desktop without the panels (SDL's usable bounds).
BOOL SystemParametersInfoW(UINT action, UINT uiParam, void* pvParam, UINT winIni);

// No icon resources exist: always null. A window keeps the desktop's default
// icon.
HICON LoadIconW(HINSTANCE instance, const wchar_t* name);
constexpr UINT IMAGE_ICON = 1;
constexpr UINT LR_LOADFROMFILE = 0x0010;
// Icon files are not loaded: always null.
void* LoadImageA(HINSTANCE instance, const char* name, UINT type, int width, int height,
                 UINT flags);

namespace Platform {

// Why a window could not be made, when it was for want of a display or SDL
// could not make one: a line for the person who started the program, saying
// so and what to set. Empty when no window failed that way.
std::string WindowFailure();

// The SDL window behind a handle, or null.
SDL_Window* SdlWindowFromHandle(HWND window);

// Windows made after a call with a function get OpenGL capability: the
// function runs first (it sets SDL's frame-buffer attributes) and the window
// is made with SDL_WINDOW_OPENGL. An empty function goes back to plain windows.
void SetOpenGlWindows(std::function<void()> prepareAttributes);

// GetSystemMetrics values the windowing layer knows: the desktop size, frame
// sizes, the cursor size, the mouse (always present) and the digitiser. False
// for other indices.
bool WindowingMetric(int index, int* value);

// The desktop as the windows see it: size, colour depth and work area.
struct Desktop {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    RECT workArea{};
};
Desktop CurrentDesktop();
// Tests replace the desktop (a display change is reported on the next pump
// when it differs); null goes back to SDL's.
void SetDesktopForTests(const Desktop* desktop);

}  // namespace Platform
