#include "graphics/LerpColor.h"

#include <gtest/gtest.h>

#include <limits>

namespace Engine {
namespace {

struct LerpCase {
    uint32_t first;
    uint32_t second;
    float t;
    uint32_t expected;
};

TEST(LerpColorTest, BlendsEachByteAndTruncates) {
    const LerpCase cases[] = {
        {0xFF000000u, 0x00FFFFFFu, 0.5f, 0x7F7F7F7Fu},  // 127.5 truncates to 127
        {0xFF0000FFu, 0xFFFF0000u, 0.5f, 0xFF7F007Fu},
        {0x12345678u, 0x9ABCDEF0u, 0.0f, 0x12345678u},
        {0x12345678u, 0x9ABCDEF0u, 1.0f, 0x9ABCDEF0u},
        {0x00000000u, 0xFFFFFFFFu, 0.25f, 0x3F3F3F3Fu},  // 63.75
        // t is not clamped; the low eight bits are kept.
        {0x10101010u, 0x20202020u, 2.0f, 0x30303030u},
        {0x00000000u, 0x10101010u, -1.0f, 0xF0F0F0F0u},
        {0x00000000u, 0xFF000000u, 1.5f, 0x7E000000u},  // 382 & 0xFF
    };
    for (const LerpCase& c : cases) {
        uint32_t out = 0xDEADBEEFu;
        LerpColor(c.first, c.second, out, c.t);
        EXPECT_EQ(out, c.expected) << std::hex << c.first << " " << c.second << " t=" << c.t;
    }
}

TEST(LerpColorTest, ValuesThatDoNotFitAnIntGiveZeroBytes) {
    uint32_t out = 1;
    LerpColor(0x11111111u, 0x11111111u, out, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(out, 0u);
    LerpColor(0x00000000u, 0xFF000000u, out, 1e30f);
    EXPECT_EQ(out, 0u);
    // Equal bytes do not move whatever t is, as long as the product is finite.
    LerpColor(0x11223344u, 0x11223344u, out, 1e30f);
    EXPECT_EQ(out, 0x11223344u);
}

}  // namespace
}  // namespace Engine
