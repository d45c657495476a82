#include "resources/sound/SoundVolume.h"

#include <cmath>

namespace Engine {

float ClampUnit(float v) {
    if (!(v > 0.0f)) return 0.0f;  // NaN too
    return v < 1.0f ? v : 1.0f;
}

int32_t LinearToDirectSoundVolume(float x) {
    // Unclamped, a stored volume outside [0, 1] would give an undefined
    // logarithm or a positive attenuation that DirectSound refuses.
    const float clamped = ClampUnit(x);
    const auto v = static_cast<int32_t>((std::log10(9.0f * clamped + 1.0f) - 1.0f) * 2333.0f);
    return v < -2000 ? -10000 : v;
}

}  // namespace Engine
