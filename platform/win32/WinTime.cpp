#include "platform/win32/WinTime.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
const Clock::time_point kStart = Clock::now();

std::mutex gClockMutex;
std::function<DWORD()> gClock;

DWORD MonotonicMs() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - kStart);
    return static_cast<DWORD>(ms.count());
}
}  // namespace

namespace Platform {
void SetMillisecondClock(std::function<DWORD()> clock) {
    std::lock_guard<std::mutex> lock(gClockMutex);
    gClock = std::move(clock);
}
}  // namespace Platform

DWORD timeGetTime() {
    {
        std::lock_guard<std::mutex> lock(gClockMutex);
        if (gClock) return gClock();
    }
    return MonotonicMs();
}

// The Linux scheduler needs no resolution request; both calls succeed.
UINT timeBeginPeriod(UINT) { return 0; }
UINT timeEndPeriod(UINT) { return 0; }

DWORD GetTickCount() { return timeGetTime(); }

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter) {
    if (!counter) return FALSE;
    counter->QuadPart = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            Clock::now().time_since_epoch()).count();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) return FALSE;
    frequency->QuadPart = 1000000000LL;
    return TRUE;
}
