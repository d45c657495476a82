/*
 * Keeps the generator's state in one file-local seed. Each draw advances it with a multiply-add
 * that wraps modulo 2^32, then scales its top 16 bits into the requested range.
 */
#include "resources/particles/ParticleRandom.h"

#include "foundation/RandomGenerator.h"

namespace Particles {

namespace {

uint32_t gSeed = 0;
bool gSeeded = false;

}  // namespace

float ParticleRandom(float min, float max) {
    gSeed = gSeed * 214013u + 2531011u;
    const double r = static_cast<double>(gSeed >> 16) * 1.5259021893143654e-5;
    return static_cast<float>(min + r * (max - min));
}

void SeedParticleRandomOnce(uint32_t seed) {
    if (gSeeded) return;
    SeedParticleRandom(seed);
}

void SeedParticleRandom(uint32_t seed) {
    gSeed = seed != 0 ? seed : Engine::RandomInt();
    gSeeded = true;
}

}  // namespace Particles
