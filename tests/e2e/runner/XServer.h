#pragma once
// A private X server (Xvfb) for an end-to-end test of the program on a real
// display, on a display number of its own (-displayfd), without a window
// manager; and the test's own Xlib view of it: windows by name, their
// geometry, their pixels, taking a window away as another client would, and
// a person's mouse on them (the XTest extension: real pointer events).
#include <sys/types.h>

#include <string>

#include "e2e/runner/ChildSession.h"

namespace E2e {

class XServer {
public:
    XServer() = default;
    // Ends the server (its own process id only).
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // False, with the reason in Error(), when no X server can be started
    // (Xvfb not installed, for one).
    bool Start(int width, int height);
    const std::string& Error() const { return mError; }
    // ":<number>", for DISPLAY.
    const std::string& Name() const { return mName; }

    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
        bool mapped = false;
    };
    // The first top-level window whose name contains `name`, waiting for it;
    // 0 on time-out.
    unsigned long WaitForWindow(const std::string& name, Milliseconds timeout);
    // False when the window does not exist (any more).
    bool GetGeometry(unsigned long window, Geometry& out);
    // "r,g,b" of a pixel of the screen.
    std::string PixelAt(int x, int y);
    // As a desktop tool or a logout does.
    void DestroyWindow(unsigned long window);
    // The pointer to a pixel of the window, and the left button pressed or
    // released there, as real device events; each has reached the server
    // when the call returns. False when the window is gone or the server
    // has no XTest.
    bool MovePointer(unsigned long window, int x, int y);
    bool PressButton(unsigned long window, int x, int y);
    bool ReleaseButton(unsigned long window, int x, int y);
    // The display goes away under its clients.
    void Stop();

private:
    void* Connection();
    // Moves the pointer to the window's pixel; then, unless `button` is 0,
    // presses (1) or releases (-1) the left button.
    bool FakePointer(unsigned long window, int x, int y, int button);

    pid_t mServer = -1;
    std::string mName;
    std::string mError;
    void* mDisplay = nullptr;
};

}  // namespace E2e
