/*
 * Keeps the mouse and touch state Windows would track for our windows: capture, the last pointer
 * position and window, touch-registered windows, and pending WM_TOUCH record sets. The window code
 * reports SDL pointer events through NotePointer, stores touch records with StoreTouchInputs
 * before sending WM_TOUCH, and calls ForgetWindowInput for a window that goes away; the public
 * calls answer from this state. SDL is called only on the video thread. Pointer, capture and
 * touch-window state is used without a lock, while the touch record map has its own mutex.
 */
#include "platform/win32/WinInput.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/win32/VideoStart.h"
#include "platform/win32/WinLastError.h"
#include "platform/win32/WinModules.h"
#include "platform/win32/WinWindow.h"
#include "platform/win32/WinWindowInternal.h"

namespace {

using Platform::Internal::ContextOf;

// Main thread.
HWND gCapture = nullptr;
HWND gPointerOver = nullptr;  // the window SDL last had the pointer in
POINT gCursor{0, 0};          // screen position
// A set, so registering twice keeps one entry and one UnregisterTouchWindow removes it.
std::set<HWND> gTouchWindows;
// -1 means no override; any value >= 0 is returned as is by DigitizerState.
int gDigitizerOverride = -1;

// WM_TOUCH records wait here for their window procedure; the oldest go when
// too many are left open.
constexpr size_t kOpenTouchLimit = 256;
std::mutex gTouchMutex;
// Handle numbers only grow, so the map's first entry is the oldest open set.
std::map<uintptr_t, std::vector<TOUCHINPUT>> gTouchInputs;  // guarded by gTouchMutex
// Starts at 1, and StoreTouchInputs skips 0, so no handle is null.
uintptr_t gNextTouchHandle = 1;                             // guarded by gTouchMutex

// The touch functions are looked up by name in "user32.dll", as the systems
// that introduced them require.
const bool gTouchModuleRegistered = [] {
    using Platform::ModuleEntry;
    // The lambda runs once, while this file's statics are initialised.
    Platform::RegisterModule("user32.dll",
                             {{"CloseTouchInputHandle", ModuleEntry(&CloseTouchInputHandle)},
                              {"GetTouchInputInfo", ModuleEntry(&GetTouchInputInfo)},
                              {"IsTouchWindow", ModuleEntry(&IsTouchWindow)},
                              {"RegisterTouchWindow", ModuleEntry(&RegisterTouchWindow)},
                              {"UnregisterTouchWindow", ModuleEntry(&UnregisterTouchWindow)}});
    return true;
}();

// The client area is half-open: origin x 10 with width 100 contains x 10 to 109 but not 110.
bool ClientContains(const Platform::WindowContext& context, POINT point) {
    return point.x >= context.clientOrigin.x && point.y >= context.clientOrigin.y &&
           point.x < context.clientOrigin.x + context.clientWidth &&
           point.y < context.clientOrigin.y + context.clientHeight;
}

}  // namespace

HWND SetCapture(HWND window) {
    const HWND previous = gCapture;
    // A window that is not live changes nothing, and the current capture is returned.
    if (!Platform::Internal::IsLiveWindow(window)) return previous;
    gCapture = window;
    // Drivers without a capture (offscreen) keep delivering inside the window.
    if (Platform::Internal::OnVideoThread()) SDL_CaptureMouse(SDL_TRUE);
    return previous;
}

BOOL ReleaseCapture() {
    // Cleared on any thread; SDL is told only on the video thread.
    gCapture = nullptr;
    if (Platform::Internal::OnVideoThread()) SDL_CaptureMouse(SDL_FALSE);
    return TRUE;
}

HWND GetCapture() {
    return gCapture;
}

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    *point = gCursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    // Stored first, so GetCursorPos reads it back at once even when the warp is skipped or
    // refused.
    gCursor = {x, y};
    if (!Platform::Internal::OnVideoThread()) return TRUE;
    // The first shown top-level window whose client area holds the point gets a warp relative to
    // its client origin: point (150,80) with origin (100,50) warps to (50,30).
    for (HWND window : Platform::Internal::TopLevelWindows()) {
        Platform::WindowContext context;
        if (!Platform::Internal::IsShownOnScreen(window) || !ContextOf(window, &context) ||
            !ClientContains(context, gCursor))
            continue;
        SDL_WarpMouseInWindow(Platform::SdlWindowFromHandle(window), x - context.clientOrigin.x,
                              y - context.clientOrigin.y);
        return TRUE;
    }
    SDL_WarpMouseGlobal(x, y);  // refused by drivers without a desktop pointer
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
    Platform::WindowContext context;
    if (!point || !ContextOf(window, &context)) return FALSE;
    // The client origin is in screen coordinates, so subtracting it gives client coordinates and
    // ClientToScreen adds it back.
    point->x -= context.clientOrigin.x;
    point->y -= context.clientOrigin.y;
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
    Platform::WindowContext context;
    if (!point || !ContextOf(window, &context)) return FALSE;
    point->x += context.clientOrigin.x;
    point->y += context.clientOrigin.y;
    return TRUE;
}

