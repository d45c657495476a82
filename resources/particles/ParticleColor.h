#pragma once
// A colour of a particle description or of a particle: four floats,
// nominally 0 to 1.

namespace Particles {

struct ParticleColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

}  // namespace Particles
