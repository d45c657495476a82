#include "platform/win32/FramePacer.h"

#include <SDL.h>

#include <algorithm>

#include "platform/win32/WinTime.h"

namespace Platform {
namespace {
constexpr int kDefaultRefreshRate = 60;
constexpr uint32_t kMicrosecondsPerSecond = 1000000;
// Longer intervals wait this many refreshes, which keeps every span in 32 bits.
constexpr unsigned kMostRefreshes = 64;
}  // namespace

void FramePacer::Advance(unsigned refreshes) {
    const uint64_t total = uint64_t(kMicrosecondsPerSecond) * std::min(refreshes, kMostRefreshes);
    span_ = static_cast<uint32_t>(total / unsigned(rate_)) + 1;
    deadline_ += static_cast<uint32_t>(total / unsigned(rate_));
    fraction_ += static_cast<uint32_t>(total % unsigned(rate_));
    if (fraction_ >= uint32_t(rate_)) {
        fraction_ -= uint32_t(rate_);
        ++deadline_;
    }
}

uint32_t FramePacer::Schedule(unsigned refreshes, int refreshRate) {
    const uint32_t now = ClockMicroseconds();
    const int rate = refreshRate > 0 ? refreshRate : kDefaultRefreshRate;
    if (refreshes == 0) {
        started_ = false;
        return now;
    }
    // The deadline rounded up to whole microseconds: never a refresh early.
    const uint32_t deadline = deadline_ + (fraction_ > 0 ? 1 : 0);
    const int32_t behind = static_cast<int32_t>(now - deadline);
    // Starts again when more than a period late, and when further ahead than
    // the last advance reaches: the clock went back, or so far on that its
    // 32 bits wrapped.
    if (!started_ || rate != rate_ ||
        behind > static_cast<int32_t>(kMicrosecondsPerSecond / unsigned(rate)) ||
        behind < -static_cast<int32_t>(span_)) {
        started_ = true;
        rate_ = rate;
        deadline_ = now;
        fraction_ = 0;
        Advance(refreshes);
        return now;
    }
    Advance(refreshes);
    return behind < 0 ? deadline : now;
}

void FramePacer::Wait(unsigned refreshes, int refreshRate) {
    WaitForClock(Schedule(refreshes, refreshRate));
}

int DisplayRefreshRate(SDL_Window* window) {
    if (!window) return 0;
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_DisplayMode mode{};
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

}  // namespace Platform
