/*
 * Checks the byte-order helpers: 32-bit and 16-bit swaps, by value and in place, the red/blue
 * exchange in a packed colour, and the little-endian readers, which on this host return their
 * input unchanged.
 */
#include "foundation/ByteOrder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ByteOrder, SwapsReverseTheBytes) {
    EXPECT_EQ(Engine::SwapBytes32(0x11223344u), 0x44332211u);
    EXPECT_EQ(Engine::SwapBytes32(0xFF000080u), 0x800000FFu);

    // In place, on values that need not be aligned.
    unsigned char bytes[7] = {0, 0x11, 0x22, 0x33, 0x44, 0x55, 0};
    // At offset one the word starts on an odd address, and the zero bytes at both ends must stay
    // zero, so nothing outside the four bytes may be written.
    Engine::SwapBytes32InPlace(bytes + 1);
    const unsigned char swapped32[7] = {0, 0x44, 0x33, 0x22, 0x11, 0x55, 0};
    EXPECT_EQ(std::memcmp(bytes, swapped32, sizeof bytes), 0);
    // Swaps 0x11, the last byte of the swapped word, with the 0x55 after it.
    Engine::SwapBytes16InPlace(bytes + 4);
    const unsigned char swapped16[7] = {0, 0x44, 0x33, 0x22, 0x55, 0x11, 0};
    EXPECT_EQ(std::memcmp(bytes, swapped16, sizeof bytes), 0);
    // Null pointers need only return without a crash.
    Engine::SwapBytes16InPlace(nullptr);
    Engine::SwapBytes32InPlace(nullptr);
}

struct ColorCase {
    uint32_t color;
    uint32_t swapped;
};

TEST(ByteOrder, SwapRedBlueExchangesTheLowAndThirdBytes) {
    const ColorCase cases[] = {
        {0x11223344u, 0x11443322u}, {0xFF0000FFu, 0xFFFF0000u}, {0x00FF0000u, 0x000000FFu},
        {0x0000FF00u, 0x0000FF00u}, {0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (const ColorCase& c : cases) {
        EXPECT_EQ(Engine::SwapRedBlue(c.color), c.swapped) << std::hex << c.color;
        // The exchange is its own inverse, so each expected value swaps back to its input.
        EXPECT_EQ(Engine::SwapRedBlue(c.swapped), c.color) << std::hex << c.swapped;
    }
}

TEST(ByteOrder, LittleEndianValuesAreUnchangedOnThisHost) {
    // The unchanged-value checks below hold only on a little-endian host.
    ASSERT_TRUE(Engine::HostIsLittleEndian());
    EXPECT_EQ(Engine::LittleEndian16(0x1234), 0x1234);
    EXPECT_EQ(Engine::LittleEndian64(0x0102030405060708ull), 0x0102030405060708ull);
    // And they read stored little-endian bytes.
    const unsigned char stored[8] = {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01};
    uint64_t value;
    std::memcpy(&value, stored, sizeof value);
    EXPECT_EQ(Engine::LittleEndian64(value), 0x0102030405060708ull);
}

}  // namespace
