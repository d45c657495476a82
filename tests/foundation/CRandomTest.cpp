/*
 * Checks the shared random generator: a fixed sequence from seed 1, replay and range after
 * reseeding, and that draws from two threads at once use up the one sequence with no step lost or
 * repeated.
 */
#include "foundation/CRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

class CRandomTest : public ::testing::Test {
protected:
    // Reseeding with 1 after every test leaves the next test the seed-1 state, whatever this one
    // drew.
    void TearDown() override { Engine::SeedRand(1); }
};

// The classic portable rand() from seed 1.
TEST_F(CRandomTest, SeedOneSequence) {
    Engine::SeedRand(1);
    const int expected[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086};
    for (int value : expected) EXPECT_EQ(Engine::Rand(), value);
}

TEST_F(CRandomTest, SeedingReplaysAndStaysInRange) {
    // 0 and the largest unsigned value are the two ends of the seed range.
    for (unsigned seed : {0u, 1u, 42u, 0xFFFFFFFFu}) {
        Engine::SeedRand(seed);
        std::vector<int> first;
        for (int i = 0; i < 1000; ++i) first.push_back(Engine::Rand());
        Engine::SeedRand(seed);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(Engine::Rand(), first[i]) << seed << " #" << i;
        for (int value : first) {
            ASSERT_GE(value, 0);
            ASSERT_LE(value, Engine::RAND_MAX_VALUE);
        }
    }
}

// Two threads together draw exactly the values one thread would: no step is
// lost or repeated when they race.
TEST_F(CRandomTest, ThreadsShareOneSequence) {
    constexpr int kDraws = 100000;
    Engine::SeedRand(7);
    std::vector<int> expected;
    for (int i = 0; i < 2 * kDraws; ++i) expected.push_back(Engine::Rand());

    Engine::SeedRand(7);
    std::vector<int> a, b;
    auto draw = [](std::vector<int>* out) {
        for (int i = 0; i < kDraws; ++i) out->push_back(Engine::Rand());
    };
    std::thread first(draw, &a);
    std::thread second(draw, &b);
    first.join();
    second.join();
    a.insert(a.end(), b.begin(), b.end());
    // Sorting both lists compares them as multisets, since how the two threads interleave is not
    // fixed; a lost step shows as a missing value, a repeated one as a duplicate.
    std::sort(a.begin(), a.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(a, expected);
}

}  // namespace
