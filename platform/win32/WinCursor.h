#pragma once
// The cursor calls of the Windows user interface, on SDL2's mouse cursors.
//
// System cursors from LoadCursor are shared for the life of the process; a
// made cursor's handle is a number never used again, so a destroyed
// cursor's handle names nothing rather than the next cursor made. The
// display counter of ShowCursor is kept here: SDL only knows shown or hidden,
// so the cursor is shown while the counter is 0 or more and a cursor is set.
// SDL frees its cursors when its video subsystem quits; handles are meant to
// be destroyed before that.
#include <cstdint>
#include <vector>

#include "platform/win32/WinTypes.h"

namespace Platform {
struct WinCursorObject;
}
using HICON = Platform::WinCursorObject*;
using HCURSOR = HICON;

// System cursor identifiers, as resource numbers in a name pointer.
inline const char* const IDC_ARROW = reinterpret_cast<const char*>(uintptr_t{32512});
inline const char* const IDC_IBEAM = reinterpret_cast<const char*>(uintptr_t{32513});
inline const char* const IDC_WAIT = reinterpret_cast<const char*>(uintptr_t{32514});
inline const char* const IDC_SIZENWSE = reinterpret_cast<const char*>(uintptr_t{32642});
inline const char* const IDC_SIZENESW = reinterpret_cast<const char*>(uintptr_t{32643});
inline const char* const IDC_SIZEWE = reinterpret_cast<const char*>(uintptr_t{32644});
inline const char* const IDC_SIZENS = reinterpret_cast<const char*>(uintptr_t{32645});
inline const char* const IDC_SIZEALL = reinterpret_cast<const char*>(uintptr_t{32646});
inline const char* const IDC_NO = reinterpret_cast<const char*>(uintptr_t{32648});
inline const char* const IDC_HAND = reinterpret_cast<const char*>(uintptr_t{32649});
inline const char* const IDC_HELP = reinterpret_cast<const char*>(uintptr_t{32651});

// The shared system cursor for an IDC_ identifier (instance null); null for
// anything else, as the program has no cursor resources. SDL has no help
// cursor, so IDC_HELP gives the arrow.
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
// Makes the cursor current and returns the previous one; null removes the
// cursor from the screen. An unknown handle changes nothing and returns null.
HCURSOR SetCursor(HCURSOR cursor);
// Adds one to the display counter (show) or takes one away, and returns the
// new count.
int ShowCursor(BOOL show);
// A monochrome cursor from Windows bit planes: rows of 1 bit per pixel, each
// row padded to 16 bits. AND 1 / XOR 0 is transparent, 0/0 black, 0/1 white;
// 1/1 (inverted screen) shows black, which SDL cannot invert. Null for a size
// beyond Platform::kSystemCursorSize or missing planes.
HCURSOR CreateCursor(HINSTANCE instance, int hotX, int hotY, int width, int height,
                     const void* andPlane, const void* xorPlane);
// Both destroy a cursor made here; shared system cursors stay and report
// success. Destroying the current cursor brings back the arrow.
BOOL DestroyCursor(HCURSOR cursor);
BOOL DestroyIcon(HICON icon);

namespace Platform {
// Width and height of a system cursor (SM_CXCURSOR, SM_CYCURSOR).
constexpr int kSystemCursorSize = 32;

// A colour cursor from an image, as the cursor manager builds it with a mask
// and a colour bitmap: `pixels` are 0xAARRGGBB words, rows top-down, laid on a
// transparent canvas of the system cursor size. A pixel whose alpha is above
// 60 is opaque in its colour; the rest are transparent. Null when the image is
// empty or larger than the system cursor. The hot spot is kept on the canvas.
HCURSOR CreateColorCursor(const DWORD* pixels, int width, int height, int hotX, int hotY);

// What a cursor made here shows, for tests: the canvas as 0xAARRGGBB words
// (alpha 0 or 255) and the hot spot. False for system cursors and unknown
// handles.
struct CursorImage {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<uint32_t> pixels;
    bool hasSdlCursor = false;  // false where the video driver has no cursors
};
bool GetCursorImage(HCURSOR cursor, CursorImage* image);
}  // namespace Platform
