#pragma once
// The Windows kernel and C-runtime calls for threads, critical sections and
// interlocked words that the framework makes, plus the system version query.
#include <cstdint>
#include <mutex>

#include "platform/win32/WinTypes.h"

// A critical section: recursive for the thread that holds it. The mutex lives
// in the structure, so Initialize/Delete only mark its lifetime.
struct CRITICAL_SECTION {
    std::recursive_mutex mutex;
};

void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);

// Both return the previous value. Note the Windows order of the compare form:
// target, new value, comparand.
LONG InterlockedExchange(volatile LONG* target, LONG value);
LONG InterlockedCompareExchange(volatile LONG* target, LONG exchange, LONG comparand);

// Thread creation as _beginthreadex offers it: the handle, or 0 on failure.
constexpr unsigned CREATE_SUSPENDED = 0x4;
uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned (*start)(void*),
                         void* argument, unsigned initFlags, unsigned* threadId);
// Lowers the suspend count; the thread runs when it reaches 0. Returns the
// previous count, or (DWORD)-1 for a bad handle.
DWORD ResumeThread(HANDLE thread);

constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
// Accepted and ignored: unprivileged Linux threads cannot raise their priority.
BOOL SetThreadPriority(HANDLE thread, int priority);

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 0x102;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
// Waits for a thread to finish.
DWORD WaitForSingleObject(HANDLE thread, DWORD milliseconds);
// Releases a thread handle; the thread itself runs on.
BOOL CloseHandle(HANDLE thread);

constexpr DWORD VER_PLATFORM_WIN32s = 0;
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
};

// Reports an NT-family system, version 6.1. Fails unless the size field holds
// sizeof(OSVERSIONINFOA).
BOOL GetVersionExA(OSVERSIONINFOA* info);
