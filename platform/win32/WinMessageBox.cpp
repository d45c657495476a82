#include "platform/win32/WinMessageBox.h"

#include <SDL.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/Latin1Text.h"
#include "platform/win32/VideoStart.h"
#include "platform/win32/WinSessionEnd.h"

namespace {

// How often the end of the session looks again for a box still coming up.
constexpr int kCloseRetryMs = 50;

bool HasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

bool CanShowOnDesktop() {
    using Platform::Internal::IsWithoutScreen;
    if (Platform::Internal::NoDisplay()) return false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) return !IsWithoutScreen(SDL_GetCurrentVideoDriver());
    // Before the video starts SDL can still show a box, given a display.
    if (IsWithoutScreen(std::getenv("SDL_VIDEODRIVER"))) return false;
    return HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY");
}

Uint32 BoxFlags(UINT type) {
    switch (type & 0xF0) {
        case MB_ICONERROR:
            return SDL_MESSAGEBOX_ERROR;
        case MB_ICONWARNING:
            return SDL_MESSAGEBOX_WARNING;
        default:
            return SDL_MESSAGEBOX_INFORMATION;
    }
}

// The processes a thread has started. Without the kernel's list of a
// thread's children: those of the whole process.
std::vector<pid_t> ChildrenOf(pid_t thread) {
    std::vector<pid_t> children;
    std::ifstream list("/proc/self/task/" + std::to_string(thread) + "/children");
    if (list) {
        for (long pid = 0; list >> pid;) children.push_back(static_cast<pid_t>(pid));
        return children;
    }
    DIR* folder = ::opendir("/proc");
    if (!folder) return children;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat("/proc/" + name + "/stat");
        std::string line;
        std::getline(stat, line);
        // "pid (command) state ppid ...": the command may hold blanks.
        const size_t close = line.rfind(')');
        long parent = 0;
        char state = 0;
        if (close != std::string::npos &&
            std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &parent) == 2 &&
            parent == ::getpid())
            children.push_back(static_cast<pid_t>(std::stol(name)));
    }
    ::closedir(folder);
    return children;
}

// SDL shows a box on X in a process of its own (a helper program, or a fork
// of this one) and waits for it. When the session ends meanwhile, the
// processes the calling thread started since the box was asked for are
// ended, which closes the box: SDL then reports a failure and the text goes
// to stderr.
class CloseOnSessionEnd {
public:
    CloseOnSessionEnd() : mThread(::gettid()), mEarlier(ChildrenOf(mThread)) {
        if (::pipe(mDone) != 0) return;
        mWatcher = std::thread([this] { Watch(); });
    }
    ~CloseOnSessionEnd() {
        if (!mWatcher.joinable()) return;
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(mDone[1], &byte, 1);
        mWatcher.join();
        ::close(mDone[0]);
        ::close(mDone[1]);
    }
    CloseOnSessionEnd(const CloseOnSessionEnd&) = delete;
    CloseOnSessionEnd& operator=(const CloseOnSessionEnd&) = delete;

private:
    void Watch() {
        pollfd waits[2] = {{mDone[0], POLLIN, 0}, {Platform::SessionEndDescriptor(), POLLIN, 0}};
        for (;;) {
            const bool ending = Platform::SessionEndRequested();
            // Once ending, looks again for a box started after the last look
            // (SDL tries a second way when the first fails).
            const int ready = ::poll(waits, ending || waits[1].fd < 0 ? 1 : 2,
                                     ending ? kCloseRetryMs : -1);
            if (ready > 0 && (waits[0].revents & POLLIN)) return;
            if (!Platform::SessionEndRequested()) continue;
            for (pid_t child : ChildrenOf(mThread))
                if (std::find(mEarlier.begin(), mEarlier.end(), child) == mEarlier.end())
                    ::kill(child, SIGKILL);
        }
    }

    pid_t mThread;
    std::vector<pid_t> mEarlier;
    int mDone[2] = {-1, -1};
    std::thread mWatcher;
};

struct BoxText {
    std::string title;
    std::string body;
};

BoxText TextOf(const char* text, const char* caption) {
    return {Platform::Latin1ToUtf8(caption ? caption : "Error"),
            Platform::Latin1ToUtf8(text ? text : "")};
}

// Whether the box was shown on the desktop and answered.
bool ShowOnDesktop(const BoxText& box, UINT type) {
    if (!CanShowOnDesktop() || Platform::SessionEndRequested()) return false;
    CloseOnSessionEnd closer;
    // The owner window is not passed on: SDL parents a box only to its own
    // windows, and a box without a parent behaves the same.
    const int result =
        SDL_ShowSimpleMessageBox(BoxFlags(type), box.title.c_str(), box.body.c_str(), nullptr);
    return result == 0;
}

void PrintToStderr(const BoxText& box) {
    std::fprintf(stderr, "%s: %s\n", box.title.c_str(), box.body.c_str());
    std::fflush(stderr);
}

}  // namespace

int MessageBoxA(HWND, const char* text, const char* caption, UINT type) {
    const BoxText box = TextOf(text, caption);
    if (!ShowOnDesktop(box, type)) PrintToStderr(box);
    return IDOK;
}

namespace Platform {

void ShowFatalError(const char* text, const char* caption) {
    const BoxText box = TextOf(text, caption);
    // First: the box waits for a click, and a log must hold the line anyway.
    PrintToStderr(box);
    ShowOnDesktop(box, MB_ICONERROR);
}

}  // namespace Platform
