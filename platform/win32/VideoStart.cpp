/*
 * Starts SDL's video subsystem at most once and records why it could not, so that window code can
 * refuse early with one line of advice. StartVideo sets SDL hints, initialises video, and rejects
 * an offscreen or dummy driver that SDL fell back to on its own rather than one that
 * SDL_VIDEODRIVER named. Either failure sets the sticky noDisplay flag, so later calls return
 * false without trying again. All of this lives in one Video record that is never destroyed; the
 * failure text has its own mutex, so WindowFailure can be read from any thread.
 */
#include "platform/win32/VideoStart.h"

#include <SDL.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/win32/WinWindow.h"
#include "platform/win32/XDisplayWatch.h"

namespace Platform {
namespace Internal {

namespace {

const char kSetDisplay[] =
    ". Set DISPLAY to a running X server, or SDL_VIDEODRIVER=offscreen to run with no window.";
const char kSetDriver[] =
    ". Set SDL_VIDEODRIVER to x11 with DISPLAY naming a running X server, or to offscreen to "
    "run with no window.";

// started and thread are plain fields because only StartVideo writes them; noDisplay is atomic
// because NoDisplay may be read from any thread.
struct Video {
    bool started = false;    // main thread
    std::thread::id thread;  // main thread
    std::atomic<bool> noDisplay{false};
    std::mutex failureMutex;
    std::string failure;  // guarded by failureMutex
};

// Never destroyed: windows may be asked about while the process exits.
Video& V() {
    static Video* video = new Video;
    return *video;
}

void SetFailure(std::string text) {
    std::lock_guard<std::mutex> lock(V().failureMutex);
    V().failure = std::move(text);
}

// Whether the comma-separated list names the driver, as SDL reads the list:
// names compared ignoring case.
bool Names(const char* list, const char* driver) {
    if (!list || !driver) return false;
    const size_t length = std::strlen(driver);
    // Each pass takes one comma-delimited segment. Example: list "X11,offscreen" and driver
    // "offscreen": the segment "X11" has size 3, not 9, so the scan moves past the comma and
    // "offscreen" matches regardless of case.
    for (const char* name = list;;) {
        const char* end = std::strchr(name, ',');
        const size_t size = end ? static_cast<size_t>(end - name) : std::strlen(name);
        if (size == length && SDL_strncasecmp(name, driver, length) == 0) return true;
        if (!end) return false;
        name = end + 1;
    }
}

bool IsSet(const char* value) {
    return value && *value;
}

}  // namespace

bool IsWithoutScreen(const char* driver) {
    return driver &&
           (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

bool IsFallbackWithoutScreen(const char* driver, const char* asked) {
    return IsWithoutScreen(driver) && !Names(asked, driver);
}

std::string NoDisplayText(const char* display, const char* asked, const std::string& error) {
    // A driver list that does not include x11 is blamed first, since DISPLAY only matters to x11;
    // otherwise the message points at DISPLAY, either unset or unreachable.
    if (IsSet(asked) && !Names(asked, "x11")) {
        std::string why = std::string("SDL_VIDEODRIVER=") + asked + " cannot start";
        if (!error.empty()) why += " (" + error + ")";
        return "No display: " + why + kSetDriver;
    }
    if (!IsSet(display)) return std::string("No display: DISPLAY is not set") + kSetDisplay;
    return std::string("No display: the X server at DISPLAY=") + display + " cannot be opened" +
           kSetDisplay;
}

bool StartVideo() {
    Video& v = V();
    // A repeat call returns true only while SDL still reports video as running; if video was quit
    // elsewhere, setup runs again.
    if (v.started && SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // A failed start is final: there is no retry, so every later window request fails fast with
    // the message already stored.
    if (v.noDisplay) return false;
    // SIGINT stays the process's own; SDL must not minimise a full-screen
    // window or post a quit on its own when focus or the last window goes.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The hint reads SDL_VIDEODRIVER unless a program set it.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* display = SDL_getenv("DISPLAY");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetFailure(NoDisplayText(display, asked, SDL_GetError()));
        v.noDisplay = true;
        return false;
    }
    // SDL may start on offscreen or dummy when no display opens. That counts as a failure unless
    // it was asked for, and the subsystem is quit again so nothing goes on to use it.
    if (IsFallbackWithoutScreen(SDL_GetCurrentVideoDriver(), asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SetFailure(NoDisplayText(display, asked, std::string()));
        v.noDisplay = true;
        return false;
    }
    v.started = true;
    v.thread = std::this_thread::get_id();
    // Reached only after a successful start with a driver that shows a screen, or one that was
    // explicitly asked for.
    WatchXDisplay();
    return true;
}

bool VideoStarted() {
    return V().started;
}

bool OnVideoThread() {
    const Video& v = V();
    return v.started && v.thread == std::this_thread::get_id();
}

bool NoDisplay() {
    return V().noDisplay;
}

void NoteWindowFailure(const char* error) {
    SetFailure(std::string("No window can be made on this display (") + (error ? error : "") +
               "). Set DISPLAY to another X server, or SDL_VIDEODRIVER to another video driver.");
}

}  // namespace Internal

std::string WindowFailure() {
    std::lock_guard<std::mutex> lock(Internal::V().failureMutex);
    return Internal::V().failure;
}

}  // namespace Platform
