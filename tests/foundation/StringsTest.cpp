/*
 * Exercises the engine's string helpers: trimming by a chosen character set, cutting and splitting
 * on separators, byte-wise widening and narrowing, wide-to-UTF-8 encoding, ASCII case mapping and
 * printf-style formatting. Narrow and wide overloads are checked with matching cases. The
 * formatting tests probe the lengths where results are cut: StringPrintf and FormatShortString
 * stop at 2048 characters, while FormatString grows up to 1310720. The last test runs StringPrintf
 * on two threads at once to show that results from concurrent calls do not mix.
 */
#include "foundation/Strings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using Engine::WhitespaceChars;

TEST(StringsTest, TrimsByTheGivenSet) {
    struct Case {
        std::string text, set, right, left, both;
    } cases[] = {
        {"   ", WhitespaceChars::Default, "", "", ""},
        {" a b ", WhitespaceChars::Default, " a b", "a b ", "a b"},
        {"\t\r\nx\n", WhitespaceChars::Default, "\t\r\nx", "x\n", "x"},
        {"", WhitespaceChars::Default, "", "", ""},
        {"xyaxy", "xy", "xya", "axy", "a"},
        {" a\t", WhitespaceChars::Blank, " a\t", "a\t", "a\t"},
    };
    // Blank is a narrower set than Default: the tab in " a\t" survives trimming with Blank, so
    // Blank excludes tab.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Engine::TrimRight(c.text, c.set), c.right);
        EXPECT_EQ(Engine::TrimLeft(c.text, c.set), c.left);
        EXPECT_EQ(Engine::TrimString(c.text, c.set), c.both);
    }
    // A unit above the byte range is kept as text, not trimmed as space.
    EXPECT_EQ(Engine::TrimString(std::wstring(L" \x20AC b\t"), WhitespaceChars::DefaultW),
              L"\x20AC b");
    EXPECT_EQ(Engine::TrimString(std::wstring(L"  "), WhitespaceChars::BlankW), L"");
}

TEST(StringsTest, CutTokenTakesTheTextBeforeTheSeparator) {
    struct Case {
        std::string text, separator;
        bool trim;
        std::string token, rest;
    } cases[] = {
        {"key=value", "=", false, "key", "value"},
        {"novalue", "=", false, "novalue", ""},
        {" key = value ", "=", false, " key ", " value "},
        {" key = value ", "=", true, "key", "value"},
        {" novalue ", "=", true, "novalue", ""},
        {"a::b::c", "::", false, "a", "b::c"},
        {"=x", "=", false, "", "x"},
    };
    // CutToken returns the text before the first separator and leaves only what follows it in the
    // input. When there is no separator, the whole text is the token and the input becomes empty.
    // With trim set, both parts are trimmed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(Engine::CutToken(text, c.separator, c.trim), c.token);
        EXPECT_EQ(text, c.rest);
    }
    std::wstring wide = L" a\x20AC = b ";
    EXPECT_EQ(Engine::CutToken(wide, L"=", true), L"a\x20AC");
    EXPECT_EQ(wide, L"b");
}

TEST(StringsTest, SplitStringKeepsEmptyTokensBetweenSeparators) {
    using List = std::vector<std::string>;
    struct Case {
        std::string text;
        const char* separator;
        bool trim;
        List tokens;
    } cases[] = {
        {" a , b ", ",", true, {"a", "b"}},
        {" a , b ", ",", false, {" a ", " b "}},
        {"a,,b", ",", false, {"a", "", "b"}},
        {"a,", ",", false, {"a", ""}},
        {"a , ", ",", true, {"a", ""}},
        {",", ",", false, {"", ""}},
        {"", ",", false, {}},
        {"  \n ", "\n", true, {}},
        {"  ", ",", false, {"  "}},
        {"one\r\ntwo\r\n", "\n", true, {"one", "two"}},
        {"a--b-c", "--", false, {"a", "b-c"}},
        // An empty separator cannot split; the text stays one token.
        {"a,b", "", false, {"a,b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting from "stale" shows that SplitString replaces the output rather than appending
        // to it, unlike SplitByAnyOf below.
        List out = {"stale"};
        // The cases pin the edge behaviour: an empty text gives no tokens, whitespace-only text
        // with trim on gives none, and two separators in a row give an empty token between them.
        Engine::SplitString(c.text, out, c.separator, c.trim);
        EXPECT_EQ(out, c.tokens);
    }
    std::vector<std::wstring> wide;
    Engine::SplitString(std::wstring(L" x , \x20AC "), wide, L",", true);
    EXPECT_EQ(wide, (std::vector<std::wstring>{L"x", L"\x20AC"}));
}

TEST(StringsTest, SplitByAnyOfAppendsNonEmptyRuns) {
    std::vector<std::string> out = {"kept"};
    // SplitByAnyOf appends to the output, treats each listed character as a separator and drops
    // empty runs, so "//a\\b//c/" adds just three tokens.
    Engine::SplitByAnyOf("//a\\b//c/", out, "\\/");
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "a", "b", "c"}));
    Engine::SplitByAnyOf("///", out, "\\/");
    Engine::SplitByAnyOf("", out, "\\/");
    // Inputs that are empty or made only of separators add nothing, leaving the four entries from
    // before.
    EXPECT_EQ(out.size(), 4u);
}

