/*
 * Turns a frame number into 0..1 progress between two keyframes and blends values across them.
 * InterpolateScalar and InterpolateVector2 pick hold, linear or Catmull-Rom from the two keys'
 * interpolation codes, and both curve forms use the weights from CurveWeightsAt. The channel
 * helpers truncate and clamp floats into 0..255 colour channels.
 */
#include "scene/KeyframeInterpolation.h"

#include <cmath>

namespace Engine {

namespace {

struct CurveWeights {
    float w0, w1, w2, w3;
};

// Computed in double, each weight rounded to float before use.
CurveWeights CurveWeightsAt(float t) {
    const double t1 = t;
    const double t2 = t1 * t1;
    const double t3 = t2 * t1;
    // The four weights sum to 1 for any t. At t=0 they are 0,1,0,0, giving p1; at t=1 they are
    // 0,0,1,0, giving p2.
    return {static_cast<float>((-t3 + 2.0 * t2 - t1) / 2.0),
            static_cast<float>((3.0 * t3 - 5.0 * t2 + 2.0) / 2.0),
            static_cast<float>((-3.0 * t3 + 4.0 * t2 + t1) / 2.0),
            static_cast<float>((t3 - t2) / 2.0)};
}

bool IsHold(int32_t code) {
    return code == EKeyframeInterpolation::Hold;
}

bool IsSmooth(int32_t code) {
    return code == EKeyframeInterpolation::Smooth;
}

}  // namespace

float KeyframeProgress(const TKeyframeAttributes& p1, const TKeyframeAttributes& p2,
                       int32_t frame) {
    // Widened to 64 bits so that the difference of two extreme int32 times cannot overflow.
    const int64_t span = static_cast<int64_t>(p2.mTime) - p1.mTime;
    if (span == 1 || span == 0) return 0.0f;
    const int64_t elapsed = static_cast<int64_t>(frame) - p1.mTime;
    // Keys at frames 10 and 14 give a span of 4, so frame 13 gives 3/3 = 1 and P2's value is
    // already reached there.
    return static_cast<float>(elapsed) / static_cast<float>(span - 1);
}

float CatmullRom(float p0, float p1, float p2, float p3, float t) {
    const CurveWeights w = CurveWeightsAt(t);
    return p0 * w.w0 + p1 * w.w1 + p2 * w.w2 + p3 * w.w3;
}

Vector2 CatmullRom2(const Vector2& p0, const Vector2& p1, const Vector2& p2, const Vector2& p3,
                    float t) {
    const CurveWeights w = CurveWeightsAt(t);
    return p0 * w.w0 + p1 * w.w1 + p2 * w.w2 + p3 * w.w3;
}

Vector2 Lerp2(const Vector2& from, const Vector2& to, float t) {
    return from + (to - from) * t;
}

float InterpolateScalar(float p0, float p1, float p2, float p3, int32_t interpolation1,
                        int32_t interpolation2, float t) {
    if (IsHold(interpolation1) || IsHold(interpolation2)) return p1;
    const bool smooth1 = IsSmooth(interpolation1);
    const bool smooth2 = IsSmooth(interpolation2);
    if (!smooth1 && !smooth2) return p1 + (p2 - p1) * t;
    // Mirroring p1 about p2 makes the curve's tangent at P2 equal the linear slope: p1=0 and p2=10
    // give p3=20, a tangent of (20-0)/2 = 10.
    if (!smooth2) p3 = 2.0f * p2 - p1;
    if (!smooth1) p0 = 2.0f * p1 - p2;
    return CatmullRom(p0, p1, p2, p3, t);
}

Vector2 InterpolateVector2(const Vector2& p0, const Vector2& p1, const Vector2& p2,
                           const Vector2& p3, int32_t interpolation1, int32_t interpolation2,
                           float t) {
    if (IsHold(interpolation1) || IsHold(interpolation2)) return p1;
    const bool smooth1 = IsSmooth(interpolation1);
    const bool smooth2 = IsSmooth(interpolation2);
    if (!smooth1 && !smooth2) return Lerp2(p1, p2, t);
    const Vector2 before = smooth1 ? p0 : p1 * 2.0f - p2;
    const Vector2 after = smooth2 ? p3 : p2 * 2.0f - p1;
    return CatmullRom2(before, p1, p2, after, t);
}

int32_t ClampChannel(float value) {
    // Compared before the conversion: a float beyond int range must not be
    // converted at all.
    if (!(value >= 0.0f)) return 0;
    if (value >= 255.0f) return 255;
    // Truncates toward zero, so 254.9 gives 254.
    return static_cast<int32_t>(value);
}

int32_t UnitToChannel(float value) {
    return ClampChannel(value * 255.0f);
}

}  // namespace Engine
