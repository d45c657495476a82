#pragma once
// The MT19937 generator behind the system's random functions, and those
// functions over the one global instance (seeded 4357 before start-up).
#include <cstdint>

namespace Engine {

class RandomGenerator {
public:
    // Seeded with 4357.
    RandomGenerator();

    // A seed of 0 counts as 4357.
    void Seed(uint32_t seed);
    // 0 to 2147483647: the tempered word with its top bit cleared.
    uint32_t Next();
    // Next() modulo n; n must not be 0.
    uint32_t NextInt(uint32_t n);
    // 0 to x, both inclusive.
    float NextFloat(float x);

private:
    static constexpr int kWords = 624;

    void Twist();

    uint32_t mWords[kWords];
    int mIndex;  // kWords: twist before the next value
};

// The global generator. Like the generator itself it has no lock: draw from
// one thread at a time.
RandomGenerator& GlobalRandomGenerator();

uint32_t RandomInt();
// In [0, n); 0 without drawing when n is 0.
uint32_t RandomBelow(uint32_t n);
// In [0, x) (or (x, 0] for a negative x); 0 without drawing when x is 0.
float RandomFloat(float x);
void SeedRandom(uint32_t seed);

}  // namespace Engine
