#include "foundation/CRandom.h"

#include <atomic>

namespace Engine {

namespace {
std::atomic<uint32_t> gState{1};

uint32_t Step(uint32_t state) {
    return state * 1103515245u + 12345u;
}
}  // namespace

int Rand() {
    // One whole step per call even when threads race for the state.
    uint32_t state = gState.load();
    while (!gState.compare_exchange_weak(state, Step(state))) {
    }
    return static_cast<int>((Step(state) / 65536u) % 32768u);
}

void SeedRand(unsigned seed) {
    gState = seed;
}

}  // namespace Engine
