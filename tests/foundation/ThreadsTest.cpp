/*
 * Checks the engine's thread helpers on Windows: the table that maps priority levels to Win32
 * thread priorities, BeginThread returning a handle once its thread has begun, StartThread running
 * a function without handing back a handle, and null functions starting nothing. Gate lets a test
 * hold a started thread inside its function, to show that BeginThread does not wait for the
 * function to finish.
 */
#include "foundation/Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/win32/WinThread.h"

namespace {

TEST(MapThreadPriority, LevelTable) {
    struct Case {
        int level;
        int priority;
    } cases[] = {
        {-100, THREAD_PRIORITY_IDLE},       {-7, -15},
        {-3, THREAD_PRIORITY_IDLE},         {-2, THREAD_PRIORITY_LOWEST},
        {-1, THREAD_PRIORITY_BELOW_NORMAL}, {0, THREAD_PRIORITY_NORMAL},
        {1, THREAD_PRIORITY_ABOVE_NORMAL},  {2, THREAD_PRIORITY_HIGHEST},
        {5, THREAD_PRIORITY_HIGHEST},       {1000, THREAD_PRIORITY_HIGHEST},
    };
    // Every level below -2 maps to idle (for -7 the table lists idle's value, -15), and every
    // level above 1 maps to highest.
    for (const Case& c : cases)
        EXPECT_EQ(Engine::MapThreadPriority(c.level), c.priority) << c.level;
}

TEST(Threads, PrioritySupportedOnNtFamily) {
    EXPECT_TRUE(Engine::IsThreadPrioritySupported());
}

void CountCall(void* argument) {
    static_cast<std::atomic<int>*>(argument)->fetch_add(1);
}

// The start record is shared by two threads, one of which may be gone before
// the other looks at it again; the sanitizers catch a freed read.
TEST(Threads, ThreadThatReturnsAtOnceIsSafe) {
    std::atomic<int> calls{0};
    for (int priority = -3; priority <= 2; ++priority) {
        for (int i = 0; i < 20; ++i) {
            // CountCall returns at once, so the thread may already be finished before BeginThread
            // returns.
            HANDLE thread = Engine::BeginThread(&CountCall, &calls, priority);
            ASSERT_NE(thread, nullptr);
            EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
            EXPECT_TRUE(CloseHandle(thread));
        }
    }
    // Six levels, -3 to 2, times twenty starts each.
    EXPECT_EQ(calls.load(), 6 * 20);
}

struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    std::atomic<bool> ran{false};
};

void WaitAtGate(void* argument) {
    Gate& gate = *static_cast<Gate*>(argument);
    gate.ran = true;
    std::unique_lock<std::mutex> lock(gate.mutex);
    // Waiting with a predicate tolerates spurious wakeups and a notify that arrives before the
    // wait begins.
    gate.opened.wait(lock, [&] { return gate.open; });
}

// BeginThread waits for the thread to begin, not for its function to end.
TEST(Threads, BeginThreadReturnsWhileFunctionStillRuns) {
    Gate gate;
    HANDLE thread = Engine::BeginThread(&WaitAtGate, &gate, 0);
    ASSERT_NE(thread, nullptr);
    // A zero timeout tests whether the thread has ended without blocking; it cannot have ended
    // while the gate is shut.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    {
        std::lock_guard<std::mutex> lock(gate.mutex);
        // open is set under the mutex before notifying, so the waiting thread cannot check the
        // flag and miss the change.
        gate.open = true;
    }
    gate.opened.notify_all();
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(gate.ran);
    CloseHandle(thread);
}

TEST(Threads, StartThreadRunsFunctionAndKeepsNoHandle) {
    std::atomic<int> calls{0};
    EXPECT_TRUE(Engine::StartThread(&CountCall, &calls, 0));
    while (calls.load() == 0) std::this_thread::yield();
    EXPECT_EQ(calls.load(), 1);
}

TEST(Threads, NoFunctionStartsNoThread) {
    EXPECT_EQ(Engine::BeginThread(nullptr, nullptr, 0), nullptr);
    EXPECT_FALSE(Engine::StartThread(nullptr, nullptr, 0));
}

}  // namespace
