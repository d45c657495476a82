/*
 * Starts a worker thread through _beginthreadex, handing ThreadEntry a heap-held shared_ptr to a
 * ThreadStartInfo. BeginThread creates the thread suspended, sets its priority where supported,
 * resumes it and waits until ThreadEntry marks it started.
 */
#include "foundation/Threads.h"

#include <memory>

#include "foundation/OSFunctions.h"
#include "platform/win32/WinThread.h"

namespace Engine {

using StartInfoRef = std::shared_ptr<ThreadStartInfo>;

HANDLE BeginThread(ThreadFunction function, void* argument, int priorityLevel) {
    if (!function) return nullptr;
    auto info = std::make_shared<ThreadStartInfo>();
    info->function = function;
    info->argument = argument;

    // The new thread gets its own reference, so whichever side finishes
    // first never frees the record under the other.
    auto* threadRef = new StartInfoRef(info);
    unsigned threadId = 0;
    HANDLE thread = reinterpret_cast<HANDLE>(
        _beginthreadex(nullptr, 0, &ThreadEntry, threadRef, CREATE_SUSPENDED, &threadId));
    if (!thread) {
        // The thread never ran, so the reference meant for it is freed here.
        delete threadRef;
        return nullptr;
    }
    if (IsThreadPrioritySupported()) SetThreadPriority(thread, MapThreadPriority(priorityLevel));
    ResumeThread(thread);
    while (!info->started.load()) SleepMs(1);
    return thread;
}

bool StartThread(ThreadFunction function, void* argument, int priorityLevel) {
    HANDLE thread = BeginThread(function, argument, priorityLevel);
    if (!thread) return false;
    CloseHandle(thread);
    return true;
}

int MapThreadPriority(int level) {
    if (level < -2) return THREAD_PRIORITY_IDLE;
    switch (level) {
        case -2:
            return THREAD_PRIORITY_LOWEST;
        case -1:
            return THREAD_PRIORITY_BELOW_NORMAL;
        case 0:
            return THREAD_PRIORITY_NORMAL;
        case 1:
            return THREAD_PRIORITY_ABOVE_NORMAL;
        default:
            return THREAD_PRIORITY_HIGHEST;
    }
}

bool IsThreadPrioritySupported() {
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    // If the version query fails, priorities are taken as supported.
    if (!GetVersionExA(&info)) return true;
    return info.dwPlatformId != VER_PLATFORM_WIN32_WINDOWS;
}

unsigned ThreadEntry(void* startInfo) {
    // The unique_ptr frees the heap reference when ThreadEntry returns, after the function has
    // run.
    std::unique_ptr<StartInfoRef> ref(static_cast<StartInfoRef*>(startInfo));
    ThreadFunction function = (*ref)->function;
    void* argument = (*ref)->argument;
    (*ref)->started.store(true);
    function(argument);
    return 0;
}

}  // namespace Engine
