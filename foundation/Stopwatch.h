#pragma once
// Interval timing on the performance counter (a monotonic clock).
#include <cstdint>

namespace Engine {

class Stopwatch {
public:
    Stopwatch() = default;

    void Start();
    // Stores the milliseconds since Start.
    void Measure();
    // Measures and stops when running; otherwise nothing.
    void Stop();

    float GetElapsedMs() const { return mElapsedMs; }
    bool IsRunning() const { return mRunning; }

private:
    int64_t mStartCounter = 0;
    float mElapsedMs = 0.0f;
    bool mRunning = false;
};

}  // namespace Engine
