#pragma once
// A position, velocity or offset of the particle code.

namespace Particles {

struct ParticleVector {
    float x = 0.0f;
    float y = 0.0f;

    ParticleVector() = default;
    ParticleVector(float vx, float vy) : x(vx), y(vy) {}

    ParticleVector operator+(const ParticleVector& o) const { return {x + o.x, y + o.y}; }
    ParticleVector operator-(const ParticleVector& o) const { return {x - o.x, y - o.y}; }
    ParticleVector operator*(float s) const { return {x * s, y * s}; }
};

}  // namespace Particles