HWND WindowFromPoint(POINT point) {
    // Only the window SDL last reported the pointer in is tried, and its whole window rectangle
    // counts, not just the client area.
    if (!gPointerOver || !Platform::Internal::IsShownOnScreen(gPointerOver)) return nullptr;
    RECT rect;
    if (!GetWindowRect(gPointerOver, &rect)) return nullptr;
    const bool on = point.x >= rect.left && point.y >= rect.top && point.x < rect.right &&
                    point.y < rect.bottom;
    return on ? gPointerOver : nullptr;
}

BOOL GetTouchInputInfo(HTOUCHINPUT input, UINT count, TOUCHINPUT* records, int recordSize) {
    // recordSize must match exactly, so a caller built with another record layout is refused.
    if (!records || count == 0 || recordSize != static_cast<int>(sizeof(TOUCHINPUT))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(gTouchMutex);
    auto found = gTouchInputs.find(reinterpret_cast<uintptr_t>(input));
    if (found == gTouchInputs.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Copies the smaller of count and what was stored, so asking for 10 of 3 copies 3 and still
    // returns TRUE; the handle stays open.
    const size_t n = std::min<size_t>(count, found->second.size());
    std::copy_n(found->second.begin(), n, records);
    return TRUE;
}

BOOL CloseTouchInputHandle(HTOUCHINPUT input) {
    std::lock_guard<std::mutex> lock(gTouchMutex);
    // Closing the same handle twice fails the second time with ERROR_INVALID_HANDLE.
    if (gTouchInputs.erase(reinterpret_cast<uintptr_t>(input)) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

// The flags are ignored.
BOOL RegisterTouchWindow(HWND window, ULONG) {
    if (!Platform::Internal::IsLiveWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    gTouchWindows.insert(window);
    return TRUE;
}

BOOL UnregisterTouchWindow(HWND window) {
    return gTouchWindows.erase(window) ? TRUE : FALSE;
}

BOOL IsTouchWindow(HWND window, ULONG* flags) {
    // flags always reads 0, whether or not the window is registered.
    if (flags) *flags = 0;
    return gTouchWindows.count(window) ? TRUE : FALSE;
}

namespace Platform {

int DigitizerState() {
    if (gDigitizerOverride >= 0) return gDigitizerOverride;
    // Without SDL video no touch devices can be queried, so the answer is 0.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return 0;
    // Only a direct touch-screen device counts; indirect devices leave the answer at 0.
    for (int i = 0, n = SDL_GetNumTouchDevices(); i < n; ++i)
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT)
            return NID_READY | NID_INTEGRATED_TOUCH | NID_MULTI_INPUT;
    return 0;
}

void SetDigitizerStateForTests(int state) {
    gDigitizerOverride = state;
}

namespace Internal {

// Leaving a window clears gPointerOver only if it is still that window, so a late leave for the
// old window does not clear the new one.
void NotePointer(HWND over, bool inside, const POINT* screen) {
    if (screen) gCursor = *screen;
    if (inside)
        gPointerOver = over;
    else if (gPointerOver == over)
        gPointerOver = nullptr;
}

// Drops each reference to the window so later calls do not return its handle; capture goes through
// ReleaseCapture so SDL stops capturing too.
void ForgetWindowInput(HWND window) {
    if (gCapture == window) ReleaseCapture();
    if (gPointerOver == window) gPointerOver = nullptr;
    gTouchWindows.erase(window);
}

bool IsTouchRegistered(HWND window) {
    return gTouchWindows.count(window) != 0;
}

HTOUCHINPUT StoreTouchInputs(std::vector<TOUCHINPUT> records) {
    std::lock_guard<std::mutex> lock(gTouchMutex);
    while (gTouchInputs.size() >= kOpenTouchLimit) gTouchInputs.erase(gTouchInputs.begin());
    const uintptr_t handle = gNextTouchHandle++;
    // After the top value the counter wraps back to 1, never to 0.
    if (gNextTouchHandle == 0) gNextTouchHandle = 1;
    gTouchInputs[handle] = std::move(records);
    return reinterpret_cast<HTOUCHINPUT>(handle);
}

}  // namespace Internal
}  // namespace Platform
