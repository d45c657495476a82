/*
 * Checks that SetEmpty zeroes position and size, negative values included, and that a
 * default-constructed IntRect starts all zero.
 */
#include "foundation/IntRect.h"

#include <gtest/gtest.h>

TEST(IntRectTest, SetEmptyZeroesAllFour) {
    IntRect r(-3, 4, 50, 60);
    r.SetEmpty();
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.width, 0);
    EXPECT_EQ(r.height, 0);

    const IntRect fresh;
    EXPECT_EQ(fresh.x, 0);
    EXPECT_EQ(fresh.y, 0);
    EXPECT_EQ(fresh.width, 0);
    EXPECT_EQ(fresh.height, 0);
}
