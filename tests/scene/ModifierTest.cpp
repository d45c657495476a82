/*
 * Tests the transform modifiers TRotator, TScaler and TWaver, each advanced by Update(dt) and read
 * through GetMatrix. The rotator turns at a speed that damping shrinks towards a minimum or, with
 * a negative rate, grows to a cap. The scaler pulses the scale around 1. The waver offsets and
 * tilts by waves whose amplitudes decay, and it reports settling through a callback. Further tests
 * check that damping setters clamp, what Reset and SetEnabled keep, and that Clone copies the
 * running state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "scene/TRotator.h"
#include "scene/TScaler.h"
#include "scene/TWaver.h"

namespace Engine {
namespace {

// π/2 as a float, the radians the matrices report for a quarter turn.
constexpr float kHalfPi = 1.5707964f;

void UpdateTimes(TTransModifer& modifier, int times, float dt) {
    for (int i = 0; i < times; ++i) modifier.Update(dt);
}

TEST(RotatorTest, TurnsAtItsSpeed) {
    TRotator rotator;
    EXPECT_EQ(rotator.GetMatrix().GetRotation(), 0.0f);
    rotator.SetSpeed(90);
    // A speed of 90 over ten steps of 0.1 s gives an angle of 90, which the matrix holds as π/2
    // radians.
    UpdateTimes(rotator, 10, 0.1f);
    EXPECT_NEAR(rotator.GetAngle(), 90, 1e-3);
    EXPECT_NEAR(rotator.GetMatrix().GetRotation(), kHalfPi, 1e-4);
    // No time, or time backwards, turns nothing.
    rotator.Update(0);
    rotator.Update(-1);
    EXPECT_NEAR(rotator.GetAngle(), 90, 1e-3);
}

TEST(RotatorTest, DampingSlowsDownToTheMinimumSpeed) {
    TRotator rotator;
    rotator.SetSpeed(100);
    rotator.SetRate(0.5f);
    rotator.SetMinSpeed(20);
    // Each step multiplies the speed by 1 - rate x dt, so 100 x (1 - 0.5 x 0.1) = 95.
    rotator.Update(0.1f);
    EXPECT_FLOAT_EQ(rotator.GetSpeed(), 95);
    // 100 x 0.95^31 is still above 20; the 32nd step falls below and holds.
    UpdateTimes(rotator, 30, 0.1f);
    EXPECT_GT(rotator.GetSpeed(), 20);
    EXPECT_LT(rotator.GetSpeed(), 21);
    EXPECT_NE(rotator.GetRate(), 0);
    // 100 x 0.95^32 ≈ 19.4 falls below the minimum, so the speed is held at 20, the rate is
    // cleared, and later steps leave it there.
    rotator.Update(0.1f);
    EXPECT_EQ(rotator.GetSpeed(), 20);
    EXPECT_EQ(rotator.GetRate(), 0);
    UpdateTimes(rotator, 10, 0.1f);
    EXPECT_EQ(rotator.GetSpeed(), 20);
}

TEST(RotatorTest, WithoutMinimumSpeedItStops) {
    TRotator rotator;
    // The speed shrinks by a factor of 0.9 each step; after 100 steps it reads exactly 0 with the
    // rate cleared, and a further step adds no angle.
    rotator.SetSpeed(1);
    rotator.SetRate(1);
    UpdateTimes(rotator, 100, 0.1f);
    EXPECT_EQ(rotator.GetSpeed(), 0);
    EXPECT_EQ(rotator.GetRate(), 0);
    const float angle = rotator.GetAngle();
    rotator.Update(0.1f);
    EXPECT_EQ(rotator.GetAngle(), angle);
}

TEST(RotatorTest, NegativeDampingSpeedsUpToTheCap) {
    TRotator rotator;
    rotator.SetSpeed(10);
    rotator.SetRate(-1);
    rotator.SetMaxSpeed(15);
    UpdateTimes(rotator, 4, 0.1f);  // 11, 12.1, 13.31, 14.641
    EXPECT_NEAR(rotator.GetSpeed(), 14.641f, 1e-3);
    // The fifth step would give 16.105, over the cap of 15, so the speed is capped and the rate
    // cleared.
    rotator.Update(0.1f);
    EXPECT_EQ(rotator.GetSpeed(), 15);
    EXPECT_EQ(rotator.GetRate(), 0);
}

TEST(RotatorTest, RateIsClamped) {
    const struct {
        float given, stored;
    } cases[] = {{0.3f, 0.3f},
                 {2, 1},
                 {-5000, -1000},
                 {-3, -3},
                 {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        TRotator rotator;
        rotator.SetRate(c.given);
        EXPECT_EQ(rotator.GetRate(), c.stored) << c.given;
    }
}

struct DampingCase {
    float given, stored;
};

class DampingSetterTest : public ::testing::TestWithParam<DampingCase> {};

// Every damping setter of both TScaler and TWaver clamps to 0..1 and stores NaN as 0.
TEST_P(DampingSetterTest, StoresZeroToOne) {
    const DampingCase& c = GetParam();
    TScaler scaler;
    scaler.SetXDamping(c.given);
    scaler.SetYDamping(c.given);
    EXPECT_EQ(scaler.GetXDamping(), c.stored);
    EXPECT_EQ(scaler.GetYDamping(), c.stored);
    TWaver waver;
    waver.SetXDamping(c.given);
    waver.SetYDamping(c.given);
    waver.SetRotDamping(c.given);
    EXPECT_EQ(waver.GetXDamping(), c.stored);
    EXPECT_EQ(waver.GetYDamping(), c.stored);
    EXPECT_EQ(waver.GetRotDamping(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, DampingSetterTest,
                         ::testing::Values(DampingCase{0.25f, 0.25f}, DampingCase{0, 0},
                                           DampingCase{-1, 0}, DampingCase{1, 1}, DampingCase{7, 1},
                                           DampingCase{std::numeric_limits<float>::quiet_NaN(),
                                                       0}));

TEST(ScalerTest, PulsesBetweenOneMinusAndOnePlusTheAmplitude) {
    TScaler scaler;
    scaler.SetXAmplitude(0.2f);
    scaler.SetXSpeed(3.1415927f);
    float low = 2;
    float high = 0;
    // 400 steps of 0.01 s give 4 s of pulse, enough for x to reach both 0.8 and 1.2, while y has
    // no amplitude and stays at 1.
    for (int i = 0; i < 400; ++i) {
        scaler.Update(0.01f);
        low = std::min(low, scaler.GetMatrix().GetScale().x);
        high = std::max(high, scaler.GetMatrix().GetScale().x);
        EXPECT_EQ(scaler.GetMatrix().GetScale().y, 1);
    }
    EXPECT_NEAR(low, 0.8f, 1e-3);
    EXPECT_NEAR(high, 1.2f, 1e-3);
}

// A damped amplitude below 0.5 snaps to 0 at once: the pulse stops.
TEST(ScalerTest, SmallDampedAmplitudeStopsAtOnce) {
    TScaler scaler;
    scaler.SetXAmplitude(0.2f);
    scaler.SetXSpeed(3);
    scaler.SetXDamping(0.001f);
    scaler.Update(0.1f);
    EXPECT_EQ(scaler.GetXAmplitude(), 0);
    EXPECT_EQ(scaler.GetMatrix().GetScale().x, 1);
}

TEST(ScalerTest, ResetEndsThePulseAndDisabledKeepsTheMatrix) {
    TScaler scaler;
    scaler.SetYAmplitude(0.5f);
    scaler.SetYSpeed(2);
    scaler.Update(0.3f);
    const float pulsed = scaler.GetMatrix().GetScale().y;
    EXPECT_NE(pulsed, 1);

    scaler.SetEnabled(false);
    // A disabled scaler neither changes its matrix nor advances its time, which stays at the 0.3
    // of the first update.
    scaler.Update(0.3f);
    EXPECT_EQ(scaler.GetMatrix().GetScale().y, pulsed);
    EXPECT_EQ(scaler.GetTime(), 0.3f);

    scaler.SetEnabled(true);
    // Reset zeroes the time and the amplitude, so the next update leaves y at 1.
    scaler.Reset();
    EXPECT_EQ(scaler.GetTime(), 0);
    EXPECT_EQ(scaler.GetYAmplitude(), 0);
    scaler.Update(0.3f);
    EXPECT_EQ(scaler.GetMatrix().GetScale().y, 1);
}

TEST(WaverTest, OffsetIsNotTurnedByTheTilt) {
    TWaver waver;
    // An amplitude of 10 at speed π/2 on x, and 90 degrees at the same speed on the rotation.
    waver.SetXWave(10, kHalfPi);
    waver.SetRotationWave(90, kHalfPi);
    waver.Update(1);  // sin(pi/2) = 1 for both
    const Vector2 offset = waver.GetMatrix().GetTranslation();
    // The x offset stays along x and is not turned into y by the quarter-turn tilt.
    EXPECT_NEAR(offset.x, 10, 1e-4);
    EXPECT_NEAR(offset.y, 0, 1e-4);
    EXPECT_NEAR(waver.GetMatrix().GetRotation(), kHalfPi, 1e-4);
}

TEST(WaverTest, SettledCallbackRunsOnceWhenAllAmplitudesReachZero) {
    TWaver waver;
    int settled = 0;
    waver.SetSettledCallback([&] { ++settled; });
    waver.Update(0.01f);  // nothing moves: settled at once
    EXPECT_EQ(settled, 1);
    waver.Update(0.01f);
    EXPECT_EQ(settled, 1);

    // 10 x 0.9^k falls below 0.5 at k = 29.
    waver.SetXWave(10, 1);
    // Damping 0.1 multiplies the amplitude by 0.9 on each update whatever the dt, so 10 x 0.9^28 ≈
    // 0.52 is still above 0.5 and the 29th update snaps it to 0.
    waver.SetXDamping(0.1f);
    waver.SetSettledCallback([&] { ++settled; });
    UpdateTimes(waver, 28, 0.01f);
    EXPECT_EQ(settled, 1);
    EXPECT_GT(waver.GetXAmplitude(), 0.5f);
    waver.Update(0.01f);
    EXPECT_EQ(waver.GetXAmplitude(), 0);
    EXPECT_EQ(settled, 2);
    EXPECT_EQ(waver.GetMatrix().GetTranslation().x, 0);
}

TEST(WaverTest, SettledCallbackMayReplaceOrClearItself) {
    TWaver waver;
    int first = 0;
    int second = 0;
    waver.SetSettledCallback([&] {
        ++first;
        waver.SetSettledCallback([&] {
            ++second;
            waver.SetSettledCallback(nullptr);
        });
    });
    // The first update runs the first callback, which installs the second; the second update runs
    // that one, which clears itself, so the third runs nothing.
    waver.Update(0.01f);
    waver.Update(0.01f);
    waver.Update(0.01f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST(WaverTest, ResetRestartsThePhaseOnly) {
    TWaver waver;
    waver.SetYWave(4, 1);
    waver.Update(0.5f);
    const float y = waver.GetMatrix().GetTranslation().y;
    waver.Update(0.5f);
    // Reset zeroes the time but keeps the amplitude of 4, so the next 0.5 s gives the same y as
    // the first 0.5 s did.
    waver.Reset();
    EXPECT_EQ(waver.GetTime(), 0);
    EXPECT_EQ(waver.GetYAmplitude(), 4);
    waver.Update(0.5f);
    EXPECT_EQ(waver.GetMatrix().GetTranslation().y, y);

    waver.SetEnabled(false);
    // Disabled, the waver keeps its last matrix.
    waver.Update(0.5f);
    EXPECT_EQ(waver.GetMatrix().GetTranslation().y, y);
}

TEST(ModifierCloneTest, CopiesRunningState) {
    TRotator rotator;
    rotator.SetSpeed(30);
    rotator.SetRate(0.5f);
    rotator.Update(0.2f);
    // The clone starts from the angle, speed and rate reached after one step, so both match after
    // another step; resetting the original leaves the copy's angle alone.
    auto copy = rotator.Clone();
    rotator.Update(0.2f);
    copy->Update(0.2f);
    EXPECT_EQ(copy->GetMatrix().GetRotation(), rotator.GetMatrix().GetRotation());
    rotator.Reset();
    EXPECT_GT(static_cast<TRotator&>(*copy).GetAngle(), 0);  // the copy kept its own angle

    TScaler scaler;
    scaler.SetXAmplitude(0.3f);
    scaler.SetXSpeed(1);
    scaler.Update(0.4f);
    // The scaler clone carries the time reached at 0.4 s, so both give the same x scale after
    // another 0.1 s.
    auto scalerCopy = scaler.Clone();
    scaler.Update(0.1f);
    scalerCopy->Update(0.1f);
    EXPECT_EQ(scalerCopy->GetMatrix().GetScale().x, scaler.GetMatrix().GetScale().x);
}

}  // namespace
}  // namespace Engine
