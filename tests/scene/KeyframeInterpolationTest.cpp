/*
 * Tests keyframe interpolation, from a whole played timeline down to the helpers it rests on.
 * KeyframeProgress turns a frame into the fraction t between two keys, and InterpolateScalar and
 * InterpolateVector2 apply the curve codes of the two keys to four points. UnitToChannel and
 * ClampChannel turn floats into 0 to 255 colour channels. The progress reaches 1 one frame before
 * the next key, so that key's value already shows on the frame before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TimelineTestFixture.h"
#include "scene/KeyframeInterpolation.h"

namespace Engine {
namespace {

using Testing::AnimatedDoor;
using Testing::MakeTimeline;
using Testing::MoveKey;

// Curve codes as the int32 values the interpolation functions take; other codes are also passed in
// to check that they fall back to linear.
constexpr int32_t kLinear = EKeyframeInterpolation::Linear;
constexpr int32_t kHold = EKeyframeInterpolation::Hold;
constexpr int32_t kSmooth = EKeyframeInterpolation::Smooth;

// The x the pivot clip shows at a frame of a played timeline.
TEST(KeyframeInterpolationTest, MovesReachEachKeyOneFrameEarly) {
    struct Case {
        const char* name;
        std::vector<TKeyframeAttributes> keys;
        int32_t frame;
        float x;
    };
    // For 0 at frame 0 to 90 at frame 10, progress is frame / 9, so frame 5 gives 90 x 5/9 = 50
    // and frame 9 already gives 90; a hold on either key keeps the earlier value until the later
    // key's frame.
    const Case cases[] = {
        {"linear, middle (t = 5/9)", {MoveKey(0, 0), MoveKey(10, 90)}, 5, 50},
        {"linear, the frame before the key", {MoveKey(0, 0), MoveKey(10, 90)}, 9, 90},
        {"linear, on the key", {MoveKey(0, 0), MoveKey(10, 90)}, 10, 90},
        {"linear, start", {MoveKey(0, 0), MoveKey(10, 90)}, 0, 0},
        {"hold, start", {MoveKey(0, 0, kHold), MoveKey(10, 90)}, 0, 0},
        {"hold, before the key", {MoveKey(0, 0, kHold), MoveKey(10, 90)}, 9, 0},
        {"hold, on the key", {MoveKey(0, 0, kHold), MoveKey(10, 90)}, 10, 90},
        {"hold on the second key", {MoveKey(0, 0), MoveKey(10, 90, kHold)}, 5, 0},
        {"keys one frame apart, first", {MoveKey(0, 0), MoveKey(1, 90)}, 0, 0},
        {"keys one frame apart, second", {MoveKey(0, 0), MoveKey(1, 90)}, 1, 90},
        // Smooth both ways: the timeline's ends are their own outer points,
        // 90 x (-2t^3 + 3t^2 + t) / 2 at t = 5/9.
        {"smooth, middle", {MoveKey(0, 0, kSmooth), MoveKey(10, 90, kSmooth)}, 5, 51.23457f},
        {"smooth, before the key", {MoveKey(0, 0, kSmooth), MoveKey(10, 90, kSmooth)}, 9, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatedDoor tree;
        tree.animation->AddTimeline(MakeTimeline("Door", c.keys));
        tree.animation->GotoFrame(c.frame);
        EXPECT_NEAR(tree.pivot->GetPositionV().x, c.x, 1e-3);
    }
}

// Progress is (frame - from) / (to - from - 1), and 0 when that span is 0 or less; the last case
// spans the whole int32 range, a difference too large for int32, and still expects 1 at max - 1.
TEST(KeyframeInterpolationTest, ProgressRunsFromTheKeyToTheFrameBeforeTheNext) {
    const struct {
        int32_t from, to, frame;
        float t;
    } cases[] = {{0, 10, 0, 0.0f},
                 {0, 10, 5, 5.0f / 9.0f},
                 {0, 10, 9, 1.0f},
                 {4, 5, 4, 0.0f},
                 {7, 7, 7, 0.0f},
                 {-5, 5, 0, 5.0f / 9.0f},
                 {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                  std::numeric_limits<int32_t>::max() - 1, 1.0f}};
    for (const auto& c : cases) {
        TKeyframeAttributes p1, p2;
        p1.mTime = c.from;
        p2.mTime = c.to;
        EXPECT_FLOAT_EQ(KeyframeProgress(p1, p2, c.frame), c.t) << c.from << ".." << c.to;
    }
}

TEST(KeyframeInterpolationTest, CurvesAndTheirEndSubstitutions) {
    // P0 10, P1 0, P2 90, P3 1000.
    const struct {
        const char* name;
        int32_t a, b;
        float t;
        float value;
    } cases[] = {
        {"linear", kLinear, kLinear, 0.5f, 45},
        {"an unknown code is linear", 7, -3, 0.25f, 22.5f},
        {"hold on P1", kHold, kLinear, 0.5f, 0},
        {"hold wins over smooth", kSmooth, kHold, 0.5f, 0},
        {"hold wins over smooth, other side", kHold, kSmooth, 0.9f, 0},
        {"smooth both", kSmooth, kSmooth, 0.5f, 10 * -0.0625f + 90 * 0.5625f + 1000 * -0.0625f},
        // P3 becomes 2 P2 - P1 = 180.
        {"smooth into linear", kSmooth, kLinear, 0.5f,
         10 * -0.0625f + 90 * 0.5625f + 180 * -0.0625f},
        // P0 becomes 2 P1 - P2 = -90.
        {"linear into smooth", kLinear, kSmooth, 0.5f,
         -90 * -0.0625f + 90 * 0.5625f + 1000 * -0.0625f},
        {"smooth at its start", kSmooth, kSmooth, 0.0f, 0},
        {"smooth at its end", kSmooth, kSmooth, 1.0f, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The vector points copy the scalar ones with y negated, so x must match the scalar result
        // and y its negative.
        EXPECT_NEAR(InterpolateScalar(10, 0, 90, 1000, c.a, c.b, c.t), c.value, 1e-3);
        // Vectors go component by component.
        const Vector2 v = InterpolateVector2(Vector2(10, -10), Vector2(0, 0), Vector2(90, -90),
                                             Vector2(1000, -1000), c.a, c.b, c.t);
        EXPECT_NEAR(v.x, c.value, 1e-3);
        EXPECT_NEAR(v.y, -c.value, 1e-3);
    }
}

TEST(KeyframeInterpolationTest, ChannelsAreTruncatedAndClamped) {
    const struct {
        float value;
        int32_t channel;
    } units[] = {
        {0.5f, 127},  {1.0f, 255},  {0.0f, 0},   {1.3f, 255},
        {-0.2f, 0},   {1e30f, 255}, {-1e30f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
        {0.999f, 254}};
    // UnitToChannel scales by 255, truncates and clamps: 0.5 gives 127.5, stored as 127, and 0.999
    // gives 254.745, stored as 254; NaN gives 0.
    for (const auto& c : units) EXPECT_EQ(UnitToChannel(c.value), c.channel) << c.value;
    // ClampChannel also truncates (254.9 gives 254) and clamps to 0..255, infinity included.
    EXPECT_EQ(ClampChannel(266.4f), 255);
    EXPECT_EQ(ClampChannel(254.9f), 254);
    EXPECT_EQ(ClampChannel(-0.5f), 0);
    EXPECT_EQ(ClampChannel(std::numeric_limits<float>::infinity()), 255);
}

}  // namespace
}  // namespace Engine
