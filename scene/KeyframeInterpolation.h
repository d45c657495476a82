#pragma once
// How a keyframed attribute moves between two keyframes P1 and P2, with P0
// before and P3 after them (clamped to the timeline's ends).
#include <cstdint>

#include "foundation/Vector2.h"
#include "scene/TKeyframeAttributes.h"

namespace Engine {

// 0 at P1's frame up to 1 on the frame just before P2's: P2's value is
// reached one frame early. 0 for keys one frame apart and for the last key.
float KeyframeProgress(const TKeyframeAttributes& p1, const TKeyframeAttributes& p2, int32_t frame);

// Hold (either code 1) gives p1; two non-smooth codes interpolate linearly;
// otherwise a Catmull-Rom curve, whose outer point on a non-smooth side is
// mirrored from the inner two.
float InterpolateScalar(float p0, float p1, float p2, float p3, int32_t interpolation1,
                        int32_t interpolation2, float t);
// The same, component-wise.
Vector2 InterpolateVector2(const Vector2& p0, const Vector2& p1, const Vector2& p2,
                           const Vector2& p3, int32_t interpolation1, int32_t interpolation2,
                           float t);

float CatmullRom(float p0, float p1, float p2, float p3, float t);
Vector2 CatmullRom2(const Vector2& p0, const Vector2& p1, const Vector2& p2, const Vector2& p3,
                    float t);
Vector2 Lerp2(const Vector2& from, const Vector2& to, float t);

// A 0..1 value as a 0..255 channel: truncated, clamped, NaN as 0.
int32_t UnitToChannel(float value);
// A channel value truncated and clamped to 0..255, NaN as 0.
int32_t ClampChannel(float value);

}  // namespace Engine
