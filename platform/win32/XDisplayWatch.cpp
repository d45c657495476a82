#include "platform/win32/XDisplayWatch.h"

#include <SDL_syswm.h>
#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "platform/win32/WinSessionEnd.h"
#include "platform/win32/XErrorFilter.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace Platform {
namespace Internal {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

struct Watch {
    // Xlib calls the error handler on the thread whose call failed.
    std::mutex mutex;
    // Our X windows, live and destroyed, and the kinds of error reported.
    XErrorFilter errors;  // guarded by mutex
    // Our windows' X windows now. SDL may replace one under the same window.
    std::map<SDL_Window*, unsigned long> current;  // main thread
    // Our windows whose X window was taken away.
    std::set<SDL_Window*> gone;  // main thread
    // Displays whose exit on a lost connection is already replaced.
    std::set<Display*> displays;  // main thread
};

// Never destroyed: a library may still call Xlib while the process exits.
Watch& W() {
    static Watch* watch = new Watch;
    return *watch;
}

std::atomic<bool> gDisplayLost{false};

bool IsX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

bool X11Info(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
           info.subsystem == SDL_SYSWM_X11;
}

template <class Change>
void ChangeErrors(Change change) {
    std::lock_guard<std::mutex> lock(W().mutex);
    change(W().errors);
}

int OnError(Display* display, XErrorEvent* error) {
    if (gDisplayLost) return 0;
    {
        std::lock_guard<std::mutex> lock(W().mutex);
        if (!W().errors.ShouldReport(error->error_code, error->request_code, error->resourceid))
            return 0;
    }
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error ignored: %s (request %d.%d, resource 0x%lx)\n", text,
                 error->request_code, error->minor_code, error->resourceid);
    return 0;
}

int OnConnectionLost(Display*) {
    if (!gDisplayLost.exchange(true)) std::fprintf(stderr, "The display was lost.\n");
    RequestSessionEnd();
    return 0;
}

// Returning keeps the process: Xlib's own ends it here.
void KeepRunning(Display*, void*) {}

// A forked copy (SDL shows a message box in one) has no quit path: Xlib's
// own handlers end it when its display goes.
void DefaultHandlersInChild() {
    XSetErrorHandler(nullptr);
    XSetIOErrorHandler(nullptr);
}

// Whether a window manager runs that shows windows full screen when asked
// (the hint SDL gives): its check window and the state it supports.
bool WindowManagerTakesFullScreen(Display* display) {
    const Window root = DefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (check == None || supported == None || fullScreen == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    bool managed = XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type,
                                      &format, &count, &remaining, &data) == Success &&
                   type == XA_WINDOW && format == 32 && count == 1;
    if (data) XFree(data);
    if (!managed) return false;
    data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format,
                           &count, &remaining, &data) == Success &&
        type == XA_ATOM && format == 32 && data) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == fullScreen;
    }
    if (data) XFree(data);
    return found;
}

}  // namespace

void WatchXDisplay() {
    if (!IsX11()) return;
    // After SDL's start: it installs a handler of its own that ends in
    // Xlib's default, which exits.
    XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnConnectionLost);
    static const bool forksReset = [] {
        return ::pthread_atfork(nullptr, nullptr, DefaultHandlersInChild) == 0;
    }();
    (void)forksReset;
    // Every X event also as SDL_SYSWMEVENT: SDL itself ignores a destroyed
    // window.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void WatchXWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Info(window, info)) return;
    if (W().displays.insert(info.info.x11.display).second)
        XSetIOErrorExitHandler(info.info.x11.display, KeepRunning, nullptr);
    W().current[window] = info.info.x11.window;
    ChangeErrors([&](XErrorFilter& errors) { errors.AddWindow(info.info.x11.window); });
}

void ForgetXWindow(SDL_Window* window) {
    const bool gone = IsXWindowGone(window);
    const auto current = W().current.find(window);
    if (current != W().current.end()) {
        // Destroyed next: what SDL still sends it is expected to fail.
        const unsigned long id = current->second;
        ChangeErrors([id](XErrorFilter& errors) { errors.RetireWindow(id); });
        W().current.erase(current);
    }
    W().gone.erase(window);
    SDL_SysWMinfo info;
    if (!gone || !X11Info(window, info)) return;
    // SDL hides a window it destroys and waits for the server to say it is
    // unmapped, which a dead display or a window already gone never says:
    // the answer is put in Xlib's queue, where SDL finds it at once.
    XEvent unmapped{};
    unmapped.xunmap.type = UnmapNotify;
    unmapped.xunmap.display = info.info.x11.display;
    unmapped.xunmap.event = info.info.x11.window;
    unmapped.xunmap.window = info.info.x11.window;
    XPutBackEvent(info.info.x11.display, &unmapped);
}

bool IsXWindowGone(SDL_Window* window) {
    return gDisplayLost || W().gone.count(window) != 0;
}

bool IsXDisplayLost() {
    return gDisplayLost;
}

void NoteXEvent(const SDL_SysWMmsg* message) {
    if (!message || message->subsystem != SDL_SYSWM_X11) return;
    const XEvent& event = message->msg.x11.event;
    if (event.type != DestroyNotify) return;
    for (auto& [window, id] : W().current) {
        if (id != event.xdestroywindow.window) continue;
        // SDL replaces a window's X window when it changes its kind (as for
        // a framebuffer drawn through a renderer); the window itself is still
        // there then, in its new X window placed as SDL alone sees it.
        SDL_SysWMinfo info;
        if (X11Info(window, info) && info.info.x11.window != id) {
            const unsigned long replaced = id;
            const unsigned long replacement = info.info.x11.window;
            id = replacement;
            ChangeErrors([replaced, replacement](XErrorFilter& errors) {
                errors.ReplaceWindow(replaced, replacement);
            });
            if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                SDL_WINDOW_FULLSCREEN_DESKTOP)
                CoverDisplayWhenUnmanaged(window);
            return;
        }
        // Taken away from outside: the program quits as if the session ended.
        const unsigned long taken = id;
        ChangeErrors([taken](XErrorFilter& errors) { errors.WindowTakenAway(taken); });
        W().gone.insert(window);
        W().current.erase(window);
        RequestSessionEnd();
        return;
    }
}

void CoverDisplayWhenUnmanaged(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (gDisplayLost || !X11Info(window, info)) return;
    Display* display = info.info.x11.display;
    if (WindowManagerTakesFullScreen(display)) return;
    const int index = SDL_GetWindowDisplayIndex(window);
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) != 0 || bounds.w <= 0 ||
        bounds.h <= 0)
        return;
    XMoveResizeWindow(display, info.info.x11.window, bounds.x, bounds.y,
                      static_cast<unsigned>(bounds.w), static_cast<unsigned>(bounds.h));
    XRaiseWindow(display, info.info.x11.window);
    XFlush(display);
}

#else

void WatchXDisplay() {}
void WatchXWindow(SDL_Window*) {}
void ForgetXWindow(SDL_Window*) {}
bool IsXWindowGone(SDL_Window*) {
    return false;
}
bool IsXDisplayLost() {
    return false;
}
void NoteXEvent(const SDL_SysWMmsg*) {}
void CoverDisplayWhenUnmanaged(SDL_Window*) {}

#endif

}  // namespace Internal
}  // namespace Platform
