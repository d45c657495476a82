#pragma once
// The wall clock of the profiles' time keeping: seconds since 1970-01-01 UTC,
// as time() gives them. Tests replace it.
#include <cstdint>
#include <functional>

int64_t GetProfileTime();
// An empty function restores time().
void SetProfileClock(std::function<int64_t()> clock);
