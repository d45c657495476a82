#pragma once
// SDL's video for the windows: started once, on the first window or desktop
// question, on the thread that asks (the main thread).
//
// A program started without a display must say so, not run on unseen: when
// SDL can open no display and falls back to a driver without a screen
// (offscreen, dummy) that SDL_VIDEODRIVER did not name, the video is refused.
// Then, as when the video cannot start at all or SDL cannot make a window,
// WindowFailure (WinWindow.h) holds one line saying so and what to set.
// Asked for by name, the drivers without a screen run as any other.
// Not for code outside platform/win32.
#include <string>

namespace Platform {
namespace Internal {

// False when the video cannot start or was refused.
bool StartVideo();
bool VideoStarted();
// Whether SDL's video runs and this is its thread (the pump may read SDL).
bool OnVideoThread();
// Whether the video was tried and there is no display: nothing can be shown
// on a desktop. Any thread.
bool NoDisplay();
// SDL could not make a window on the running video; `error` is SDL's.
void NoteWindowFailure(const char* error);

// Whether `driver` (a name SDL knows, any case) shows nothing on a screen:
// offscreen or dummy.
bool IsWithoutScreen(const char* driver);
// Whether SDL picked `driver` by itself, as its fallback without a screen:
// an offscreen or dummy driver that `asked` (SDL_VIDEODRIVER, a
// comma-separated list, or null) does not name.
bool IsFallbackWithoutScreen(const char* driver, const char* asked);
// The line for a start without a display, from DISPLAY, SDL_VIDEODRIVER
// (both may be null) and SDL's error (may be empty).
std::string NoDisplayText(const char* display, const char* asked, const std::string& error);

}  // namespace Internal
}  // namespace Platform
