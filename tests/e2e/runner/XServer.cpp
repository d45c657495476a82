/*
 * Starts a private Xvfb server, learns its display number through a pipe, and then answers a
 * test's questions about that display through a single Xlib connection that is opened lazily and
 * reused. Start spawns the server and opens the connection; every query after that goes through
 * Connection(), which returns null once the server is stopped. Windows are found by a recursive
 * name search from the root, pixels are read from the root window, and pointer input is injected
 * with XTest after translating window coordinates to screen coordinates. Stop closes the
 * connection before it terminates and reaps the server.
 */
#include "e2e/runner/XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace E2e {

namespace {

// The limit for each poll on the display pipe, not for the whole start.
constexpr Milliseconds kServerStart{20000};
constexpr Milliseconds kPollInterval{20};

// The test asks about windows that may just have gone: an error is an answer,
// not the end of the test process (Xlib's default).
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

// The header stores the connection as void*, so only this file needs Xlib's types.
Display* AsDisplay(void* display) {
    return static_cast<Display*>(display);
}

// Depth-first: a window is checked before its children, which XQueryTree lists bottom to top in
// stacking order; 0 when nothing matches or the window has gone.
unsigned long FindNamed(Display* display, Window window, const std::string& name) {
    // The name's bytes whatever its encoding (a message box names its window
    // in UTF-8): the names looked for are plain ASCII.
    XTextProperty title{};
    if (XGetWMName(display, window, &title) && title.value) {
        const std::string text(reinterpret_cast<const char*>(title.value), title.nitems);
        XFree(title.value);
        if (text.find(name) != std::string::npos) return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    unsigned long found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = FindNamed(display, children[i], name);
    if (children) XFree(children);
    return found;
}

}  // namespace

XServer::~XServer() {
    Stop();
}

bool XServer::Start(int width, int height) {
    int fds[2];
    if (::pipe(fds) != 0) {
        mError = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // For 1024 by 768 the screen is "1024x768x24"; the child inherits the pipe's write end and
    // Xvfb writes its display number to that descriptor.
    std::vector<std::string> arguments = {"Xvfb", "-displayfd", std::to_string(fds[1]),
                                          "-screen", "0", screen, "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned =
        posix_spawnp(&mServer, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        // Reset so Stop never sends a signal to a process id that was never started.
        mServer = -1;
        ::close(fds[0]);
        mError = std::string("Xvfb cannot be started: ") + std::strerror(spawned);
        return false;
    }
    // The server writes its display number once it listens.
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    // Reads in small chunks until a newline arrives; "99\n" gives the name ":99".
    while (number.find('\n') == std::string::npos &&
           ::poll(&wait, 1, static_cast<int>(kServerStart.count())) > 0) {
        char buffer[16];
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        number.append(buffer, static_cast<size_t>(got));
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        mError = "Xvfb did not report a display (is it installed? scripts/deps.sh installs it)";
        Stop();
        return false;
    }
    mName = ":" + number.substr(0, number.find('\n'));
    if (!Connection()) {
        mError = "cannot open display " + mName;
        Stop();
        return false;
    }
    return true;
}

void* XServer::Connection() {
    if (!mDisplay && mServer > 0) {
        // The handler is process-wide and is installed before the first connection is opened.
        XSetErrorHandler(IgnoreError);
        mDisplay = XOpenDisplay(mName.c_str());
    }
    return mDisplay;
}

unsigned long XServer::WaitForWindow(const std::string& name, Milliseconds timeout) {
    Display* display = AsDisplay(Connection());
    if (!display) return 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (const unsigned long found = FindNamed(display, DefaultRootWindow(display), name))
            return found;
        if (std::chrono::steady_clock::now() >= deadline) return 0;
        std::this_thread::sleep_for(kPollInterval);
    }
}

bool XServer::GetGeometry(unsigned long window, Geometry& out) {
    Display* display = AsDisplay(Connection());
    XWindowAttributes attributes{};
    if (!display || !XGetWindowAttributes(display, window, &attributes)) return false;
    Window child = 0;
    // Translating the window's origin to the root gives its top-left corner on the screen.
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &out.x, &out.y,
                               &child))
        return false;
    out.width = attributes.width;
    out.height = attributes.height;
    // IsViewable needs the window and all its ancestors mapped; merely mapped under an unmapped
    // parent counts as not mapped.
    out.mapped = attributes.map_state == IsViewable;
    return true;
}

std::string XServer::PixelAt(int x, int y) {
    Display* display = AsDisplay(Connection());
    if (!display) return std::string();
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return std::string();
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // A depth-24 pixel keeps red in bits 16 to 23, so 0xFF0000 becomes "255,0,0".
    return std::to_string((pixel >> 16) & 255) + "," + std::to_string((pixel >> 8) & 255) + "," +
           std::to_string(pixel & 255);
}

void XServer::DestroyWindow(unsigned long window) {
    Display* display = AsDisplay(Connection());
    if (!display) return;
    XDestroyWindow(display, window);
    // XSync waits until the server has handled the request, so the window is gone when this
    // returns.
    XSync(display, False);
}

bool XServer::MovePointer(unsigned long window, int x, int y) {
    return FakePointer(window, x, y, 0);
}

bool XServer::PressButton(unsigned long window, int x, int y) {
    return FakePointer(window, x, y, 1);
}

bool XServer::ReleaseButton(unsigned long window, int x, int y) {
    return FakePointer(window, x, y, -1);
}

bool XServer::FakePointer(unsigned long window, int x, int y, int button) {
    Display* display = AsDisplay(Connection());
    int event = 0, error = 0, major = 0, minor = 0;
    if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor)) return false;
    int screenX = 0, screenY = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &screenX,
                               &screenY, &child))
        return false;
    XTestFakeMotionEvent(display, DefaultScreen(display), screenX, screenY, CurrentTime);
    // `button > 0` selects press (true) or release (false) of the left button.
    if (button != 0) XTestFakeButtonEvent(display, Button1, button > 0, CurrentTime);
    XSync(display, False);
    return true;
}

void XServer::Stop() {
    // Closed first: Xlib ends a client whose server goes away.
    if (mDisplay) XCloseDisplay(AsDisplay(mDisplay));
    mDisplay = nullptr;
    if (mServer <= 0) return;
    ::kill(mServer, SIGTERM);
    int status = 0;
    // Retried on EINTR so the server is always reaped; mServer then becomes -1, so a later Stop or
    // the destructor returns early.
    while (::waitpid(mServer, &status, 0) < 0 && errno == EINTR) {
    }
    mServer = -1;
}

}  // namespace E2e
