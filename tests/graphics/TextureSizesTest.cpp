/*
 * Checks NextPowerOfTwo against a table: every input up to 1 gives 1, larger values round up to
 * the next power of two, and anything above 2^30 stops at 2^30.
 */
#include "graphics/TextureSizes.h"

#include <gtest/gtest.h>

#include <climits>

namespace Engine {
namespace {

TEST(TextureSizesTest, NextPowerOfTwoRoundsUpAndStopsAtTwoToTheThirty) {
    const struct {
        int n;
        int expected;
    } cases[] = {
        {INT_MIN, 1},
        {-5, 1},
        {0, 1},
        {1, 1},
        {2, 2},
        {3, 4},
        {100, 128},
        {1024, 1024},
        {1025, 2048},
        {1 << 30, 1 << 30},
        {(1 << 30) + 1, 1 << 30},
        {INT_MAX, 1 << 30},
    };
    for (const auto& c : cases) EXPECT_EQ(NextPowerOfTwo(c.n), c.expected) << c.n;
}

}  // namespace
}  // namespace Engine
