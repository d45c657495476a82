/*
 * Implements the Windows time calls on std::chrono's steady clock, counted from kStart. Tests can
 * install their own millisecond clock and wait function through SetMillisecondClock; gClockMutex
 * guards both, and timeGetTime, ClockMicroseconds and WaitForClock read them under that lock,
 * falling back to the steady clock when none is set. QueryPerformanceCounter reads the real steady
 * clock whatever a test installs.
 */
#include "platform/win32/WinTime.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
// Taken during static initialisation, so the millisecond and microsecond counts start near zero at
// process start.
const Clock::time_point kStart = Clock::now();

std::mutex gClockMutex;
std::function<DWORD()> gClock;
std::function<void(DWORD)> gWait;

DWORD MonotonicMs() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - kStart);
    // Cut to 32 bits, so it wraps after 2^32 ms, about 49.7 days.
    return static_cast<DWORD>(ms.count());
}

uint32_t MonotonicUs() {
    auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - kStart);
    // Cut to 32 bits, so it wraps after 2^32 microseconds, about 71.6 minutes.
    return static_cast<uint32_t>(us.count());
}
}  // namespace

namespace Platform {
void SetMillisecondClock(std::function<DWORD()> clock, std::function<void(DWORD)> wait) {
    std::lock_guard<std::mutex> lock(gClockMutex);
    gClock = std::move(clock);
    // Clearing the clock also drops the wait, so a leftover wait never runs against the real
    // clock.
    gWait = gClock ? std::move(wait) : nullptr;
}

uint32_t ClockMicroseconds() {
    {
        std::lock_guard<std::mutex> lock(gClockMutex);
        // Wrapping multiplication keeps the replaced clock's wrap a wrap here.
        if (gClock) return static_cast<uint32_t>(gClock()) * 1000u;
    }
    return MonotonicUs();
}

void WaitForClock(uint32_t deadline) {
    for (;;) {
        const uint32_t now = ClockMicroseconds();
        // The signed difference survives the wrap: deadline 100 with now 0xFFFFFF9C gives left
        // 200. A deadline over 2^31 microseconds ahead reads as negative and counts as passed.
        const int32_t left = static_cast<int32_t>(deadline - now);
        if (left <= 0) return;
        std::function<void(DWORD)> wait;
        bool replaced = false;
        {
            std::lock_guard<std::mutex> lock(gClockMutex);
            replaced = static_cast<bool>(gClock);
            wait = gWait;
        }
        if (!replaced) {
            // The loop re-reads the clock afterwards, which also notices a test clock installed
            // during the sleep.
            std::this_thread::sleep_for(std::chrono::microseconds(left));
            continue;
        }
        if (!wait) return;
        // Rounds up to whole milliseconds: 1500 microseconds left asks for 2 ms.
        wait(static_cast<DWORD>((left + 999) / 1000));
        // A wait that did not move the clock would never end.
        if (ClockMicroseconds() == now) return;
    }
}
}  // namespace Platform

DWORD timeGetTime() {
    {
        std::lock_guard<std::mutex> lock(gClockMutex);
        // The installed clock runs while gClockMutex is held, so it must not call back into these
        // functions.
        if (gClock) return gClock();
    }
    return MonotonicMs();
}

// The Linux scheduler needs no resolution request; both calls succeed.
UINT timeBeginPeriod(UINT) { return 0; }
UINT timeEndPeriod(UINT) { return 0; }

DWORD GetTickCount() { return timeGetTime(); }

void Sleep(DWORD milliseconds) {
    // Zero gives up the rest of the time slice instead of sleeping.
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter) {
    if (!counter) return FALSE;
    // Nanoseconds on the steady clock, matching the fixed frequency of 10^9 reported below.
    counter->QuadPart = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            Clock::now().time_since_epoch()).count();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) return FALSE;
    frequency->QuadPart = 1000000000LL;
    return TRUE;
}
