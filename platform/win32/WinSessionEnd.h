#pragma once
// The ways the desktop ends the program from outside: SIGTERM (a logout,
// `kill`), the main window destroyed by another client, the display lost.
// Each is remembered here and reaches every window as WM_ENDSESSION on the
// next pump of system events, so the program quits by its own path: it saves,
// stops its sound, releases its services and returns from main. A blocking
// wait (a message box) ends early once an end is asked for.

namespace Platform {

// Takes SIGTERM for the program (once; later calls do nothing).
void InstallTerminationHandler();

// Asks for the end. Async-signal-safe: the signal handler calls it.
void RequestSessionEnd();

bool SessionEndRequested();

// Readable once an end has been asked for: for poll() in blocking waits.
// -1 before InstallTerminationHandler.
int SessionEndDescriptor();

namespace Internal {

// True once, on the first call after an end was asked for: the caller then
// tells the windows.
bool TakeSessionEndNotice();

}  // namespace Internal
}  // namespace Platform
