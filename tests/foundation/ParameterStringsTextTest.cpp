/*
 * Covers text helpers. ExpandVariables and ExpandVariablesW replace "$(NAME)" with text from the
 * installed ITextTable. WrapTextLines splits text into lines that fit a width, measured through
 * IGlyphMeasure. UnescapeText and the force-image flag are covered too. The TextTable fake
 * registers itself on construction and unregisters on destruction, so expansion sees a table only
 * while one is alive. FixedFont gives every character the same advance, so each break point can be
 * worked out by counting characters.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/ForceImageFlag.h"
#include "foundation/IGlyphMeasure.h"
#include "foundation/ITextTable.h"
#include "foundation/Strings.h"
#include "foundation/TextVariables.h"
#include "foundation/TextWrap.h"
#include "foundation/UnescapeText.h"

namespace {

// Only one instance should live at a time, because each constructor overwrites the engine's
// registration and each destructor clears it to null.
class TextTable : public Engine::ITextTable {
public:
    explicit TextTable(std::map<std::string, std::wstring> texts) : texts_(std::move(texts)) {
        Engine::SetTextTable(this);
    }
    ~TextTable() { Engine::SetTextTable(nullptr); }
    bool TryGetText(const std::string& id, std::wstring& text) override {
        // The id is logged before the search, so misses are recorded too.
        asked.push_back(id);
        auto found = texts_.find(id);
        // On a miss the output is left untouched, and the expander keeps the "$(NAME)" token as
        // written.
        if (found == texts_.end()) return false;
        text = found->second;
        return true;
    }
    std::vector<std::string> asked;

private:
    std::map<std::string, std::wstring> texts_;
};

TEST(ParameterStringsTextTest, VariablesExpandFromTheTextTable) {
    TextTable table({{"PLAYER", L"Ann"},
                     {"A", L"$(B)"},
                     {"B", L"b"},
                     {"SELF", L"[$(SELF)]"},
                     {"EURO", L"\u20AC"}});
    struct Case {
        const wchar_t* text;
        const wchar_t* expanded;
    };
    // The tokens to replace are found in the original text. So "$(A)" alone yields "$(B)"
    // unexpanded, while "$(B) $(A)" replaces A first and then every B, inserted ones included.
    // Unknown names, an unclosed "$(PLAYER" and the nested "$($(PLAYER)" stay literal.
    const Case cases[] = {
        {L"Hello $(PLAYER)!", L"Hello Ann!"},
        {L"Hello $(NOBODY)!", L"Hello $(NOBODY)!"},
        {L"$(PLAYER)$(PLAYER) $(PLAYER", L"AnnAnn $(PLAYER"},
        // Tokens are replaced in ascending order, so A's text is expanded by B.
        {L"$(B) $(A)", L"b b"},
        {L"$(A)", L"$(B)"},
        // A text holding its own token is inserted once per occurrence.
        {L"$(SELF)$(SELF)", L"[$(SELF)][$(SELF)]"},
        {L"$($(PLAYER)", L"$($(PLAYER)"},
        {L"no variables", L"no variables"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::WideToUtf8(c.text));
        EXPECT_EQ(Engine::ExpandVariablesW(c.text), c.expanded);
    }
    // The narrow form uses the same table and returns UTF-8, so the table's wide euro sign comes
    // back as UTF-8 bytes.
    EXPECT_EQ(Engine::ExpandVariables("cost: $(EURO)5, $(PLAYER)"),
              "cost: \xE2\x82\xAC"
              "5, Ann");
    EXPECT_EQ(Engine::ExpandVariables("$(MISSING)"), "$(MISSING)");
}

TEST(ParameterStringsTextTest, WithoutATextTableNothingExpands) {
    // No TextTable exists here, since the one from the previous test was destroyed when that test
    // ended.
    EXPECT_EQ(Engine::ExpandVariablesW(L"Hello $(PLAYER)!"), L"Hello $(PLAYER)!");
}

// Every character, blanks included, is `advance` wide.
class FixedFont : public Engine::IGlyphMeasure {
public:
    explicit FixedFont(float advance) : advance_(advance) {}
    float MeasureChar(wchar_t) override { return advance_; }

private:
    float advance_;
};

TEST(ParameterStringsTextTest, WrapsAtBlanksAndLineFeeds) {
    FixedFont font(10);
    struct Case {
        const wchar_t* text;
        float width;
        std::vector<std::wstring> lines;
    };
    // Every character is 10 wide, so "aa bb" is 50. It fits width 60 and breaks at width 50. In
    // "abcdef" at width 30, "abc" would reach 30, so the break comes before c. A trailing line
    // feed adds no empty line, but each leading one does. Widths of 0 or less still move forward
    // by one character per line.
    const Case cases[] = {
        {L"aa bb cc", 60, {L"aa bb", L"cc"}},
        // A line that reaches the width exactly breaks.
        {L"aa bb cc", 50, {L"aa", L"bb", L"cc"}},
        {L"aa bb cc", 1000, {L"aa bb cc"}},
        {L"a\nb", 1000, {L"a", L"b"}},
        {L"ab\n", 1000, {L"ab"}},
        {L"\n\nx", 1000, {L"", L"", L"x"}},
        // Without a blank the line breaks before the character that filled it.
        {L"abcdef", 30, {L"ab", L"cd", L"ef"}},
        {L"abc de", 40, {L"abc", L"de"}},
        // Characters wider than the width take a line each.
        {L"abc", 5, {L"a", L"b", L"c"}},
        {L"abc", 0, {L"a", L"b", L"c"}},
        {L"abc", -3, {L"a", L"b", L"c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Engine::WideToUtf8(c.text) << " / " << c.width);
        // The vector starts non-empty to show WrapTextLines replaces its contents.
        std::vector<std::wstring> lines{L"stale"};
        Engine::WrapTextLines(lines, &font, c.text, c.width);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(ParameterStringsTextTest, WrappingNeedsAFontAndText) {
    FixedFont font(10);
    std::vector<std::wstring> lines{L"stale"};
    // Both a null font and empty text clear the lines rather than leaving the old contents.
    Engine::WrapTextLines(lines, nullptr, L"text", 100);
    EXPECT_TRUE(lines.empty());
    lines.assign(1, L"stale");
    Engine::WrapTextLines(lines, &font, L"", 100);
    EXPECT_TRUE(lines.empty());
}

TEST(ParameterStringsTextTest, LongTextsWrapToTheEndAtAnyWidth) {
    FixedFont font(10);
    std::wstring text;
    while (text.size() < 10000) text += L"word ";
    // The widths cover no room at all, a negative width, room for two characters but not three,
    // and room for everything.
    for (float width : {0.0f, -1.0f, 25.0f, 1e9f}) {
        SCOPED_TRACE(width);
        std::vector<std::wstring> lines;
        Engine::WrapTextLines(lines, &font, text, width);
        size_t characters = 0;
        for (const std::wstring& line : lines) characters += line.size();
        // Every character except the blanks that became breaks is kept.
        EXPECT_GE(characters, 8000u);
        EXPECT_LE(characters, text.size());
    }
}

TEST(ParameterStringsTextTest, UnescapesPairsFromTheLeft) {
    struct Case {
        const wchar_t* text;
        const wchar_t* unescaped;
    };
    // "\n" and "\N" become a line feed and "\\" a backslash. Pairs are read from the left, so
    // "\\\n" gives a backslash and then a line feed. A "\t" or a lone trailing backslash stays.
    // Each pair of blanks becomes one, so three blanks give two and four also give two.
    const Case cases[] = {
        {L"a\\nb", L"a\nb"},   {L"a\\Nb", L"a\nb"},  {L"a\\\\nb", L"a\\nb"},
        {L"\\\\\\n", L"\\\n"}, {L"x  y", L"x y"},    {L"x   y", L"x  y"},
        {L"x    y", L"x  y"},  {L"\\t\\", L"\\t\\"}, {L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::WideToUtf8(c.text));
        std::wstring text = c.text;
        Engine::UnescapeText(text);
        EXPECT_EQ(text, c.unescaped);
    }
}

TEST(ParameterStringsTextTest, ForceImageFlagIsStored) {
    // The flag must start false, so no earlier test may leave it set, and it is set back to false
    // at the end.
    EXPECT_FALSE(Engine::GetForceImageFlag());
    Engine::SetForceImageFlag(true);
    EXPECT_TRUE(Engine::GetForceImageFlag());
    Engine::SetForceImageFlag(false);
    EXPECT_FALSE(Engine::GetForceImageFlag());
}

}  // namespace
