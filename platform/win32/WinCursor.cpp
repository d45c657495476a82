/*
 * Implements the Windows cursor calls over SDL2 cursors. Ten shared system cursor records sit in a
 * fixed array, and their addresses serve as their handles; made cursors live in a handle table and
 * keep their pixel image. Each record's SDL cursor is created lazily, at most once, and only while
 * SDL's video is up. ApplyToSdl then pushes the current handle and the ShowCursor counter to SDL.
 * gMutex guards the current cursor, the counter and both cursor stores.
 */
#include "platform/win32/WinCursor.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/win32/HandleTable.h"

namespace Platform {
// A shared system cursor (SDL made on first use) or a cursor made from pixels.
struct WinCursorObject {
    CursorImage image;  // made cursors only
    SDL_Cursor* sdl = nullptr;
    bool sdlTried = false;  // a driver without cursors is asked only once
};
}  // namespace Platform

namespace {
using Platform::WinCursorObject;

struct SystemEntry {
    uintptr_t id;
    SDL_SystemCursor sdl;
};
// Entry i of this table matches record i of gSystem; SdlCursorOf and LoadCursor rely on that
// pairing.
const SystemEntry kSystemCursors[] = {
    {32512, SDL_SYSTEM_CURSOR_ARROW},    {32513, SDL_SYSTEM_CURSOR_IBEAM},
    {32514, SDL_SYSTEM_CURSOR_WAIT},     {32642, SDL_SYSTEM_CURSOR_SIZENWSE},
    {32643, SDL_SYSTEM_CURSOR_SIZENESW}, {32644, SDL_SYSTEM_CURSOR_SIZEWE},
    {32645, SDL_SYSTEM_CURSOR_SIZENS},   {32646, SDL_SYSTEM_CURSOR_SIZEALL},
    {32648, SDL_SYSTEM_CURSOR_NO},       {32649, SDL_SYSTEM_CURSOR_HAND},
};
constexpr size_t kSystemCount = sizeof(kSystemCursors) / sizeof(kSystemCursors[0]);
constexpr uintptr_t kHelpId = 32651;
// Alpha 255 with black colour; ORing in an RGB value gives that colour fully opaque.
constexpr uint32_t kOpaque = 0xFF000000u;

std::mutex gMutex;
WinCursorObject gSystem[kSystemCount];
Platform::HandleTable<HCURSOR, WinCursorObject> gMade;
HCURSOR gCurrent = &gSystem[0];  // the arrow, as a window's class cursor
int gDisplayCount = 0;           // 0: a mouse is installed

HCURSOR Arrow() {
    return &gSystem[0];
}

// The check compares addresses against the array, so a made handle or any other pointer is never
// taken for a system cursor.
bool IsSystem(HCURSOR cursor) {
    return std::any_of(std::begin(gSystem), std::end(gSystem),
                       [cursor](const WinCursorObject& system) { return &system == cursor; });
}

// The record of a system or made cursor; null for anything else.
WinCursorObject* Resolve(HCURSOR cursor) {
    return IsSystem(cursor) ? cursor : gMade.Find(cursor);
}

SDL_Cursor* SdlCursorOf(WinCursorObject* cursor) {
    if (!cursor) return nullptr;
    // A record that was already tried returns its cached result, even null. Before video starts
    // nothing is tried, so the first call after the start creates the cursor.
    if (cursor->sdl || cursor->sdlTried || !SDL_WasInit(SDL_INIT_VIDEO)) return cursor->sdl;
    cursor->sdlTried = true;
    if (IsSystem(cursor)) {
        cursor->sdl = SDL_CreateSystemCursor(kSystemCursors[cursor - gSystem].sdl);
        return cursor->sdl;
    }
    Platform::CursorImage& image = cursor->image;
    // The surface only wraps the image's pixels, with a pitch of 4 bytes per pixel, and is freed
    // as soon as the cursor is made.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                           image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface) {
        cursor->sdl = SDL_CreateColorCursor(surface, image.hotX, image.hotY);
        SDL_FreeSurface(surface);
    }
    image.hasSdlCursor = cursor->sdl != nullptr;
    return cursor->sdl;
}

// SDL shows or hides one cursor; the counter and a removed cursor both hide it.
void ApplyToSdl() {
    // With no current cursor only the visibility changes; a cursor that SDL could not make falls
    // back to SDL's default cursor.
    if (gCurrent) {
        SDL_Cursor* sdl = SdlCursorOf(Resolve(gCurrent));
        if (!sdl) sdl = SDL_GetDefaultCursor();
        if (sdl) SDL_SetCursor(sdl);
    }
    // Example: two ShowCursor(FALSE) calls and one ShowCursor(TRUE) leave the counter at -1, so
    // the cursor stays hidden until one more show.
    SDL_ShowCursor(gDisplayCount >= 0 && gCurrent ? SDL_ENABLE : SDL_DISABLE);
}

