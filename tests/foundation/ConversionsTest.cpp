/*
 * Checks the text conversions. Each returns whether the text was accepted; on failure the bool,
 * int and float readers store the given fallback, while the hex reader leaves its result as it
 * was. Integer and float reading follow atoi and atof, except that values out of range fail.
 */
#include "foundation/Conversions.h"

#include <gtest/gtest.h>

namespace {

TEST(ConversionsTest, StringToBoolAcceptsWordsInAnyCaseAndExactDigits) {
    struct Case {
        const char* text;
        bool ok, value;
    } cases[] = {
        {"TRUE", true, true},    {"true", true, true},    {"tRuE", true, true},
        {"False", true, false},  {"1", true, true},       {"0", true, false},
        {"Yes", false, false},   {"01", false, false},    {"", false, false},
        {" true", false, false}, {"truex", false, false}, {"2", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Because result starts opposite to the fallback, both runs show that an accepted text
        // gives its own value whatever the fallback, and a rejected one gives exactly the
        // fallback.
        for (bool fallback : {false, true}) {
            bool result = !fallback;
            EXPECT_EQ(Engine::StringToBool(c.text, result, fallback), c.ok);
            EXPECT_EQ(result, c.ok ? c.value : fallback);
        }
    }
}

// A lower-case 0x prefix is required, and digits are read up to the first non-hex character. Only
// the low 32 bits are kept: 0xFFFFFFFF gives -1 and 0x100000001 gives 1. On failure result keeps
// its -5.
TEST(ConversionsTest, ParseHexIntNeedsLowerCaseHexPrefix) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"0x1F", true, 31},       {"0xff", true, 255},      {"0xAbC", true, 0xABC},
        {"0x1G", true, 1},        {"0x", true, 0},          {"0x7FFFFFFF", true, 0x7FFFFFFF},
        {"0xFFFFFFFF", true, -1}, {"0x100000001", true, 1}, {"0X1F", false, -5},
        {"1F", false, -5},        {"", false, -5},          {" 0x1", false, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int result = -5;
        EXPECT_EQ(Engine::ParseHexInt(c.text, result), c.ok);
        EXPECT_EQ(result, c.value);
    }
}

// Leading whitespace and a sign are accepted and trailing text is ignored; text with no digits
// gives 0 and still succeeds. A lower-case 0x prefix is read as hex. Values beyond the 32-bit
// range fail and store the fallback 99.
TEST(ConversionsTest, StringToIntReadsLikeAtoiButRejectsOverflow) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"0x1F", true, 31},
        {"0X1F", true, 0},  // the decimal reader stops at the 'X'
        {"12abc", true, 12},
        {"  \t-7", true, -7},
        {"+8", true, 8},
        {"abc", true, 0},
        {"", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 99},
        {"-2147483649", false, 99},
        {"99999999999", false, 99},
        {"999999999999999999999999", false, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int result = -5;
        EXPECT_EQ(Engine::StringToInt(c.text, result, 99), c.ok);
        EXPECT_EQ(result, c.value);
    }
}

// 1e38 fits a float, while 1e39 is above the largest float and fails, storing the fallback 7.
TEST(ConversionsTest, StringToFloatReadsLikeAtofButRejectsOutOfRange) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    } cases[] = {
        {"3.25", true, 3.25f}, {" -1.5x", true, -1.5f}, {"abc", true, 0.0f},
        {"", true, 0.0f},      {"2e3", true, 2000.0f},  {"1e38", true, 1e38f},
        {"1e39", false, 7.0f}, {"-1e39", false, 7.0f},  {"1e400", false, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        float result = -5.0f;
        EXPECT_EQ(Engine::StringToFloat(c.text, result, 7.0f), c.ok);
        EXPECT_FLOAT_EQ(result, c.value);
    }
}

// A failing call must leave nothing behind that makes the next, valid call fail as well.
TEST(ConversionsTest, RangeErrorOfOneCallDoesNotLeakIntoTheNext) {
    int i = 0;
    float f = 0;
    EXPECT_FALSE(Engine::StringToInt("99999999999", i, 1));
    EXPECT_TRUE(Engine::StringToInt("5", i, 1));
    EXPECT_EQ(i, 5);
    EXPECT_FALSE(Engine::StringToFloat("1e400", f, 1.0f));
    EXPECT_TRUE(Engine::StringToFloat("0.5", f, 1.0f));
    EXPECT_FLOAT_EQ(f, 0.5f);
}

TEST(ConversionsTest, ClampFloatKeepsValuesWithinBounds) {
    // Bounds are inclusive: a value equal to a bound comes back unchanged.
    EXPECT_FLOAT_EQ(Engine::ClampFloat(-2.0f, -1.0f, 1.0f), -1.0f);
    EXPECT_FLOAT_EQ(Engine::ClampFloat(2.0f, -1.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(Engine::ClampFloat(0.25f, -1.0f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(Engine::ClampFloat(1.0f, -1.0f, 1.0f), 1.0f);
}

}  // namespace
