#pragma once
// The pixel-format, rendering-context and buffer-swap calls of WGL and GDI that
// the OpenGL device makes, on SDL2's OpenGL context. OpenGL itself is the real
// libGL; only the Windows glue is ours.
//
// One pixel format is offered (number 1): RGBA with 8 bits per colour channel,
// 32 colour bits, 16 depth bits, double buffered. SDL chooses the frame-buffer
// configuration when it creates a window, so the window that will carry a
// context must be made with SDL_WINDOW_OPENGL after PrepareGlWindowAttributes.
#include <functional>

#include "platform/win32/WinTypes.h"

struct SDL_Window;

// A device context names a window: by default GetDC(hwnd) hands out the window
// handle itself; SetGlDcResolver maps any other scheme.
#ifndef ENGINE_HDC_DEFINED
#define ENGINE_HDC_DEFINED
using HDC = void*;
#endif

namespace Platform {
struct GlContext;
}
using HGLRC = Platform::GlContext*;
using PROC = void (*)();

struct PIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the descriptor is 40 bytes on Windows");

constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_MAIN_PLANE = 0;

// 1 for an RGBA OpenGL request on a known window, else 0.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request);
// Fills at most `bytes` bytes of *descriptor for format `format` and returns the
// number of formats (1); 0 for an unknown format or window. A null descriptor
// only asks for the count.
int DescribePixelFormat(HDC dc, int format, UINT bytes, PIXELFORMATDESCRIPTOR* descriptor);
// TRUE for format 1 on a window made for OpenGL.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);

// A compatibility-profile context for the window; it is not made current.
HGLRC wglCreateContext(HDC dc);
// TRUE (exactly 1) on success. A null context releases the calling thread's
// current context. A context current on another thread is refused.
BOOL wglMakeCurrent(HDC dc, HGLRC context);
// Releases the context first when it is current on the calling thread; refused
// while it is current on another thread.
BOOL wglDeleteContext(HGLRC context);
// The calling thread's current context, or null.
HGLRC wglGetCurrentContext();
// Null without a current context. "wglSwapIntervalEXT" and
// "wglGetSwapIntervalEXT" are answered here; every other name goes to the driver.
PROC wglGetProcAddress(const char* name);
// The WGL_EXT_swap_control pair; both need a current context. On a software
// rasteriser the interval is kept and swaps wait for it here (see SwapBuffers).
BOOL wglSwapIntervalEXT(int interval);
int wglGetSwapIntervalEXT();
// Presents the window's back buffer; FALSE for an unknown or non-OpenGL window.
// On a software rasteriser it then waits for the display's refresh by the
// context's swap interval, on the platform clock.
BOOL SwapBuffers(HDC dc);

namespace Platform {
// Sets SDL's frame-buffer attributes to the offered pixel format and the
// compatibility profile (the renderer uses fixed-function matrices and client
// arrays). Call before creating a window with SDL_WINDOW_OPENGL.
void PrepareGlWindowAttributes();
// The window stand-in tells which SDL window a handle names; an empty function
// means no window is known.
void SetGlWindowResolver(std::function<SDL_Window*(HWND)> resolver);
// Maps a device context to its window; an empty function means the device
// context is the window handle.
void SetGlDcResolver(std::function<HWND(HDC)> resolver);
}  // namespace Platform
