#pragma once
// Clocks and sleeping as the Windows multimedia and kernel calls offer them.
#include <cstdint>
#include <functional>

#include "platform/win32/WinTypes.h"

// Milliseconds since an arbitrary start; a 32-bit value that wraps, compared
// by unsigned difference.
DWORD timeGetTime();
UINT timeBeginPeriod(UINT periodMs);
UINT timeEndPeriod(UINT periodMs);
DWORD GetTickCount();
void Sleep(DWORD milliseconds);
BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

namespace Platform {
// Tests replace the millisecond clock behind timeGetTime/GetTickCount; an empty
// function restores the monotonic clock. `wait`, when given, is what waiting
// on the replaced clock does: it is asked to let that many milliseconds pass
// (a test moves its clock). Without it a wait on a replaced clock returns at
// once, so nothing waits on real time while a test owns the clock.
void SetMillisecondClock(std::function<DWORD()> clock, std::function<void(DWORD)> wait = nullptr);

// Microseconds on the clock behind timeGetTime, 32 bits that wrap and are
// compared by unsigned difference; a replaced clock counts its milliseconds.
uint32_t ClockMicroseconds();

// Returns when ClockMicroseconds reaches `deadline` (taken as already passed
// when it lies more than about 35 minutes ahead): the thread sleeps on the
// real clock; a replaced clock passes the time through its `wait`.
void WaitForClock(uint32_t deadline);
}  // namespace Platform
