#pragma once
// The GDI calls the window code makes: device contexts, the screen's colour
// depth, painting, and bitmaps for the frame snapshot.
//
// GDI draws nothing on our windows: their pixels belong to the renderer (an SDL
// surface or an OpenGL context). A bitmap keeps its pixels, and stretching it
// onto a window succeeds without showing anything, so the frame snapshot that
// Windows shows while a full-screen window is minimised is not seen here.
//
// A window's device context is the window handle itself (what the WGL
// stand-in expects); the screen's and memory device contexts are objects of
// their own.
#include "platform/win32/WinTypes.h"

#ifndef ENGINE_HDC_DEFINED
#define ENGINE_HDC_DEFINED
using HDC = void*;
#endif
using HGDIOBJ = void*;
using HBITMAP = void*;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

constexpr int BITSPIXEL = 12;
constexpr int BLACK_BRUSH = 4;
constexpr DWORD SRCCOPY = 0x00CC0020;

// A window's device context, or the screen's for a null window. Null for a
// window that does not exist.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HWND WindowFromDC(HDC dc);
// BITSPIXEL only (the desktop's depth); 0 for anything else.
int GetDeviceCaps(HDC dc, int index);
// Nothing needs painting: the window's device context and its client area.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Bitmaps go into memory device contexts; returns what was selected before,
// null for an unknown object or a window's device context.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// One plane of 1 to 32 bits per pixel, rows padded to 16 bits as Windows lays
// them; `bits` may be null (zeroed). Null for an empty or oversized bitmap.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// Stock objects stay; a bitmap still selected into a device context is
// refused, as Windows refuses it.
BOOL DeleteObject(HGDIOBJ object);
// BLACK_BRUSH only.
HGDIOBJ GetStockObject(int index);
// TRUE for known device contexts; nothing is drawn.
BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD operation);
