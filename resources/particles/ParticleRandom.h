#pragma once
// The particle code's own random generator (one 32-bit seed shared by all
// systems, a single multiply-add per draw) and its fast inverse square root.
// Main thread only, like the systems themselves.
#include <cstdint>

namespace Particles {

// min + r * (max - min) with r in [0, 1], both ends reachable.
float ParticleRandom(float min, float max);
// Seeds once; later calls do nothing. A seed of 0 is taken from the
// framework's random integer.
void SeedParticleRandomOnce(uint32_t seed = 0);
// Reseeds now (tests); 0 as above.
void SeedParticleRandom(uint32_t seed);

// One refinement step with 0.4999 in place of 0.5; large but finite for 0.
float ParticleInvSqrt(float x);

}  // namespace Particles
