/*
 * Checks FormatArgs: it writes at most size - 1 characters and a terminator, and returns the full
 * formatted length, even when the text is cut or there is no buffer.
 */
#include "foundation/FormatArgs.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int Format(char* buffer, size_t size, const char* format, ...) ENGINE_PRINTF_FORMAT(3, 4);
// Collects the variadic arguments into the va_list that FormatArgs takes.
int Format(char* buffer, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = Engine::FormatArgs(buffer, size, format, args);
    va_end(args);
    return result;
}

TEST(FormatArgs, WritesWithinTheBufferAndReportsTheWholeLength) {
    char buffer[8];
    EXPECT_EQ(Format(buffer, sizeof buffer, "%s-%d", "ab", 42), 5);
    EXPECT_STREQ(buffer, "ab-42");

    // Cut, always terminated, and the length it would have needed.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(Format(buffer, sizeof buffer, "%s", "0123456789"), 10);
    EXPECT_STREQ(buffer, "0123456");

    EXPECT_EQ(Format(nullptr, 0, "%d", 12345), 5);
    buffer[0] = 'x';
    // Size 0 writes nothing, not even a terminator, but still returns the length 1.
    EXPECT_EQ(Format(buffer, 0, "%d", 1), 1);
    EXPECT_EQ(buffer[0], 'x');
}

}  // namespace
