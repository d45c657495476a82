/*
 * Exercises TRenderableString layout and drawing against a GridFont that appends one "x,y,text"
 * entry per drawn line to a log. The parameterised cases vary wrapping, newlines, alignment and
 * the box, and compare that log and the total height. The plain tests check four things: layout
 * reruns only after a real change, a missing text or font draws nothing, raw text replaces a table
 * key, and the text colour combines with the owning clip's colour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentTestSupport.h"
#include "graphics/Graphics.h"
#include "graphics/TestSupport.h"
#include "scene/Clip.h"
#include "scene/TRenderableString.h"

namespace Engine {
namespace {

using Testing::GridFont;
using Log = std::vector<std::string>;

// Characters are 10 wide, lines 20 apart, the baseline 8 below the top.
struct LayoutCase {
    const char* name;
    std::wstring text;
    float wrap;
    float boxWidth, boxHeight;
    // As the case names show, hAlign -1, 0 and 1 are left, centre and right, and vAlign 1, 0 and 2
    // are top, middle and bottom; 7 in both falls back to drawing from the origin.
    int hAlign, vAlign;
    Log drawn;  // "x,y,text" per line
    // Twenty per line, counting the empty line a trailing newline leaves.
    float totalHeight;
};

class TextLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TextLayoutTest, PlacesEachLine) {
    const LayoutCase& c = GetParam();
    Log log;
    GridFont font(&log);
    // The string is built from the key, and this table supplies c.text for it.
    Testing::TextTable table({{"KEY", c.text}});
    TRenderableString text("KEY", &font);
    text.SetWrapWidth(c.wrap);
    text.SetBoxSize(c.boxWidth, c.boxHeight);
    text.SetHAlign(c.hAlign);
    text.SetVAlign(c.vAlign);
    Graphics graphics;

    text.Draw(graphics, Transform2D());

    EXPECT_EQ(log, c.drawn);
    EXPECT_FLOAT_EQ(text.GetTotalHeight(), c.totalHeight);
}

// A box is centred on the origin. RightInABox puts a 40-wide line at 200/2 − 40 = 60 and
// LeftInABox at −100; without a box, centring gives −width/2. Vertically, TopInABox starts at
// −100/2 + 8 = −42, MiddleOfABox at −40/2 + 8 = −12 for its two lines, and BottomOfABox at 50 − 40
// + 8 = 18.
INSTANTIATE_TEST_SUITE_P(
    Lines, TextLayoutTest,
    ::testing::Values(
        LayoutCase{"LeftTopFromTheOrigin", L"abc", 0, 0, 0, -1, 1, {"0,8,abc"}, 20},
        LayoutCase{"NewlineSplits", L"ab\ncdef", 0, 0, 0, -1, 1, {"0,8,ab", "0,28,cdef"}, 40},
        LayoutCase{"EscapedNewlineSplits", L"ab\\ncd", 0, 0, 0, -1, 1, {"0,8,ab", "0,28,cd"}, 40},
        LayoutCase{
            "TrailingNewlineAddsAnEmptyLine", L"ab\n", 0, 0, 0, -1, 1, {"0,8,ab", "0,28,"}, 40},
        LayoutCase{"WrapsAtABlank", L"abc def", 45, 0, 0, -1, 1, {"0,8,abc", "0,28,def"}, 40},
        LayoutCase{"CentredInABox", L"abcde", 0, 200, 0, 0, 1, {"-25,8,abcde"}, 20},
        LayoutCase{"CentredWithoutABox", L"abcd", 0, 0, 0, 0, 1, {"-20,8,abcd"}, 20},
        LayoutCase{"RightEndsAtTheOrigin", L"abcd", 0, 0, 0, 1, 1, {"-40,8,abcd"}, 20},
        LayoutCase{"RightInABox", L"abcd", 0, 200, 0, 1, 1, {"60,8,abcd"}, 20},
        LayoutCase{"LeftInABox", L"abcd", 0, 200, 0, -1, 1, {"-100,8,abcd"}, 20},
        LayoutCase{"OtherAlignmentDrawsFromTheOrigin", L"ab", 0, 200, 100, 7, 7, {"0,8,ab"}, 20},
        LayoutCase{"TopInABox", L"a\nb", 0, 0, 100, -1, 1, {"0,-42,a", "0,-22,b"}, 40},
        LayoutCase{"MiddleOfABox", L"a\nb", 0, 0, 100, -1, 0, {"0,-12,a", "0,8,b"}, 40},
        LayoutCase{"BottomOfABox", L"a\nb", 0, 0, 100, -1, 2, {"0,18,a", "0,38,b"}, 40}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(TextContentTest, LaysOutOnlyAfterAChange) {
    GridFont font;
    TRenderableString text("", &font);
    text.SetRawText(L"abc");
    Graphics graphics;
    text.Draw(graphics, Transform2D());
    EXPECT_FALSE(text.IsLayoutDirty());

    text.SetWrapWidth(0.0f);  // the same width
    EXPECT_FALSE(text.IsLayoutDirty());
    // 15 holds one 10-wide character, so the relayout below breaks "abc" into three lines whose
    // widest is 10.
    text.SetWrapWidth(15.0f);
    EXPECT_TRUE(text.IsLayoutDirty());
    text.Relayout();
    EXPECT_EQ(text.GetLines().size(), 3u);
    EXPECT_FLOAT_EQ(text.GetWidestLine(), 10.0f);
}

// Both failing strings must leave the log empty and the graphics font unset; only the drawable one
// logs its line and makes its font current.
TEST(TextContentTest, WithoutATextOrAFontDrawsNothing) {
    Log log;
    GridFont font(&log);
    Testing::TextTable table({{"KNOWN", L"x"}});
    Graphics graphics;

    TRenderableString unknownKey("UNKNOWN", &font);
    unknownKey.Draw(graphics, Transform2D());
    TRenderableString noFont("KNOWN", nullptr);
    noFont.Draw(graphics, Transform2D());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(graphics.GetCurrentFont(), nullptr);

    TRenderableString known("KNOWN", &font);
    known.Draw(graphics, Transform2D());
    EXPECT_EQ(log, Log{"0,8,x"});
    EXPECT_EQ(graphics.GetCurrentFont(), &font);
}

TEST(TextContentTest, SetRawTextForgetsTheKey) {
    Testing::TextTable table({{"KEY", L"from the table"}});
    TRenderableString text("KEY", nullptr);
    EXPECT_EQ(text.GetText(), L"from the table");
    // Raw text drops the key, and the double blank comes back as one.
    text.SetRawText(L"a  b");
    EXPECT_EQ(text.GetTextKey(), "");
    EXPECT_EQ(text.GetText(), L"a b");
    text.SetText("KEY");
    EXPECT_EQ(text.GetTextKey(), "KEY");
    EXPECT_EQ(text.GetText(), L"from the table");
}

// GetTextColor reports the clip's colour, not the one set here, while GetDrawColor multiplies the
// two. Red times half-alpha white gives 0x80FF0000, which is also the colour Draw leaves in the
// graphics.
TEST(TextContentTest, TextColourAnswersTheClipColour) {
    GridFont font;
    auto clip = Clip::CreateNamed("t");
    auto text = std::make_shared<TRenderableString>("", &font);
    clip->SetContent(text);
    text->SetTextColor(Color(255, 0, 0));
    EXPECT_EQ(text->GetTextColor().ToPackedArgb(), 0xFFFFFFFFu);
    EXPECT_EQ(text->GetDrawColor().ToPackedArgb(), 0xFFFF0000u);

    clip->SetColor(Color(255, 255, 255, 128));
    EXPECT_EQ(text->GetTextColor().ToPackedArgb(), 0x80FFFFFFu);
    EXPECT_EQ(text->GetDrawColor().ToPackedArgb(), 0x80FF0000u);

    text->SetRawText(L"x");
    Graphics graphics;
    text->Draw(graphics, Transform2D());
    EXPECT_EQ(graphics.mColor.ToPackedArgb(), 0x80FF0000u);
}

}  // namespace
}  // namespace Engine
