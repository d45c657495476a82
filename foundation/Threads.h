#pragma once
// Starting a worker thread at a mapped priority, returning once it runs.
#include <atomic>

#include "platform/win32/WinTypes.h"

namespace Engine {

using ThreadFunction = void (*)(void* argument);

// Shared by the creating thread and the new thread (through shared_ptr) until
// both are done with it; the new thread sets `started` before it calls the
// function, and the creator waits for that.
struct ThreadStartInfo {
    ThreadFunction function = nullptr;
    void* argument = nullptr;
    std::atomic<bool> started{false};
};

// The thread handle, or null when no thread was created. The caller closes
// the handle with CloseHandle.
HANDLE BeginThread(ThreadFunction function, void* argument, int priorityLevel);
// Whether a thread was started; its handle is closed at once.
bool StartThread(ThreadFunction function, void* argument, int priorityLevel);

// Level below -2 idle, -2 lowest, -1 below normal, 0 normal, 1 above normal,
// above 1 highest.
int MapThreadPriority(int level);
// False only on the Windows 9x family.
bool IsThreadPrioritySupported();

// The new thread's entry: `startInfo` is a heap-allocated
// std::shared_ptr<ThreadStartInfo> that this function takes over.
unsigned ThreadEntry(void* startInfo);

}  // namespace Engine
