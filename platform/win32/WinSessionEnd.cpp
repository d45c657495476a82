#include "platform/win32/WinSessionEnd.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace Platform {

namespace {

// Written by the signal handler and any thread; lock-free, so the handler may
// touch them.
std::atomic<bool> gRequested{false};
std::atomic<bool> gNoticeTaken{false};
// The pipe that wakes blocking waits: its read end becomes readable with the
// first request. Set once, before the handler is installed.
std::atomic<int> gWakeRead{-1};
std::atomic<int> gWakeWrite{-1};

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handler reads these");

void OnTerminate(int) {
    const int saved = errno;
    RequestSessionEnd();
    errno = saved;
}

// A forked copy (SDL shows a message box in one) ends on SIGTERM as any
// process does: it has no quit path of its own.
void DefaultInChild() {
    ::signal(SIGTERM, SIG_DFL);
}

}  // namespace

void InstallTerminationHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            gWakeRead = fds[0];
            gWakeWrite = fds[1];
        }
        struct sigaction action {};
        action.sa_handler = OnTerminate;
        sigemptyset(&action.sa_mask);
        // Restarted calls keep the program's own waits as they are; the
        // waits that must end early poll the wake descriptor.
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &action, nullptr);
        ::pthread_atfork(nullptr, nullptr, DefaultInChild);
    });
}

void RequestSessionEnd() {
    if (gRequested.exchange(true)) return;
    const int wake = gWakeWrite.load();
    if (wake >= 0) {
        const char byte = 1;
        // Nothing to do when it fails: the flag holds the request.
        [[maybe_unused]] const ssize_t written = ::write(wake, &byte, 1);
    }
}

bool SessionEndRequested() {
    return gRequested.load();
}

int SessionEndDescriptor() {
    return gWakeRead.load();
}

namespace Internal {

bool TakeSessionEndNotice() {
    return gRequested.load() && !gNoticeTaken.exchange(true);
}

}  // namespace Internal
}  // namespace Platform
