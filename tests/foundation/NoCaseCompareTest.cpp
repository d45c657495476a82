/*
 * Checks the case-ignoring comparisons. These cover byte strings lowered by ASCII rules and
 * ordered as unsigned bytes, and a counted form that stops after n characters. They also cover a
 * wide form lowered by a locale's rules, and path equality that skips every slash and backslash.
 * Each table case runs in both argument orders.
 */
#include "foundation/NoCaseCompare.h"

#include <gtest/gtest.h>

#include <locale>
#include <string>

namespace {

// Reduces any comparison result to -1, 0 or 1, since only its sign is checked.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

struct CompareCase {
    std::string a;
    std::string b;
    int sign;
};

TEST(CompareNoCase, OrdersTheLoweredBytes) {
    const CompareCase cases[] = {
        {"", "", 0},
        {"Hello", "hELLO", 0},
        {"abc", "abd", -1},
        {"ABD", "abc", 1},
        {"ab", "abc", -1},
        {"abc", "AB", 1},
        // Letters compare lowered: "_" (0x5F) lies between "Z" and "a".
        {"a_", "aZ", -1},
        // Bytes above 0x7F are unsigned and keep their case.
        {"\xE9", "e", 1},
        {"\xC9", "\xE9", -1},
    };
    for (const CompareCase& c : cases) {
        EXPECT_EQ(Sign(Engine::CompareNoCase(c.a, c.b)), c.sign) << c.a << " / " << c.b;
        // Swapping the arguments must flip the sign, so each case also checks antisymmetry.
        EXPECT_EQ(Sign(Engine::CompareNoCase(c.b, c.a)), -c.sign) << c.b << " / " << c.a;
    }
}

TEST(CompareNoCase, TheCountedFormLooksAtMostThatFar) {
    // The first five characters match ignoring case; at the sixth, 'd' orders below 'f'.
    EXPECT_EQ(Engine::CompareNoCaseN("GAME_de", "game_fr", 5), 0);
    EXPECT_LT(Engine::CompareNoCaseN("GAME_de", "game_fr", 6), 0);
    // A limit past both ends stops at the terminators, so a shorter prefix orders first; a limit
    // of zero compares nothing and reports equal.
    EXPECT_EQ(Engine::CompareNoCaseN("ab", "AB", 10), 0);
    EXPECT_LT(Engine::CompareNoCaseN("ab", "ABc", 10), 0);
    EXPECT_EQ(Engine::CompareNoCaseN("x", "y", 0), 0);
}

TEST(CompareNoCaseWide, LowersAsciiAndWithALocaleItsLetters) {
    EXPECT_EQ(Engine::CompareNoCaseWide(L"Player One", L"PLAYER one"), 0);
    EXPECT_LT(Engine::CompareNoCaseWide(L"alpha", L"Beta"), 0);
    EXPECT_GT(Engine::CompareNoCaseWide(L"alpha2", L"ALPHA"), 0);
    // The classic rules leave other letters alone.
    EXPECT_NE(Engine::CompareNoCaseWide(L"\u00C9T\u00C9", L"\u00E9t\u00E9"), 0);

    std::locale utf8;
    try {
        utf8 = std::locale("C.UTF-8");
    } catch (const std::exception&) {
        // Hosts without this locale skip the rest; the checks above have already run.
        GTEST_SKIP() << "no C.UTF-8 locale";
    }
    EXPECT_EQ(Engine::CompareNoCaseWide(L"\u00C9T\u00C9", L"\u00E9t\u00E9", utf8), 0);
    // Under this locale U+00C9 lowers to U+00E9, which orders above 'a'.
    EXPECT_LT(Engine::CompareNoCaseWide(L"a", L"\u00C9", utf8), 0);
}

struct PathCase {
    const char* a;
    const char* b;
    bool equal;
};

TEST(PathsEqual, IgnoresCaseAndSkipsSeparators) {
    const PathCase cases[] = {
        {"data/x.png", "DATA\\X.PNG", true},
        {"data/x.png", "datax.png", true},
        {"a/b", "ab", true},
        {"A\\B", "/ab/", true},
        {"//a//", "a", true},
        {"", "", true},
        {"", "///", true},
        {"", "a", false},
        {"data/x.png", "data/x.jpg", false},
        {"data/x.png", "data/x.png2", false},
        {"data/x.png/", "data/x.pn", false},
        {"data.x", "data/x", false},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(Engine::PathsEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(Engine::PathsEqual(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

}  // namespace
