/*
 * Returns the replacement clock's value when one is set, otherwise time() as seconds.
 */
#include "game/shell/ProfileClock.h"

#include <ctime>
#include <utility>

namespace {
std::function<int64_t()> gClock;
}  // namespace

int64_t GetProfileTime() {
    return gClock ? gClock() : static_cast<int64_t>(std::time(nullptr));
}

void SetProfileClock(std::function<int64_t()> clock) {
    gClock = std::move(clock);
}
