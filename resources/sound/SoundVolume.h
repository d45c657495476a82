#pragma once
// Linear volumes of the interface turned into DirectSound attenuation.
#include <cstdint>

namespace Engine {

// x clamped to [0, 1] (NaN counts as 0), then (log10(9x + 1) - 1) x 2333
// truncated, in hundredths of a decibel; below -2000 it is -10000
// (silence). 1 gives 0, 0.5 gives -605.
int32_t LinearToDirectSoundVolume(float x);

// v kept in [0, 1]; NaN counts as 0.
float ClampUnit(float v);

}  // namespace Engine
