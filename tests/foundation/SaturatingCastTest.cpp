/*
 * Checks that SaturatingCast converts floating values to integer types by truncating toward zero,
 * clamping to the target type's limits and sending NaN to zero. It also checks that SaturatingAdd
 * and SaturatingSubtract clamp int results at the limits instead of overflowing. Each table row
 * pairs an input with its expected result, so values just inside and just past each limit are both
 * covered.
 */
#include "foundation/SaturatingCast.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(SaturatingCastTest, ToIntFromDouble) {
    struct Case {
        double value;
        int expected;
    } cases[] = {
        {0.0, 0},
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {2147483647.0, 2147483647},
        {2147483647.9, 2147483647},
        {2147483648.0, 2147483647},
        {3e9, 2147483647},
        {3e38, 2147483647},
        {kInf, 2147483647},
        {-2147483648.0, -2147483647 - 1},
        {-2147483648.9, -2147483647 - 1},
        {-2147483649.0, -2147483647 - 1},
        {-3e38, -2147483647 - 1},
        {-kInf, -2147483647 - 1},
        {kNan, 0},
        {-kNan, 0},
    };
    // Truncation decides the values just inside a limit: 2147483647.9 truncates to the maximum and
    // -2147483648.9 to the minimum. 2147483648.0 is the first value past the maximum and is
    // clamped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Engine::SaturatingCast<int>(c.value), c.expected);
    }
}

TEST(SaturatingCastTest, ToIntFromFloat) {
    struct Case {
        float value;
        int expected;
    } cases[] = {
        {12.75f, 12},
        {-12.75f, -12},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {2147483648.0f, 2147483647},
        {-2147483648.0f, -2147483647 - 1},
        {-2147483904.0f, -2147483647 - 1},
        {3e38f, 2147483647},
        {-3e38f, -2147483647 - 1},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    // Near 2^31 a float is exact only in steps of 128 below and 256 above. So 2147483520 is the
    // largest value that can be tested below the limit, and -2147483904 is the next float past
    // -2^31.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Engine::SaturatingCast<int>(c.value), c.expected);
    }
}

TEST(SaturatingCastTest, ToUnsignedAndOtherWidths) {
    EXPECT_EQ(Engine::SaturatingCast<uint32_t>(3e9), 3000000000u);
    EXPECT_EQ(Engine::SaturatingCast<uint32_t>(5e9), 4294967295u);
    // For unsigned targets, -0.9 truncates to 0, while -1.0 and lower are clamped to 0.
    EXPECT_EQ(Engine::SaturatingCast<uint32_t>(-0.9), 0u);
    EXPECT_EQ(Engine::SaturatingCast<uint32_t>(-1.0), 0u);
    EXPECT_EQ(Engine::SaturatingCast<uint32_t>(-3e38), 0u);
    EXPECT_EQ(Engine::SaturatingCast<uint32_t>(kNan), 0u);
    EXPECT_EQ(Engine::SaturatingCast<uint8_t>(255.9f), 255);
    EXPECT_EQ(Engine::SaturatingCast<uint8_t>(256.0f), 255);
    EXPECT_EQ(Engine::SaturatingCast<int16_t>(-40000.0f), -32768);
    EXPECT_EQ(Engine::SaturatingCast<int64_t>(1e19), std::numeric_limits<int64_t>::max());
    // -2^63 is exactly representable in double and is int64's minimum, so it must come through
    // unchanged rather than being treated as out of range.
    EXPECT_EQ(Engine::SaturatingCast<int64_t>(-9223372036854775808.0),
              std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Engine::SaturatingCast<int64_t>(-1e19), std::numeric_limits<int64_t>::min());
    // 123456789012.5 is exact in double, so this row checks truncation on a value wider than 32
    // bits.
    EXPECT_EQ(Engine::SaturatingCast<int64_t>(123456789012.5), 123456789012);
}

TEST(SaturatingCastTest, SumsAndDifferencesAtTheLimits) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const struct {
        int a, b, sum, difference;
    } cases[] = {
        {10, 3, 13, 7},
        {-10, 3, -7, -13},
        {kMax, 1, kMax, kMax - 1},
        {kMax, kMax, kMax, 0},
        {10, kMin, kMin + 10, kMax},
        {-10, kMax, kMax - 10, kMin},
        {kMin, -1, kMin, kMin + 1},
        {kMin, kMin, kMin, 0},
    };
    // The kMin rows trace the clamping: 10 - kMin would be kMax + 11, so it clamps to kMax, and
    // -10 - kMax would be kMin - 9, so it clamps to kMin.
    for (const auto& c : cases) {
        EXPECT_EQ(Engine::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(Engine::SaturatingSubtract(c.a, c.b), c.difference) << c.a << " - " << c.b;
    }
}

}  // namespace
