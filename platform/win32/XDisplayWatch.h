#pragma once
// What the X display can do to the program's windows from outside, turned
// into the program's own quit (WinSessionEnd.h) instead of Xlib's: its
// default handlers end the process from inside the event pump, with the game
// and its sound thread still running. Does nothing under other video drivers.
//
// - A window of ours destroyed by another client (a logout, a desktop tool)
//   ends the session; X errors about it are expected meanwhile and dropped
//   (XErrorFilter.h), as are those about windows of ours we destroyed.
// - A lost connection to the display ends the session; the calls that follow
//   fail quietly until the program has quit.
// - Other X errors are reported on stderr once per kind and otherwise ignored.
// - Without a window manager that takes full screen, a full-screen window is
//   placed over its display by the program itself.
// Main thread.
#include <SDL.h>

namespace Platform {
namespace Internal {

// After SDL's video has started.
void WatchXDisplay();
// After a window was made.
void WatchXWindow(SDL_Window* window);
// Before the program destroys a window: one that is gone is made ready to be
// destroyed without waiting for the server.
void ForgetXWindow(SDL_Window* window);
// Whether the window's X window, or the whole display, is gone: SDL must not
// show or hide it then, as it would wait for ever for the server's answer.
bool IsXWindowGone(SDL_Window* window);
// Whether the connection to the display is lost: SDL must not destroy a
// window then (it waits for the dead server in its renderer's teardown); the
// window is left to the end of the process.
bool IsXDisplayLost();
// An SDL_SYSWMEVENT taken from the queue.
void NoteXEvent(const SDL_SysWMmsg* message);
// After SDL was told to show the window full screen on the desktop, and after
// it is shown: covers the window's display when no window manager will.
void CoverDisplayWhenUnmanaged(SDL_Window* window);

}  // namespace Internal
}  // namespace Platform
