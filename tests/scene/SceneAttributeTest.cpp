// The attributes clip elements share, read from a start tag.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "foundation/XMLItem.h"
#include "scene/Scene.h"

using Engine::ClipAttributes;
using Engine::Scene;
using Engine::XMLItem;

namespace {

// A start tag with exact attribute names; the texts live as long as the tag.
class Tag {
public:
    // Members are built in declaration order, so mTexts holds its copies before mItem exists; the
    // pointers passed to SetAttribute point into mTexts, which is destroyed only after mItem.
    Tag(std::initializer_list<std::pair<std::string, std::string>> attributes)
        : mTexts(attributes), mItem(false) {
        for (const auto& attribute : mTexts)
            mItem.SetAttribute(attribute.first.c_str(), attribute.second.c_str());
    }
    const XMLItem& Item() const { return mItem; }
    // Starts from a default ClipAttributes, so any attribute the tag lacks keeps its default, and
    // the scene parser fills in the rest.
    ClipAttributes Read() const {
        ClipAttributes out;
        Scene::ParseCommonClipAttributes(mItem, out);
        return out;
    }

private:
    std::vector<std::pair<std::string, std::string>> mTexts;
    XMLItem mItem;
};

}  // namespace

TEST(SceneAttributes, PlatformMasks) {
    const struct {
        const char* text;
        uint32_t mask;
        bool present;
    } cases[] = {
        {"PC, Mac", 3, true},       {"ipad", 8, true},      {"all,!pc", 1082, true},
        {"!ipad", 0, true},         {"", 1083, false},      {"   ", 0, true},
        {"console", 0, true},       {"all, !mac", 1081, true}, {"idevice", 1080, true},
        {"desktop,,iphonesim", 1043, true}, {"\tpc\r\n", 1, true},
    };
    // The table shows "pc" setting 1 and "mac" setting 2, so "PC, Mac" gives 3, and "all,!pc"
    // takes 1 from the all-value 1083 to give 1082. A value that is present but blank, an unknown
    // word, or a lone negation yields 0 and still returns true.
    for (const auto& c : cases) {
        Tag tag{{"platform", c.text}};
        uint32_t mask = 0;
        // Only an empty value counts as absent: the call returns false and stores the default
        // 1083.
        EXPECT_EQ(Scene::ParsePlatformMask(tag.Item(), "platform", mask, 1083), c.present)
            << c.text;
        EXPECT_EQ(mask, c.mask) << c.text;
        // The cases expect the running platform to overlap a parsed mask exactly when that mask
        // has bit 1, the bit "pc" sets.
        EXPECT_EQ((mask & Scene::GetRunningPlatformMask()) != 0, (c.mask & 1) != 0);
    }
    uint32_t mask = 0;
    // A tag without the attribute behaves like an empty value: the call returns false and writes
    // the default over the caller's 0.
    EXPECT_FALSE(Scene::ParsePlatformMask(Tag{}.Item(), "platform", mask, 1083));
    EXPECT_EQ(mask, 1083u);
}

TEST(SceneAttributes, GroupMasks) {
    const struct {
        const char* text;
        uint32_t mask;
    } cases[] = {
        {"100000", 32}, {"2", 0}, {"101", 5}, {"1 0", 2}, {"", 0xFFFFFFFFu},
        // Only the last 32 digits count.
        {"0111111111111111111111111111111111", 0xFFFFFFFFu},
        {"1000000000000000000000000000000000", 0}, {"x1y1", 3},
    };
    // The text is read as binary digits from the right, and other characters are skipped: "1 0"
    // gives 2 and "x1y1" gives 3, while "2" has no binary digit and gives 0.
    for (const auto& c : cases) {
        Tag tag{{"group", c.text}};
        // No case expects 7, so starting from it shows that every call writes the mask, including
        // the empty case, which writes the default.
        uint32_t mask = 7;
        EXPECT_EQ(Scene::ParseGroupMask(tag.Item(), "group", mask, 0xFFFFFFFFu), *c.text != 0)
            << c.text;
        EXPECT_EQ(mask, c.mask) << c.text;
    }
}

TEST(SceneAttributes, ScaleSpellingsOverrideInOrder) {
    const struct {
        Tag tag;
        float x, y;
    } cases[] = {
        {Tag{{"scale", "2"}, {"scaleY", "3"}}, 2, 3},
        {Tag{{"ScaleX", "2"}, {"scalex", "4"}}, 4, 1},
        {Tag{{"ScaleX", "2"}, {"scaleX", "5"}}, 5, 1},
        {Tag{{"scale", "2"}, {"ScaleY", ""}}, 2, 2},  // empty counts as absent
        {Tag{{"scale", "1e60"}}, 1, 1},                // out of range: default
        {Tag{{"SCALE", "3"}}, 1, 1},                   // names are exact
    };
    // "scale" sets both axes and an axis name overrides it. Of two spellings of the x scale, the
    // second one in each tag wins. An empty value, or one that does not fit a float, leaves the
    // earlier value or the default.
    for (const auto& c : cases) {
        const ClipAttributes a = c.tag.Read();
        EXPECT_FLOAT_EQ(a.mScaleX, c.x);
        EXPECT_FLOAT_EQ(a.mScaleY, c.y);
    }
}

