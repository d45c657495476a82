/*
 * Tests ParseParameters, which splits "name=value;name=value" text into an ordered ParameterList,
 * and TokenizeParameters, which yields the typed tokens underneath. Each parse starts from a list
 * and an error string that hold stale data. This shows that a call replaces the list, and that a
 * failure leaves the list empty and overwrites the error, sometimes with empty text. Every case is
 * parsed a second time with a null error pointer and must give the same success flag.
 */
#include "foundation/ParameterStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::ParameterList;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Flattens a list into name/value pairs so a whole result, order included, compares with one
// EXPECT_EQ.
Pairs ToPairs(const ParameterList& list) {
    Pairs pairs;
    for (const Engine::NamedValue& value : list) pairs.emplace_back(value.mName, value.mValue);
    return pairs;
}

TEST(ParameterStringsTest, ParsesTheGamesParameterStrings) {
    struct Case {
        const char* text;
        bool ok;
        Pairs pairs;
        std::string error;
    };
    const Case cases[] = {
        {"enable=1", true, {{"enable", "1"}}, ""},
        {"id=main;action=enter", true, {{"id", "main"}, {"action", "enter"}}, ""},
        {"action=play;mode=career;id=12",
         true,
         {{"action", "play"}, {"mode", "career"}, {"id", "12"}},
         ""},
        {"name=Music Volume;value=0.50", true, {{"name", "Music"}}, ""},
        // A bare value runs to the next separator.
        {"a=1 b=2", true, {{"a", "1 b=2"}}, ""},
        {"file=a.png", true, {{"file", "a.png"}}, ""},
        {"msg=\"say \\\"hi\\\"\\n\"", true, {{"msg", "say \"hi\"\n"}}, ""},
        {"q=\"it\\'s\\ta\\\\b\\r\"", true, {{"q", "it's\ta\\b\r"}}, ""},
        {"q=\"\\q\"", true, {{"q", "\\q"}}, ""},
        {"q=\"\"", true, {{"q", ""}}, ""},
        {"x=", true, {{"x", ""}}, ""},
        {"  _k1 = v ; k2=w", true, {{"_k1", "v"}, {"k2", "w"}}, ""},
        {"a=1;", true, {{"a", "1"}}, ""},
        // Any token but a separator ends the list.
        {"a=\"x\" junk=1", true, {{"a", "x"}}, ""},
        {"", true, {}, ""},
        {" \t ", true, {}, ""},
        {"=1", false, {}, ""},
        {"a=1;;b=2", false, {}, ""},
        {"x;y=1", false, {}, "Syntax error: unexpected symbol."},
        {"x", false, {}, "Syntax error: unexpected symbol."},
        // The 1 takes the name x into a bare value.
        {"x 1", false, {}, ""},
        {"a=\"open",
         false,
         {},
         "Failed to parse parameters \"a=\"open\". String \"open\" is not closed."},
        // A quote after an escaped backslash counts as escaped too.
        {"a=\"\\\\\"",
         false,
         {},
         "Failed to parse parameters \"a=\"\\\\\"\". String \"\"\" is not closed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The stale entry shows the parse replaces the list rather than appending to it.
        ParameterList list{{"stale", "entry"}};
        std::string error = "stale";
        EXPECT_EQ(Engine::ParseParameters(list, c.text, &error), c.ok);
        EXPECT_EQ(ToPairs(list), c.pairs);
        if (!c.ok) {
            EXPECT_EQ(error, c.error);
        }
        // The error text is optional.
        EXPECT_EQ(Engine::ParseParameters(list, c.text, nullptr), c.ok);
    }
}

TEST(ParameterStringsTest, TokensKeepTheirKinds) {
    using Token = Engine::ParameterToken;
    // The list starts non-empty to show it is replaced. The quotes are stripped from the
    // QuotedString text, and "7" is a BareValue even though no "=" comes before it.
    Engine::ParameterTokens tokens{{Token::Name, "stale"}};
    std::string error;
    ASSERT_TRUE(Engine::TokenizeParameters("a=b.c;\"q\" 7", error, tokens));
    std::vector<std::pair<Token::Type, std::string>> seen;
    for (const Token& token : tokens) seen.emplace_back(token.mType, token.mText);
    const std::vector<std::pair<Token::Type, std::string>> expected = {
        {Token::Name, "a"},      {Token::Assign, "="},       {Token::BareValue, "b.c"},
        {Token::Separator, ";"}, {Token::QuotedString, "q"}, {Token::BareValue, "7"},
    };
    EXPECT_EQ(seen, expected);
}

TEST(ParameterStringsTest, LongStringsEndCleanly) {
    ParameterList list;
    std::string error;
    // Two characters of "k=" plus 9998 give a 10000-character text, and the value comes back
    // whole.
    const std::string longValue = "k=" + std::string(9998, 'v');
    ASSERT_TRUE(Engine::ParseParameters(list, longValue, &error));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].mValue.size(), 9998u);

    std::string manyPairs;
    while (manyPairs.size() < 10000) manyPairs += "a=1;";
    EXPECT_TRUE(Engine::ParseParameters(list, manyPairs, &error));
    EXPECT_EQ(list.size(), 2500u);

    // The message names the whole text, cut to the formatter's limit.
    const std::string open = "k=\"" + std::string(9997, 's');
    // Three characters of "k=\"" plus 9997 give 10000 characters with an unclosed quote. The
    // failure empties the 2500-entry list left by the previous parse.
    EXPECT_FALSE(Engine::ParseParameters(list, open, &error));
    EXPECT_EQ(error.rfind("Failed to parse parameters \"k=\"sss", 0), 0u);
    EXPECT_LE(error.size(), 2048u);
    EXPECT_TRUE(list.empty());

    // The same long text and a short one go to ReportEvent, and the test only requires that both
    // calls return.
    Engine::ReportEvent("LEVEL", open);
    Engine::ReportEvent("PAUSE", "enable=1");
}

}  // namespace
