#pragma once
// Clocks and sleeping as the Windows multimedia and kernel calls offer them.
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
// function restores the monotonic clock.
void SetMillisecondClock(std::function<DWORD()> clock);
}  // namespace Platform
