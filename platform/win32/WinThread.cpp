/*
 * Maps the Windows thread, critical-section and interlocked calls onto the C++ standard library
 * and GCC atomic builtins. A thread HANDLE from _beginthreadex is a key into a process-wide table
 * guarded by gThreadsMutex; its record holds the std::thread and a ThreadState that the running
 * thread also holds through its own shared_ptr. The new thread first blocks on the state's
 * condition variable until its suspend count is 0, which ResumeThread lowers, then runs the start
 * routine and marks itself finished, which WaitForSingleObject waits for. CloseHandle takes the
 * record out of the table and then joins or detaches the thread.
 */
#include "platform/win32/WinThread.h"

#include "platform/win32/HandleTable.h"
#include "platform/win32/WinSingleInstance.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

// Nothing to set up or tear down: the recursive mutex inside the structure is built and destroyed
// with the structure itself.
void InitializeCriticalSection(CRITICAL_SECTION*) {}
void DeleteCriticalSection(CRITICAL_SECTION*) {}
void EnterCriticalSection(CRITICAL_SECTION* section) {
    section->mutex.lock();
}
void LeaveCriticalSection(CRITICAL_SECTION* section) {
    section->mutex.unlock();
}

LONG InterlockedExchange(volatile LONG* target, LONG value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

// The builtin's failure path writes the observed value into the local copy of comparand, so
// returning it gives the old value whether or not the swap happened.
LONG InterlockedCompareExchange(volatile LONG* target, LONG exchange, LONG comparand) {
    // On failure the builtin stores the current value in `comparand`, so it
    // holds the previous value either way.
    __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                                __ATOMIC_SEQ_CST);
    return comparand;
}

namespace {

// Shared by the handle and the running thread, so either may go first.
struct ThreadState {
    std::mutex mutex;
    std::condition_variable changed;
    // Starts at 1 under CREATE_SUSPENDED, so the thread parks before running its start routine
    // until ResumeThread brings it to 0.
    DWORD suspendCount = 0;  // guarded by mutex
    bool finished = false;   // guarded by mutex
};

// What a thread HANDLE names.
struct ThreadHandle {
    std::shared_ptr<ThreadState> state;
    std::thread thread;
};

// Ids start at 1 and only increase; they are handed to the caller, and nothing in this file looks
// a thread up by them.
std::atomic<unsigned> gNextThreadId{1};
std::mutex gThreadsMutex;
Platform::HandleTable<HANDLE, ThreadHandle> gThreads;  // guarded by gThreadsMutex

// The state of a thread handle; null for anything else.
std::shared_ptr<ThreadState> StateOf(HANDLE handle) {
    std::lock_guard<std::mutex> lock(gThreadsMutex);
    ThreadHandle* thread = gThreads.Find(handle);
    // Returning the shared_ptr keeps the state alive after the table lock is released, even if
    // CloseHandle removes the record meanwhile.
    return thread ? thread->state : nullptr;
}

}  // namespace

uintptr_t _beginthreadex(void*, unsigned, unsigned (*start)(void*), void* argument,
                         unsigned initFlags, unsigned* threadId) {
    // A null start routine fails the same way as a thread that cannot be created, with 0.
    if (!start) return 0;
    auto handle = std::make_unique<ThreadHandle>();
    handle->state = std::make_shared<ThreadState>();
    handle->state->suspendCount = (initFlags & CREATE_SUSPENDED) ? 1 : 0;
    try {
        // The lambda holds its own reference to the state, which lets CloseHandle detach a running
        // thread without the state being freed under it.
        handle->thread = std::thread([state = handle->state, start, argument] {
            {
                std::unique_lock<std::mutex> lock(state->mutex);
                // The predicate covers a ResumeThread that lands before this wait begins, and any
                // spurious wakeup.
                state->changed.wait(lock, [&] { return state->suspendCount == 0; });
            }
            start(argument);
            std::lock_guard<std::mutex> lock(state->mutex);
            state->finished = true;
            state->changed.notify_all();
        });
    } catch (const std::system_error&) {
        // std::thread reports a thread it cannot start with std::system_error; the caller sees 0.
        return 0;
    }
    // An id is taken only once the thread exists, so a failed call uses none.
    if (threadId) *threadId = gNextThreadId.fetch_add(1);
    std::lock_guard<std::mutex> lock(gThreadsMutex);
    return reinterpret_cast<uintptr_t>(gThreads.Add(std::move(handle)));
}

DWORD ResumeThread(HANDLE thread) {
    const std::shared_ptr<ThreadState> known = StateOf(thread);
    if (!known) return static_cast<DWORD>(-1);
    ThreadState& state = *known;
    std::lock_guard<std::mutex> lock(state.mutex);
    DWORD previous = state.suspendCount;
    // Only the step from 1 to 0 wakes the thread, and the count never goes below 0. Example: count
    // 2 returns 2 and leaves 1; the next call returns 1 and releases the thread; a further call
    // returns 0.
    if (state.suspendCount > 0 && --state.suspendCount == 0) state.changed.notify_all();
    return previous;
}

// Only checks that the handle names a thread; the priority is not stored.
BOOL SetThreadPriority(HANDLE thread, int) {
    return StateOf(thread) ? TRUE : FALSE;
}

DWORD WaitForSingleObject(HANDLE thread, DWORD milliseconds) {
    const std::shared_ptr<ThreadState> known = StateOf(thread);
    if (!known) return WAIT_FAILED;
    ThreadState& state = *known;
    std::unique_lock<std::mutex> lock(state.mutex);
    auto done = [&] { return state.finished; };
    // INFINITE takes its own branch and waits without a deadline; a timeout of 0 checks finished
    // once and returns at once.
    if (milliseconds == INFINITE) {
        state.changed.wait(lock, done);
        return WAIT_OBJECT_0;
    }
    bool finished = state.changed.wait_for(lock, std::chrono::milliseconds(milliseconds), done);
    return finished ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL CloseHandle(HANDLE thread) {
    if (!thread) return FALSE;
    // Handles are threads unless the single-instance mutex claims them.
    if (Platform::CloseNamedMutex(thread)) return TRUE;
    std::unique_ptr<ThreadHandle> handle;
    {
        std::lock_guard<std::mutex> lock(gThreadsMutex);
        handle = gThreads.Remove(thread);
    }
    if (!handle) return FALSE;
    // The flag is read under the state's mutex; once it is true the thread only has its final
    // unlock and exit left, so a join is short.
    bool finished;
    {
        std::lock_guard<std::mutex> lock(handle->state->mutex);
        finished = handle->state->finished;
    }
    // A finished thread is only unwinding: join it so nothing outlives the
    // handle. A running one keeps its state alive by its own reference.
    if (finished && handle->thread.get_id() != std::this_thread::get_id()) {
        // Joining is skipped when a thread closes its own handle, since a thread cannot join
        // itself.
        handle->thread.join();
    } else {
        handle->thread.detach();
    }
    return TRUE;
}

// Five DWORDs (20 bytes) plus the 128-byte service-pack string give 148.
static_assert(sizeof(OSVERSIONINFOA) == 148, "the Windows structure size");

BOOL GetVersionExA(OSVERSIONINFOA* info) {
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) return FALSE;
    // Clearing the whole record leaves szCSDVersion empty, meaning no service pack.
    std::memset(info, 0, sizeof(*info));
    info->dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    info->dwMajorVersion = 6;
    info->dwMinorVersion = 1;
    info->dwBuildNumber = 7601;
    info->dwPlatformId = VER_PLATFORM_WIN32_NT;
    return TRUE;
}
