/*
 * Checks the engine's random generator against std::mt19937 with the top bit of each output masked
 * off, pins its first values, and checks how NextInt, NextFloat and the global free functions are
 * derived from Next. The global tests share one generator, so the fixture reseeds it with 4357
 * after each test and the next test starts from a known state. The near-top seed constants let
 * both NextFloat and RandomFloat be checked at the point where a scaled value meets its limit.
 */
#include "foundation/RandomGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// The generator is the published MT19937 with the top bit of every output
// cleared, so the standard library's engine is the reference.
TEST(RandomGenerator, MatchesReferenceSequence) {
    // Seed 0 is left out here because Seed(0) is treated as the default seed (see
    // SeedZeroMeansDefaultSeed), so it would not match std::mt19937 seeded with 0.
    for (uint32_t seed : {4357u, 5489u, 1u, 0xFFFFFFFFu}) {
        Engine::RandomGenerator generator;
        generator.Seed(seed);
        std::mt19937 reference(seed);
        // Several twists' worth of values.
        for (int i = 0; i < 3000; ++i) {
            // Masking with 0x7FFFFFFF keeps each value in 0..2^31-1, the range that NextFloat and
            // RandomFloat later divide.
            ASSERT_EQ(generator.Next(), reference() & 0x7FFFFFFFu) << "seed " << seed << " #" << i;
        }
    }
}

TEST(RandomGenerator, KnownFirstValues) {
    Engine::RandomGenerator byDefault;
    // A generator that is never seeded still has a fixed start, so this value is the same on every
    // run.
    EXPECT_EQ(byDefault.Next(), 2146374468u);

    Engine::RandomGenerator standard;
    standard.Seed(5489);
    EXPECT_EQ(standard.Next(), 1351727964u);  // 3499211612 with the top bit cleared
}

TEST(RandomGenerator, SeedZeroMeansDefaultSeed) {
    Engine::RandomGenerator zero;
    zero.Seed(0);
    Engine::RandomGenerator fresh;
    // Drawing once before reseeding shows that Seed resets the state, not just the state of a
    // fresh object.
    fresh.Next();  // reseeding restarts the sequence
    fresh.Seed(4357);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(zero.Next(), fresh.Next()) << i;
}

TEST(RandomGenerator, IntAndFloatScaleNext) {
    Engine::RandomGenerator draws;
    Engine::RandomGenerator raw;
    for (uint32_t n : {1u, 2u, 7u, 1000u, 2147483647u, 0xFFFFFFFFu}) {
        for (int i = 0; i < 50; ++i) {
            uint32_t value = draws.NextInt(n);
            // NextInt(n) is the plain remainder of the next raw value, so drawing from both
            // generators in lockstep keeps them aligned. For n = 0xFFFFFFFF the remainder is the
            // raw value itself, since raw values stay below 2^31.
            EXPECT_EQ(value, raw.Next() % n);
            EXPECT_LT(value, n);
        }
    }
    for (float x : {1.0f, 2.5f, -3.0f}) {
        for (int i = 0; i < 50; ++i) {
            // NextFloat divides by 2^31 - 1, so the largest raw value, 2147483647, maps to exactly
            // x.
            EXPECT_EQ(draws.NextFloat(x), static_cast<float>(x * (raw.Next() / 2147483647.0)));
        }
    }
}

// Seed 33475 gives 2147483616 as its 484th value: so close to 2^31 that the
// scaled float rounds up to the limit.
constexpr uint32_t kNearTopSeed = 33475;
constexpr int kDrawsBeforeNearTop = 483;

TEST(RandomGenerator, NextFloatIncludesItsLimit) {
    Engine::RandomGenerator generator;
    generator.Seed(kNearTopSeed);
    for (int i = 0; i < kDrawsBeforeNearTop; ++i) generator.Next();
    EXPECT_EQ(generator.NextFloat(1.0f), 1.0f);
}

class GlobalRandom : public ::testing::Test {
protected:
    void TearDown() override { Engine::SeedRandom(4357); }
};

TEST_F(GlobalRandom, FreeFunctionsDrawFromTheGlobalGenerator) {
    Engine::SeedRandom(12345);
    Engine::RandomGenerator reference;
    reference.Seed(12345);
    EXPECT_EQ(Engine::RandomInt(), reference.Next());
    EXPECT_EQ(Engine::RandomBelow(10), reference.Next() % 10);
    // RandomFloat divides by 2^31, whereas NextFloat divides by 2^31 - 1.
    EXPECT_EQ(Engine::RandomFloat(1.0f), static_cast<float>(reference.Next() / 2147483648.0));
    EXPECT_EQ(&Engine::GlobalRandomGenerator(), &Engine::GlobalRandomGenerator());
}

TEST_F(GlobalRandom, ZeroLimitsReturnZeroWithoutDrawing) {
    Engine::SeedRandom(77);
    EXPECT_EQ(Engine::RandomBelow(0), 0u);
    EXPECT_EQ(Engine::RandomFloat(0.0f), 0.0f);
    EXPECT_EQ(Engine::RandomFloat(-0.0f), 0.0f);
    Engine::RandomGenerator reference;
    reference.Seed(77);
    // The next RandomInt still matches the reference's first value, which shows that the
    // zero-limit calls consumed no draw.
    EXPECT_EQ(Engine::RandomInt(), reference.Next());
}

TEST_F(GlobalRandom, RandomFloatStaysBelowItsLimit) {
    for (float x : {1.0f, -1.0f}) {
        Engine::SeedRandom(kNearTopSeed);
        for (int i = 0; i < kDrawsBeforeNearTop; ++i) Engine::RandomInt();
        float value = Engine::RandomFloat(x);
        EXPECT_LT(std::fabs(value), 1.0f) << x;
        // Where scaling would round up to x, RandomFloat returns the nearest float toward zero
        // instead, so the result stays below the limit in magnitude for negative limits too.
        EXPECT_EQ(value, std::nextafter(x, 0.0f)) << x;
    }
    Engine::SeedRandom(5);
    for (int i = 0; i < 10000; ++i) {
        float value = Engine::RandomFloat(3.0f);
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 3.0f);
    }
}

TEST_F(GlobalRandom, RandomBelowStaysBelowItsLimit) {
    for (uint32_t n : {1u, 2u, 3u, 2147383647u}) {
        for (int i = 0; i < 200; ++i) ASSERT_LT(Engine::RandomBelow(n), n);
    }
}

}  // namespace
