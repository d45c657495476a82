#pragma once
// The project-wide stand-in for the C library's rand(): one generator for the
// whole program, 0 to 32767, starting from seed 1 as rand() does when never
// seeded. Safe to call from any thread.
#include <cstdint>

namespace Engine {

constexpr int RAND_MAX_VALUE = 32767;

int Rand();
// The program never seeds it; tests do, to replay a sequence.
void SeedRand(unsigned seed);

}  // namespace Engine