HCURSOR AddMadeCursor(Platform::CursorImage image) {
    auto cursor = std::make_unique<WinCursorObject>();
    // The hot spot is clamped into the image, so hotX 40 on a 32-wide image becomes 31. Callers
    // have already checked that width and height are at least 1, which clamp needs.
    image.hotX = std::clamp(image.hotX, 0, image.width - 1);
    image.hotY = std::clamp(image.hotY, 0, image.height - 1);
    cursor->image = std::move(image);
    std::lock_guard<std::mutex> lock(gMutex);
    // The SDL cursor is tried under the lock before the handle is handed out; with no video yet it
    // is tried again on first use.
    SdlCursorOf(cursor.get());
    return gMade.Add(std::move(cursor));
}

bool FitsSystemCursor(int width, int height) {
    return width > 0 && height > 0 && width <= Platform::kSystemCursorSize &&
           height <= Platform::kSystemCursorSize;
}

bool Bit(const uint8_t* plane, int stride, int x, int y) {
    return (plane[y * stride + x / 8] & (0x80 >> (x % 8))) != 0;
}
}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, const char* name) {
    if (instance) return nullptr;
    uintptr_t id = reinterpret_cast<uintptr_t>(name);
    if (id == kHelpId) id = kSystemCursors[0].id;
    for (size_t i = 0; i < kSystemCount; ++i)
        if (kSystemCursors[i].id == id) return &gSystem[i];
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (cursor && !Resolve(cursor)) return nullptr;
    HCURSOR previous = gCurrent;
    gCurrent = cursor;
    // Runs even when the handle is unchanged, so SDL is brought back in line on every call.
    ApplyToSdl();
    return previous;
}

int ShowCursor(BOOL show) {
    std::lock_guard<std::mutex> lock(gMutex);
    gDisplayCount += show ? 1 : -1;
    ApplyToSdl();
    return gDisplayCount;
}

HCURSOR CreateCursor(HINSTANCE, int hotX, int hotY, int width, int height, const void* andPlane,
                     const void* xorPlane) {
    if (!andPlane || !xorPlane || !FitsSystemCursor(width, height)) return nullptr;
    const auto* andBits = static_cast<const uint8_t*>(andPlane);
    const auto* xorBits = static_cast<const uint8_t*>(xorPlane);
    // Example: width 20 needs 20 bits, which round up to 32, so each row is 4 bytes; width 16
    // gives 2 bytes.
    const int stride = (width + 15) / 16 * 2;  // rows are whole 16-bit words
    Platform::CursorImage image;
    image.width = width;
    image.height = height;
    image.hotX = hotX;
    image.hotY = hotY;
    image.pixels.assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool keepScreen = Bit(andBits, stride, x, y);
            const bool white = Bit(xorBits, stride, x, y);
            uint32_t& pixel = image.pixels[static_cast<size_t>(y) * width + x];
            // Pixels that keep the screen and are not inverted stay 0, which is fully transparent.
            if (!keepScreen)
                pixel = white ? 0xFFFFFFFFu : kOpaque;
            else if (white)
                pixel = kOpaque;  // inverted screen: no such cursor pixel in SDL
        }
    }
    return AddMadeCursor(std::move(image));
}

BOOL DestroyCursor(HCURSOR cursor) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!cursor) return FALSE;
    if (IsSystem(cursor)) return TRUE;  // shared system cursor
    std::unique_ptr<WinCursorObject> made = gMade.Remove(cursor);
    if (!made) return FALSE;
    // The record is already out of the table. If it was current, SDL is switched to the arrow
    // before its cursor is freed, so SDL never holds a freed current cursor.
    if (gCurrent == cursor) {
        gCurrent = Arrow();
        ApplyToSdl();
    }
    if (made->sdl) SDL_FreeCursor(made->sdl);
    return TRUE;
}

BOOL DestroyIcon(HICON icon) {
    return DestroyCursor(icon);
}

namespace Platform {
HCURSOR CreateColorCursor(const DWORD* pixels, int width, int height, int hotX, int hotY) {
    if (!pixels || !FitsSystemCursor(width, height)) return nullptr;
    CursorImage image;
    // The canvas is always the full system cursor size, and a smaller image sits in its top-left
    // corner; the hot spot is later clamped to the canvas, not to the image.
    image.width = kSystemCursorSize;
    image.height = kSystemCursorSize;
    image.hotX = hotX;
    image.hotY = hotY;
    image.pixels.assign(static_cast<size_t>(kSystemCursorSize) * kSystemCursorSize, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t argb = pixels[static_cast<size_t>(y) * width + x];
            // Example: 0x80FF0000 has alpha 128, which is above 60, so it becomes 0xFFFF0000;
            // 0x3CFFFFFF has alpha 60 and stays transparent.
            if ((argb >> 24) > 60)
                image.pixels[static_cast<size_t>(y) * kSystemCursorSize + x] =
                    kOpaque | (argb & 0x00FFFFFFu);
        }
    }
    return AddMadeCursor(std::move(image));
}

bool GetCursorImage(HCURSOR cursor, CursorImage* image) {
    std::lock_guard<std::mutex> lock(gMutex);
    // The image is copied out under the lock, including hasSdlCursor as SdlCursorOf last set it.
    const WinCursorObject* made = gMade.Find(cursor);
    if (!made || !image) return false;
    *image = made->image;
    return true;
}
}  // namespace Platform
