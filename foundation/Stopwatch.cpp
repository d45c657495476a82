#include "foundation/Stopwatch.h"

#include "platform/win32/WinTime.h"

namespace Engine {

void Stopwatch::Start() {
    mRunning = true;
    LARGE_INTEGER counter = {};
    QueryPerformanceCounter(&counter);
    mStartCounter = counter.QuadPart;
}

void Stopwatch::Measure() {
    LARGE_INTEGER counter = {};
    LARGE_INTEGER frequency = {};
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    if (frequency.QuadPart <= 0) return;
    // In extended precision throughout: ticks × 1000 would overflow 64 bits
    // after about 106 days on a nanosecond counter.
    long double ticks = static_cast<long double>(counter.QuadPart - mStartCounter);
    mElapsedMs = static_cast<float>(ticks * 1000.0L / frequency.QuadPart);
}

void Stopwatch::Stop() {
    if (!mRunning) return;
    Measure();
    mRunning = false;
}

}  // namespace Engine
