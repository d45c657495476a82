#pragma once
// The particle code's own random generator (one 32-bit seed shared by all
// systems, a single multiply-add per draw) and its fast inverse square root.
// Main thread only, like the systems themselves.
#include <cstdint>
#include <cstring>

namespace Particles {

// min + r * (max - min) with r in [0, 1], both ends reachable.
float ParticleRandom(float min, float max);
// Seeds once; later calls do nothing. A seed of 0 is taken from the
// framework's random integer.
void SeedParticleRandomOnce(uint32_t seed = 0);
// Reseeds now (tests); 0 as above.
void SeedParticleRandom(uint32_t seed);

// One refinement step with 0.4999 in place of 0.5; large but finite for 0.
// Inline: it runs for every particle in every step.
inline float ParticleInvSqrt(float x) {
    int32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const int32_t guess = 0x5F3759DF - (bits >> 1);
    float y = 0.0f;
    std::memcpy(&y, &guess, sizeof y);
    return y * (1.5f - y * y * (x * 0.4999f));
}

}  // namespace Particles