TEST(SceneAttributes, DefaultsAndTypedValues) {
    // With no attributes every field takes its default, and the platform default matches the 1083
    // passed to ParsePlatformMask above.
    const ClipAttributes defaults = Tag{}.Read();
    EXPECT_TRUE(defaults.mVisible);
    EXPECT_FALSE(defaults.mFlipH || defaults.mFlipV || defaults.mDrawCenter ||
                 defaults.mDrawAbsolute || defaults.mAbsoluteSize);
    EXPECT_EQ(static_cast<uint32_t>(defaults.mColor), 0xffffffffu);
    EXPECT_EQ(static_cast<uint32_t>(defaults.mCenterColor), 0xff000000u);
    EXPECT_EQ(defaults.mGroupMask, 0xFFFFFFFFu);
    EXPECT_EQ(defaults.mPlatformMask, 1083u);

    const ClipAttributes a = Tag{{"color", "0x80FF0000"}, {"CenterColor", "red"},
                                 {"visible", "FALSE"},    {"bFlipH", "1"},
                                 {"bFlipV", "maybe"},     {"rotate", "-90"},
                                 {"transx", "12.5"},      {"transy", "abc"},
                                 {"name", "n"},           {"id", ""}}
                                .Read();
    // The hex text keeps all 32 bits, including alpha 0x80.
    EXPECT_EQ(static_cast<uint32_t>(a.mColor), 0x80FF0000u);
    EXPECT_EQ(a.mCenterColor, 0);  // a word reads as the number 0
    // visible defaults to true, so "FALSE" must be read as a false value rather than ignored; "1"
    // sets bFlipH, and "maybe" leaves bFlipV false.
    EXPECT_FALSE(a.mVisible);
    EXPECT_TRUE(a.mFlipH);
    EXPECT_FALSE(a.mFlipV);
    EXPECT_FLOAT_EQ(a.mRotation, -90.0f);
    EXPECT_FLOAT_EQ(a.mX, 12.5f);
    // "abc" is not a number and reads as 0 rather than failing the tag.
    EXPECT_FLOAT_EQ(a.mY, 0.0f);
    EXPECT_EQ(a.mName, "n");
    EXPECT_EQ(a.mId, "");
}

TEST(SceneAttributes, ScreenAnchorOffsets) {
    const struct {
        Tag tag;
        float x, y;
    } cases[] = {
        {Tag{{"ScreenAlign", "right"}}, 1024, 0},
        {Tag{{"ScreenVAlign", "center"}}, 0, 384},
        {Tag{{"ScreenAlign", "center"}, {"ScreenVAlign", "bottom"}}, 512, 768},
        {Tag{{"ScreenAlign", "Center"}}, 0, 0},  // compared exactly
        {Tag{{"ScreenAlign", "bottom"}, {"ScreenVAlign", "right"}}, 0, 0},
        {Tag{{"ScreenAlign", "left"}}, 0, 0},
    };
    // "right" gives the full width 1024 and a horizontal "center" gives half of it, 512;
    // vertically, "center" gives 384 and "bottom" 768. Words in the wrong attribute, and "left",
    // give no offset.
    for (const auto& c : cases) {
        const Engine::Vector2 offset = c.tag.Read().GetScreenAlignOffset();
        EXPECT_FLOAT_EQ(offset.x, c.x);
        EXPECT_FLOAT_EQ(offset.y, c.y);
    }
}

TEST(SceneAttributes, TypedReadsTreatEmptyAsAbsent) {
    Tag tag{{"i", ""}, {"f", "1e99"}, {"b", "yes"}, {"s", ""}, {"t", "x"}};
    int i = 0;
    // An empty value is absent: the call returns false and writes its default, here 9.
    EXPECT_FALSE(Scene::ReadIntAttribute(tag.Item(), "i", i, 9));
    EXPECT_EQ(i, 9);
    float f = 0;
    EXPECT_FALSE(Scene::ReadFloatAttribute(tag.Item(), "f", f, 2.0f));  // conversion failed
    EXPECT_FLOAT_EQ(f, 2.0f);
    bool b = false;
    // "yes" is not accepted as a boolean, so the call fails and writes the default true.
    EXPECT_FALSE(Scene::ReadBoolAttribute(tag.Item(), "b", b, true));
    EXPECT_TRUE(b);
    std::string s = "keep";
    // ReadStringAttribute takes no default: on an empty value it returns false and leaves "keep"
    // as it was.
    EXPECT_FALSE(Scene::ReadStringAttribute(tag.Item(), "s", s));
    EXPECT_EQ(s, "keep");
    EXPECT_TRUE(Scene::ReadStringAttribute(tag.Item(), "t", s));
    EXPECT_EQ(s, "x");
}
