#pragma once
// Paces presents by the display's refresh on the platform clock, as a present
// with a vertical-sync interval waits for the refresh. The refreshes are a
// schedule of deadlines, each one period after the last, so a frame that took
// part of a period waits only for the rest; a present more than a period
// behind the schedule starts it again from its own time.
#include <cstdint>

struct SDL_Window;

namespace Platform {

class FramePacer {
public:
    // The clock time (ClockMicroseconds) the present made now waits for:
    // `refreshes` refreshes after the previous paced present, at
    // `refreshRate` Hz (60 when 0 or less). 0 refreshes wait for nothing and
    // the next paced present starts a new schedule, as does the first one,
    // which does not wait. Returns the current time when nothing is waited for.
    uint32_t Schedule(unsigned refreshes, int refreshRate);

    // Schedule, then WaitForClock on the result.
    void Wait(unsigned refreshes, int refreshRate);

private:
    void Advance(unsigned refreshes);

    bool started_ = false;
    int rate_ = 0;
    // The next deadline in microseconds, with the fraction of a microsecond
    // the periods add up to, in units of 1 / rate_ microseconds.
    uint32_t deadline_ = 0;
    uint32_t fraction_ = 0;
    // How far the last advance moved the deadline, rounded up.
    uint32_t span_ = 0;
};

// The refresh rate of the display the window is on, as SDL reports it; 0
// when unknown.
int DisplayRefreshRate(SDL_Window* window);

}  // namespace Platform
