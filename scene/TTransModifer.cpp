#include "scene/TTransModifer.h"

#include <cmath>

namespace Engine {

float ClampDamping(float value) {
    // Written so that NaN fails the first test and lands on 0.
    if (!(value > 0.0f)) return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

void DampAmplitude(float& amplitude, float damping, float dt) {
    const float k = dt / 0.01f;
    amplitude = (1.0f - damping * k) * amplitude;
    if (std::fabs(amplitude) < 0.5f) amplitude = 0.0f;
}

}  // namespace Engine
