#include "platform/win32/WinThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Thread body for the suspend test: it adds 1 to the atomic counter it is given each time it runs.
unsigned Mark(void* argument) {
    static_cast<std::atomic<int>*>(argument)->fetch_add(1);
    return 0;
}

TEST(WinThread, SuspendedThreadRunsOnlyAfterResume) {
    std::atomic<int> runs{0};
    unsigned id = 0;
    HANDLE thread =
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &Mark, &runs, CREATE_SUSPENDED, &id));
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    // A suspended thread has not run yet, so a short wait times out and the counter is still 0.
    EXPECT_EQ(WaitForSingleObject(thread, 30), WAIT_TIMEOUT);
    EXPECT_EQ(runs.load(), 0);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST));
    // ResumeThread returns the suspend count from before the call, which is 1 for a thread started
    // suspended.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(runs.load(), 1);
    EXPECT_EQ(ResumeThread(thread), 0u);  // already running: count stays 0
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(WinThread, ClosingARunningThreadLetsItFinish) {
    std::atomic<bool> release{false};
    std::atomic<bool> done{false};
    struct Args {
        std::atomic<bool>* release;
        std::atomic<bool>* done;
    } args{&release, &done};
    auto body = [](void* argument) -> unsigned {
        auto* a = static_cast<Args*>(argument);
        while (!a->release->load()) std::this_thread::yield();
        a->done->store(true);
        return 0;
    };
    HANDLE thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, body, &args, 0, nullptr));
    ASSERT_NE(thread, nullptr);
    // Closing the handle while the thread spins must not stop the thread; if the thread never
    // finished, the loop below would hang the test.
    EXPECT_TRUE(CloseHandle(thread));
    release = true;
    while (!done.load()) std::this_thread::yield();
}

TEST(WinThread, BadHandlesFail) {
    // A null start routine gives 0 and starts no thread. Each call given a null handle fails, and
    // ResumeThread returns (DWORD)-1.
    EXPECT_EQ(_beginthreadex(nullptr, 0, nullptr, nullptr, 0, nullptr), 0u);
    EXPECT_EQ(ResumeThread(nullptr), static_cast<DWORD>(-1));
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
    EXPECT_FALSE(CloseHandle(nullptr));
}

TEST(WinThread, VersionIsNtFamilyAndChecksStructureSize) {
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof(info);
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    // Only a major version above 5 is required here.
    EXPECT_GT(info.dwMajorVersion, 5u);

    OSVERSIONINFOA wrongSize = {};
    wrongSize.dwOSVersionInfoSize = 100;
    EXPECT_FALSE(GetVersionExA(&wrongSize));
    EXPECT_FALSE(GetVersionExA(nullptr));
}

TEST(WinThread, CriticalSectionIsRecursive) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);
    LeaveCriticalSection(&section);
    LeaveCriticalSection(&section);
    // Another thread can take the section only after the owner has left it as many times as it
    // entered; otherwise join would hang.
    std::thread other([&] {
        EnterCriticalSection(&section);
        LeaveCriticalSection(&section);
    });
    other.join();
    DeleteCriticalSection(&section);
}

}  // namespace
