// Text writers over a clip and its shadow siblings, unescaping and
// measuring multi-line texts.
#include <gtest/gtest.h>

#include "game/shell/TextClips.h"
#include "scene/Clip.h"
#include "scene/ContentTestSupport.h"
#include "scene/Scene.h"
#include "scene/TRenderableString.h"
#include "support/TempFolder.h"

namespace {

using Engine::Clip;
using Engine::TRenderableString;

// Dereferenced by the callers without a check, so every clip passed in must hold a renderable
// string.
std::shared_ptr<TRenderableString> TextOf(const std::shared_ptr<Clip>& clip) {
    return Engine::GetClipContentAs<TRenderableString>(clip);
}

// The new child starts with an empty text and no font, so any text the tests read back was put
// there by the writer under test.
std::shared_ptr<Clip> TextClip(const std::shared_ptr<Clip>& parent, const std::string& name) {
    return parent->AddChildNamed(std::make_shared<TRenderableString>("", nullptr), name);
}

// "NameShadow" and "NameShadowRightBottom" are the siblings expected to follow "Name".
// "NameShadowy" starts with the same letters but is expected to stay untouched, so a plain prefix
// match is not enough.
class TextClipsTest : public ::testing::Test {
protected:
    // Gives the key "TITLE" a text, so a key write can be checked by the resolved text as well as
    // by the key.
    Engine::Testing::TextTable texts{{{"TITLE", L"Clinic"}}};
    std::shared_ptr<Clip> root = Clip::CreateNamed("_root");
    std::shared_ptr<Clip> name = TextClip(root, "Name");
    std::shared_ptr<Clip> shadow = TextClip(root, "NameShadow");
    std::shared_ptr<Clip> corner = TextClip(root, "NameShadowRightBottom");
    std::shared_ptr<Clip> stranger = TextClip(root, "NameShadowy");
};

TEST_F(TextClipsTest, TheShadowSiblingsThatExistGetTheText) {
    SetTextClip(name, L"Ann");
    for (const auto& clip : {name, shadow, corner}) EXPECT_EQ(TextOf(clip)->GetText(), L"Ann");
    EXPECT_EQ(TextOf(stranger)->GetText(), L"");

    // A key write stores the key and shows its text from the table on the clip and on each shadow
    // sibling.
    SetTextKeyClip(name, "TITLE");
    for (const auto& clip : {name, shadow, corner}) {
        EXPECT_EQ(TextOf(clip)->GetTextKey(), "TITLE");
        EXPECT_EQ(TextOf(clip)->GetText(), L"Clinic");
    }
    // An empty key clears what the key showed.
    SetTextKeyClip(name, "");
    for (const auto& clip : {name, shadow, corner}) EXPECT_EQ(TextOf(clip)->GetText(), L"");

    // The single byte 0xE9 is expected to arrive as the wide character U+00E9, and on the farthest
    // sibling as well.
    SetTextClipNarrow(name, "B\xe9");
    EXPECT_EQ(TextOf(corner)->GetText(), std::wstring(L"B\u00e9"));
}

TEST_F(TextClipsTest, TheSameTextTwiceLaysNothingOutAgain) {
    SetTextClip(name, L"Ann");
    // Clears the dirty flag, so the next assertions see only what the repeated write does.
    TextOf(name)->Relayout();
    ASSERT_FALSE(TextOf(name)->IsLayoutDirty());
    SetTextClip(name, L"Ann");
    EXPECT_FALSE(TextOf(name)->IsLayoutDirty());
    SetTextClip(name, L"Bob");
    EXPECT_TRUE(TextOf(name)->IsLayoutDirty());
    // The content shows texts unescaped; the same escaped text is no change.
    for (const wchar_t* escaped : {L"a  b", L"one\\ntwo"}) {
        SetTextClip(name, escaped);
        TextOf(name)->Relayout();
        SetTextClip(name, escaped);
        EXPECT_FALSE(TextOf(name)->IsLayoutDirty()) << escaped;
    }
}

TEST(TextClipsByNameTest, SiblingsAreWrittenEvenWithoutATextOnTheNamedClip) {
    TestSupport::TempFolder folder;
    auto scene = Engine::Scene::Create();
    // The loaded "Name" clip has no text content of its own; the shadow sibling added below does.
    ASSERT_TRUE(scene->Load(folder.Write(
        "s.xml", "<scene><root><clip name='Panel'><clip name='Name'/></clip></root></scene>")));
    const auto panel = scene->FindClip("_root.Panel");
    const auto shadow = TextClip(panel, "NameShadowTop");
    // SetTextClip wants a text on the clip itself; by name it does not.
    SetTextClip(panel->FindChild("Name"), L"Ann");
    EXPECT_EQ(TextOf(shadow)->GetText(), L"");
    // Paths are given from below the root, as "Panel.Name", and the write reaches the sibling even
    // though "Name" holds no text.
    SetTextClipByName(scene, "Panel.Name", L"Ann");
    EXPECT_EQ(TextOf(shadow)->GetText(), L"Ann");
    SetTextClipByNameNarrow(scene, "Panel.Name", "Bob");
    EXPECT_EQ(TextOf(shadow)->GetText(), L"Bob");
    SetTextKeyClipByName(scene, "Panel.Name", "KEY");
    EXPECT_EQ(TextOf(shadow)->GetTextKey(), "KEY");
    // Paths start below the root; unknown ones and empty scenes do nothing.
    SetTextClipByName(scene, "_root.Panel.Name", L"Cy");
    SetTextClipByName(scene, "Panel.None", L"Cy");
    SetTextClipByName(nullptr, "Panel.Name", L"Cy");
    // The key write above left the shadow's text empty. An empty text here shows that none of the
    // three "Cy" writes got through.
    EXPECT_EQ(TextOf(shadow)->GetText(), L"");
}

// Each pair is consumed before the scan moves on. With three spaces, the first two collapse to one
// and the third is kept, giving two; four spaces give two. A backslash before a character with no
// escape meaning, or at the very end, is kept as is.
TEST(UnescapeTextTest, PairsAreTakenLeftToRight) {
    const struct {
        std::wstring in;
        std::wstring out;
    } rows[] = {
        {L"a\\nb", L"a\nb"},
        {L"\\\\", L"\\"},
        {L"x  y", L"x y"},
        {L"x   y", L"x  y"},
        {L"x    y", L"x  y"},
        {L"\\\\\\n", L"\\\n"},
        {L"a\\Nb", L"a\\Nb"},
        {L"\\", L"\\"},
        {L"", L""},
    };
    for (const auto& row : rows) {
        std::wstring text = row.in;
        // The return value is the new length of the text, which is changed in place.
        EXPECT_EQ(UnescapeText(text), row.out.size());
        EXPECT_EQ(text, row.out);
    }
}

// Per the rows, this font is 10 wide per character and 20 tall per line. "one\ntwo" gives 30 by
// 40. A trailing newline adds no line. An empty middle line counts, so three lines give 60. Spaces
// around a line are trimmed, and whitespace alone measures zero.
TEST(MeasureMultilineTextTest, WidestLineAndLineCount) {
    Engine::Testing::GridFont font;
    const struct {
        std::wstring text;
        float width;
        float height;
    } rows[] = {
        {L"one\\ntwo", 30.0f, 40.0f},
        {L"one\\nthree", 50.0f, 40.0f},
        {L"one\n", 30.0f, 20.0f},
        {L"one\n\ntwo", 30.0f, 60.0f},
        {L"  one  \n  three ", 50.0f, 40.0f},
        {L"   ", 0.0f, 0.0f},
        {L"", 0.0f, 0.0f},
    };
    for (const auto& row : rows) {
        const Engine::Vector2 size = MeasureMultilineText(&font, row.text);
        EXPECT_EQ(size.x, row.width);
        EXPECT_EQ(size.y, row.height);
    }
    // With no font there is nothing to measure, and the size is zero.
    const Engine::Vector2 none = MeasureMultilineText(nullptr, L"one");
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
}

}  // namespace
