#include "foundation/Locks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "foundation/Threads.h"

namespace {

class LockTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::InitLock(&section); }
    void TearDown() override { Engine::DestroyLock(&section); }

    // Runs `body` on two threads started by BeginThread and waits for both.
    template <typename Body>
    void RunOnTwoThreads(Body& body) {
        auto entry = [](void* argument) { (*static_cast<Body*>(argument))(); };
        HANDLE first = Engine::BeginThread(entry, &body, 0);
        HANDLE second = Engine::BeginThread(entry, &body, 0);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        WaitForSingleObject(first, INFINITE);
        WaitForSingleObject(second, INFINITE);
        CloseHandle(first);
        CloseHandle(second);
    }

    CRITICAL_SECTION section;
};

TEST_F(LockTest, InitLockReturnsTheSection) {
    EXPECT_EQ(Engine::InitLock(&section), &section);
}

TEST_F(LockTest, TwoThreadsCountExactlyUnderTheLock) {
    constexpr int kIncrements = 1000000;
    long counter = 0;
    auto body = [&] {
        for (int i = 0; i < kIncrements; ++i) {
            Engine::AcquireLock(&section);
            ++counter;
            Engine::ReleaseLock(&section);
        }
    };
    RunOnTwoThreads(body);
    EXPECT_EQ(counter, 2L * kIncrements);
}

// The holder may enter again, and the lock is free only after as many
// releases as acquisitions.
TEST_F(LockTest, ReentrantForTheHolder) {
    std::atomic<bool> otherHasIt{false};
    Engine::AcquireLock(&section);
    Engine::AcquireLock(&section);
    std::thread other([&] {
        Engine::ScopedLock hold(&section);
        otherHasIt = true;
    });
    Engine::ReleaseLock(&section);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(otherHasIt);
    Engine::ReleaseLock(&section);
    other.join();
    EXPECT_TRUE(otherHasIt);
}

TEST_F(LockTest, ScopedLockReleasesAtScopeEnd) {
    {
        Engine::ScopedLock outer(&section);
        Engine::ScopedLock inner(&section);
    }
    std::atomic<bool> acquired{false};
    std::thread other([&] {
        Engine::ScopedLock hold(&section);
        acquired = true;
    });
    other.join();
    EXPECT_TRUE(acquired);
}

TEST(AtomicWord, ExchangeReturnsPrevious) {
    volatile LONG word = 3;
    EXPECT_EQ(Engine::AtomicExchange(&word, -8), 3);
    EXPECT_EQ(LONG(word), -8);
    EXPECT_EQ(Engine::AtomicExchange(&word, 0), -8);
    EXPECT_EQ(LONG(word), 0);
}

// Our order is (word, comparand, new value); the Windows call swaps the last two.
TEST(AtomicWord, CompareExchangeArgumentOrder) {
    struct Case {
        LONG start, comparand, newValue, previous, after;
    } cases[] = {
        {5, 5, 9, 5, 9},  // equal: stored
        {5, 9, 5, 5, 5},  // swapped order would store 9 here
        {0, 1, 0, 0, 0},  // loader idle test on an idle word
        {1, 1, 0, 1, 0},  // clearing a busy word
        {-1, -1, 7, -1, 7},
    };
    for (const Case& c : cases) {
        volatile LONG word = c.start;
        EXPECT_EQ(Engine::AtomicCompareExchange(&word, c.comparand, c.newValue), c.previous);
        EXPECT_EQ(LONG(word), c.after) << c.start << " " << c.comparand << " " << c.newValue;
    }
    volatile LONG word = 4;
    EXPECT_EQ(InterlockedCompareExchange(&word, 6, 4), 4);  // exchange, then comparand
    EXPECT_EQ(LONG(word), 6);
}

// A spin lock made of the interlocked words guards a plain counter.
TEST_F(LockTest, InterlockedSpinLockCountsExactly) {
    constexpr int kIncrements = 100000;
    volatile LONG busy = 0;
    long counter = 0;
    auto body = [&] {
        for (int i = 0; i < kIncrements; ++i) {
            while (Engine::AtomicCompareExchange(&busy, 0, 1) != 0) std::this_thread::yield();
            ++counter;
            EXPECT_EQ(Engine::AtomicExchange(&busy, 0), 1);
        }
    };
    RunOnTwoThreads(body);
    EXPECT_EQ(counter, 2L * kIncrements);
}

}  // namespace
