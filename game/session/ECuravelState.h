#pragma once
// The states of a level session.
#include <cstdint>

struct ECuravelState {
    enum TYPE : int32_t { None = 0, StageStart = 1, Play = 2, Pause = 3, StageEnd = 4, Shop = 5 };
};
