// Loading bitmap fonts from generated descriptor files.
#include <gtest/gtest.h>

#include "FontTestSupport.h"
#include "graphics/SimpleFont.h"

namespace Engine {
namespace {

using Testing::Descriptor;
using Testing::DescriptorLayout;
using Testing::FakeImageSource;
using Testing::FontServicesScope;
using Testing::GlyphSpec;
using Testing::TempFolder;

// The accented letter checks that UTF-8 in the character list is decoded into a wide character.
DescriptorLayout ThreeGlyphs() {
    DescriptorLayout spec;
    spec.glyphs = {
        {L'A', 9, 0, 0, 8, 12, 0, 1},
        {L'b', 7, 8, 0, 6, 13, 1, 0},
        {L'\u00E9', 6, 14, 0, 5, 14, 0, -2},  // é, written as UTF-8
    };
    return spec;
}

class FontLoadTest : public ::testing::Test {
protected:
    // The written path is kept, so a test can load the same file again after changing a font
    // setting.
    bool Load(const std::string& text, const std::string& name = "fonts/Test.txt") {
        path = folder.Write(name, text);
        return font.Load("FONT_TEST", path);
    }

    std::shared_ptr<FakeImageSource> images = std::make_shared<FakeImageSource>();
    FontServicesScope services{images};
    TempFolder folder;
    SimpleFont font;
    std::string path;
};

TEST_F(FontLoadTest, GeneratedDescriptorGivesGlyphsMetricsAndImage) {
    ASSERT_TRUE(Load(Descriptor(ThreeGlyphs())));
    // These come from DescriptorLayout's defaults: ascent 10, padding 1, line spacing 2.
    EXPECT_FLOAT_EQ(font.GetAscentValue(), 10.0f);
    EXPECT_FLOAT_EQ(font.GetAscentPadding(), 1.0f);
    EXPECT_FLOAT_EQ(font.GetLineSpacingOffset(), 2.0f);
    // Height: the lowest glyph bottom, offset y + height: max(13, 13, 12).
    EXPECT_FLOAT_EQ(font.GetLineHeight(), 13.0f);
    // The descent is the line height minus the ascent, 13 - 10 = 3; the line advance adds the
    // spacing offset, 13 + 2 = 15.
    EXPECT_FLOAT_EQ(font.GetDescentValue(), 3.0f);
    EXPECT_FLOAT_EQ(font.GetLineAdvance(), 15.0f);
    EXPECT_TRUE(font.HasGlyph(L'A'));
    EXPECT_TRUE(font.HasGlyph(L'\u00E9'));
    EXPECT_FALSE(font.HasGlyph(L'a'));
    // The advances add up: 9 + 7 + 6 = 22.
    EXPECT_FLOAT_EQ(font.MeasureText(L"Ab\u00E9"), 22.0f);
    EXPECT_FLOAT_EQ(font.GetGlyphOffsetX(L'b'), 1.0f);
    EXPECT_FLOAT_EQ(font.GetGlyphOffsetY(L'\u00E9'), -2.0f);

    // The image lies beside the descriptor, named "_" + the layer image.
    std::string folderId = folder.File("fonts");
    // The expected id uses backslashes, so the test rewrites the temp folder's separators to
    // match.
    for (char& c : folderId)
        if (c == '/') c = '\\';
    EXPECT_EQ(images->requests, std::vector<std::string>{folderId + "\\_Test.png flag 1"});
}

// These characters are quotes and list delimiters in the descriptor syntax; quoted, each must
// parse as a plain character.
TEST_F(FontLoadTest, QuotesAndParenthesesAreCharacters) {
    DescriptorLayout spec;
    spec.glyphs = {{L'"', 3, 0, 0, 2, 5, 0, 0},
                   {L')', 4, 2, 0, 3, 5, 0, 0},
                   {L'\'', 5, 5, 0, 1, 5, 0, 0},
                   {L'(', 6, 6, 0, 3, 5, 0, 0}};
    ASSERT_TRUE(Load(Descriptor(spec)));
    EXPECT_FLOAT_EQ(font.MeasureChar(L'"'), 3.0f);
    EXPECT_FLOAT_EQ(font.MeasureChar(L')'), 4.0f);
    EXPECT_FLOAT_EQ(font.MeasureChar(L'\''), 5.0f);
    EXPECT_FLOAT_EQ(font.MeasureChar(L'('), 6.0f);
}

TEST_F(FontLoadTest, LineEndsAndByteOrderMark) {
    DescriptorLayout spec = ThreeGlyphs();
    spec.lineEnd = "\r\n";
    EXPECT_TRUE(Load(Descriptor(spec)));
    EXPECT_FLOAT_EQ(font.MeasureText(L"Ab\u00E9"), 22.0f);
    // A leading byte order mark is skipped, not read as part of the first command.
    EXPECT_TRUE(Load("\xEF\xBB\xBF" + Descriptor(ThreeGlyphs())));
    EXPECT_FLOAT_EQ(font.MeasureText(L"Ab\u00E9"), 22.0f);
}

TEST_F(FontLoadTest, FiveValueTupleEndsTheRectList) {
    // The fifth value's ")" closes the whole list, so the second tuple is
    // never read and 'b' keeps an empty rectangle.
    const std::string text =
        "Define CharList\n('A','b')\n"
        "Define WidthList\n(1,2)\n"
        "Define RectList\n((1,2,3,4,5), (6,7,8,9))\n"
        "CreateLayer               Main;\n"
        "'x' LayerSetAscent Main 0; LayerSetAscentPadding Main 0;"
        " LineSpacingOffset Main 0; LayerSetPointSize Main 0;\n";
    ASSERT_TRUE(Load(text));
    EXPECT_FLOAT_EQ(font.GetLineHeight(), 4.0f);  // 'A' 4 tall; 'b' 0
}

// Two entries for 'a': the first, with advance 9, is kept.
TEST_F(FontLoadTest, WidenAdvancesAndRepeatedCharacters) {
    DescriptorLayout spec;
    spec.glyphs = {{L'a', 9, 0, 0, 10, 5, 2, 0},
                   {L'b', 9, 0, 0, 10, 5, 11, 0},
                   {L'c', 20, 0, 0, 10, 5, 0, 0},
                   {L'a', 50, 0, 0, 1, 5, 0, 0}};
    ASSERT_TRUE(Load(Descriptor(spec)));
    EXPECT_FLOAT_EQ(font.MeasureChar(L'a'), 9.0f);  // the first 'a' stays
    // Widening takes effect only on load, hence the reload. An advance below offset x + width + 1
    // is raised to it: for 'a' that is 2 + 10 + 1 = 13 > 9, while 'c' has 0 + 10 + 1 = 11 < 20 and
    // keeps its advance.
    font.SetWidenAdvances(true);
    ASSERT_TRUE(font.Load("", path));
    EXPECT_FLOAT_EQ(font.MeasureChar(L'a'), 13.0f);  // 2 + 10 + 1
    EXPECT_FLOAT_EQ(font.MeasureChar(L'b'), 9.0f);   // offset 11: left alone
    EXPECT_FLOAT_EQ(font.MeasureChar(L'c'), 20.0f);  // already wide enough
}

TEST_F(FontLoadTest, BadDescriptorsFailCleanly) {
    const std::string good = Descriptor(ThreeGlyphs());
    // Each case changes the good descriptor in one place. The EXPECT_NE catches a pattern that no
    // longer matches, which would otherwise silently test the unchanged text.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"command and list on one line", replaced("Define CharList\n(", "Define CharList (")},
        {"unknown command", replaced("Define KerningValues", "Define Kerning")},
        {"blank line with a space", replaced("\n\n", "\n \n")},
        {"non-number width", replaced("(9, 7, 6)", "(9, seven, 6)")},
        {"empty width", replaced("(9, 7, 6)", "(9, , 6)")},
        {"width beyond an int", replaced("(9, 7, 6)", "(9, 99999999999, 6)")},
        {"more widths than characters", replaced("(9, 7, 6)", "(9, 7, 6, 5)")},
        {"more rectangles than characters", replaced("(14,0,5,14))", "(14,0,5,14), (1,1,1,1))")},
        {"non-number in a rectangle", replaced("(8,0,6,13)", "(8,0,6,1x3)")},
        {"non-number layer value", replaced("LayerSetAscent Main 10;", "LayerSetAscent Main ten;")},
        {"missing point size", replaced("LayerSetPointSize", "LayerSetPointSiz")},
        {"missing layer section", good.substr(0, good.find("CreateLayer"))},
        {"layer without an image name", good.substr(0, good.find("LayerSetImage"))},
        {"cut off in the character list", good.substr(0, good.find("'b'") + 2)},
        {"character list closed inside a quote", replaced("'b'", "'b)")},
        {"cut off in the width list", good.substr(0, good.find("(9, 7") + 4)},
        {"cut off in a rectangle", good.substr(0, good.find("(8,0,6") + 5)},
        {"cut off in the offsets", good.substr(0, good.find("(1, 0)") + 2)},
        {"cut off in the kerning pairs", good.substr(0, good.find("\"c;d\""))},
        {"empty file", ""},
        {"binary noise", std::string("\x00\xFF\xFE\x80(('\"", 9)},
        {"invalid UTF-8 in a list", replaced("'b'", "'\xC3\x28'")},
    };
    // A failed load must leave no glyphs and zero widths behind, even when it fails partway
    // through the file.
    for (const auto& c : cases) {
        EXPECT_FALSE(Load(c.text)) << c.what;
        EXPECT_FALSE(font.HasGlyph(L'A')) << c.what;
        EXPECT_FLOAT_EQ(font.MeasureText(L"Ab"), 0.0f) << c.what;
    }
    EXPECT_FALSE(font.Load("", folder.File("missing.txt")));
}

TEST_F(FontLoadTest, ImageMustComeBackCurrent) {
    // An image that is not texture-current, a null image, and no image source at all each make the
    // load fail.
    images->image->current = false;
    EXPECT_FALSE(Load(Descriptor(ThreeGlyphs())));
    images->image = nullptr;
    EXPECT_FALSE(Load(Descriptor(ThreeGlyphs())));
    // Without an image source no font can load.
    FontServicesScope none(nullptr);
    EXPECT_FALSE(Load(Descriptor(ThreeGlyphs())));
}

// The base Font with nothing overridden refuses to load and measures everything as zero.
TEST(FontBaseTest, EmptyFontMeasuresNothing) {
    class EmptyFont : public Font {
    } font;
    EXPECT_FALSE(font.Load("id", "path"));
    EXPECT_FLOAT_EQ(font.MeasureText(L"abc"), 0.0f);
    EXPECT_FLOAT_EQ(font.MeasureChar(L'a'), 0.0f);
    EXPECT_FLOAT_EQ(font.MeasureCharAfter(L'a', L'b'), 0.0f);
    EXPECT_FALSE(font.HasGlyph(L'a'));
    EXPECT_FLOAT_EQ(font.GetLineAdvance(), 0.0f);
}

}  // namespace
}  // namespace Engine