TEST(StringsTest, WideningAndNarrowingAreByteWise) {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    const std::wstring wide = Engine::StringToWString(bytes);
    ASSERT_EQ(wide.size(), 256u);
    // Each byte, including those from 0x80 up, widens to the unit of the same value, so no sign
    // extension from char reaches the result.
    for (int b = 0; b < 256; ++b) EXPECT_EQ(static_cast<uint32_t>(wide[b]), uint32_t(b));
    EXPECT_EQ(Engine::WStringToString(wide), bytes);
    EXPECT_EQ(Engine::WidenString(bytes), wide);
    // Units above a byte keep only their low byte.
    EXPECT_EQ(Engine::NarrowString(L"\x20AC\x0141"), "\xAC\x41");
}

TEST(StringsTest, WideToUtf8EncodesEachUnitOnItsOwn) {
    struct Case {
        std::wstring text;
        std::string utf8;
    } cases[] = {
        {L"A\x7F", "A\x7F"},
        {std::wstring(1, wchar_t(0xE9)), "\xC3\xA9"},
        {std::wstring(1, wchar_t(0x7FF)), "\xDF\xBF"},
        {std::wstring(1, wchar_t(0x800)), "\xE0\xA0\x80"},
        {std::wstring(1, wchar_t(0x20AC)), "\xE2\x82\xAC"},
        // A lone surrogate, and a pair, each unit in its own 3-byte form.
        {std::wstring(1, wchar_t(0xD800)), "\xED\xA0\x80"},
        {std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, "\xED\xA0\xBD\xED\xB8\x80"},
        // Units beyond 16 bits: 4-byte form, or U+FFFD past Unicode's end.
        {std::wstring(1, wchar_t(0x1F600)), "\xF0\x9F\x98\x80"},
        {std::wstring(1, wchar_t(0x10FFFF)), "\xF4\x8F\xBF\xBF"},
        {std::wstring(1, wchar_t(0x110000)), "\xEF\xBF\xBD"},
        {L"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        // The cases step across each boundary where the encoded length grows, from one byte below
        // 0x80 to four bytes above 0xFFFF.
        EXPECT_EQ(Engine::WideToUtf8(c.text), c.utf8);
    }
}

TEST(StringsTest, CaseMappingLeavesHighBytesAlone) {
    // Only ASCII letters change case; bytes from 0x80 up pass through unchanged.
    EXPECT_EQ(Engine::ToUpper("aBz1_\xE9\xFF"), "ABZ1_\xE9\xFF");
    EXPECT_EQ(Engine::ToLower("AbZ1_\xC9\x80"), "abz1_\xC9\x80");
}

// Text of `length` characters that is not all the same character, so a copy
// from the wrong place or a cut in the wrong spot shows.
std::string Pattern(size_t length) {
    std::string text(length, '\0');
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 23);
    return text;
}

TEST(StringsTest, FormattingKeepsWholeTextsOrCutsAtTheLimit) {
    // The lengths sit on each side of 160 (the local buffer mentioned below), twice 160, and the
    // 2048 cut, so every growth step and the cut are crossed.
    for (size_t length : {0u, 159u, 160u, 161u, 320u, 321u, 2047u, 2048u, 2049u, 100000u}) {
        SCOPED_TRACE(length);
        const std::string text = Pattern(length);
        const std::string cut = text.substr(0, 2048);
        // FormatString returns the whole text at every one of these lengths, while the other two
        // cut at 2048.
        EXPECT_EQ(Engine::FormatString("%s", text.c_str()), text);
        EXPECT_EQ(Engine::StringPrintf("%s", text.c_str()), cut);
        EXPECT_EQ(Engine::FormatShortString("%s", text.c_str()), cut);
    }
    // Texts beyond the largest size FormatString grows to are cut there.
    const std::string huge = Pattern(1310721);
    EXPECT_EQ(Engine::FormatString("%s", huge.c_str()), huge.substr(0, 1310720));
}

TEST(StringsTest, FormattingFollowsPrintfConventions) {
    EXPECT_EQ(Engine::StringPrintf("%s_%03d.png", "frame", 7), "frame_007.png");
    EXPECT_EQ(Engine::FormatString("%d%%, %.2f, %x", 50, 0.126, 255), "50%, 0.13, ff");
    // Arguments past the 160-character local buffer are read twice correctly.
    const std::string longText = Pattern(200);
    EXPECT_EQ(Engine::FormatString("%s|%d|%s", longText.c_str(), 42, "end"), longText + "|42|end");
    // Width and left-justify flags are passed through with printf meaning.
    EXPECT_EQ(Engine::FormatShortString("%5s|%-3d|", "ab", 1), "   ab|1  |");
}

TEST(StringsTest, StringPrintfResultsAreIndependentAcrossThreads) {
    std::atomic<int> mismatches{0};
    auto format = [&mismatches](const char* tag) {
        for (int i = 0; i < 100000; ++i) {
            const std::string expected = std::string(tag) + "-" + std::to_string(i);
            // Both threads update mismatches, hence the atomic. Any result that mixed text from
            // the two threads counts as a mismatch.
            if (Engine::StringPrintf("%s-%d", tag, i) != expected) ++mismatches;
        }
    };
    std::thread first(format, "first");
    std::thread second(format, "second");
    first.join();
    second.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
