// Scene variables: typed struct field reads, copies and the text-key prefix.
#include <gtest/gtest.h>

#include <string>

#include "scene/StripTextKeyPrefix.h"
#include "scene/sVar.h"

using Engine::sVar;

namespace {

// A struct variable is one whose mFields list is set. The fields are name and text pairs, read by
// the typed getters.
std::shared_ptr<sVar> MakeStruct(std::initializer_list<sVar::Field> fields) {
    auto variable = std::make_shared<sVar>();
    variable->mFields = std::make_shared<sVar::FieldList>(fields);
    return variable;
}

}  // namespace

// Each getter returns whether the field was found and writes the default when it was not. A found
// field whose text is not a bool word, like "yes", returns true but still yields the default.
// Names must match exactly: case counts, a prefix does not match, and a null name finds nothing.
TEST(VariableGetters, StructFields) {
    const auto cfg = MakeStruct({{"Flag", "yes"}, {"Speed", "2.5"}, {"name", "Cfg"}});
    float speed = 0;
    EXPECT_TRUE(cfg->GetFloat("Speed", speed, 1.0f));
    EXPECT_FLOAT_EQ(speed, 2.5f);
    bool flag = false;
    EXPECT_TRUE(cfg->GetBool("Flag", flag, true));  // no bool word: the default, but found
    EXPECT_TRUE(flag);
    int missing = 0;
    EXPECT_FALSE(cfg->GetInt("speed", missing, 7));  // names compare exactly
    EXPECT_EQ(missing, 7);
    std::string name;
    EXPECT_TRUE(cfg->GetString("name", name, "x"));
    EXPECT_EQ(name, "Cfg");
    EXPECT_FALSE(cfg->GetString("nam", name, "x"));  // no prefix match
    EXPECT_EQ(name, "x");
    EXPECT_FALSE(cfg->GetString(nullptr, name, "y"));
    EXPECT_EQ(name, "y");
}

// The expected results: hex is accepted, leading digits are read, and text with no digits gives 0.
// 0xFFFFFFFF reads as -1. An out-of-range number yields the default 5 while the getter still
// returns true.
TEST(VariableGetters, IntegerTexts) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"0x1F", 31}, {"12abc", 12}, {"abc", 0}, {"0xFFFFFFFF", -1},
        {"0x80FF0000", static_cast<int>(0x80FF0000u)}, {"99999999999", 5},  // out of range
    };
    for (const auto& c : cases) {
        const auto variable = MakeStruct({{"v", c.text}});
        int value = 0;
        EXPECT_TRUE(variable->GetInt("v", value, 5)) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

// Bool words are matched without case, and "1" and "0" also count. Empty text falls back to the
// default. For floats, an overflowing "1e60" gives the default 3, but "abc" gives 0.
TEST(VariableGetters, BoolAndFloatTexts) {
    const struct {
        const char* text;
        bool expected;
    } bools[] = {{"TRUE", true}, {"false", false}, {"1", true}, {"0", false}, {"", true}};
    for (const auto& c : bools) {
        bool value = !c.expected;
        EXPECT_TRUE(MakeStruct({{"b", c.text}})->GetBool("b", value, true)) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
    float value = 0;
    EXPECT_TRUE(MakeStruct({{"f", "1e60"}})->GetFloat("f", value, 3.0f));
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_TRUE(MakeStruct({{"f", "abc"}})->GetFloat("f", value, 3.0f));
    EXPECT_FLOAT_EQ(value, 0.0f);
}

// A variable with no field list answers every named read with false and the default, whatever
// mValue holds.
TEST(VariableGetters, ScalarVariablesAnswerTheDefault) {
    sVar scalar;
    scalar.mValue = "12";
    int value = 0;
    EXPECT_FALSE(scalar.GetInt("", value, 4));
    EXPECT_EQ(value, 4);
    std::string text;
    EXPECT_FALSE(scalar.GetString("value", text, "d"));
    EXPECT_EQ(text, "d");
}

// Clone makes its own field list, so changing the copy's fields or mValue leaves the original as
// it was. Cloning a variable with no fields gives one with no fields.
TEST(VariableClone, CopiesAreIndependent) {
    const auto original = MakeStruct({{"a", "1"}, {"b", "2"}});
    original->mValue = "v";
    const auto copy = original->Clone();
    ASSERT_TRUE(copy->mFields);
    EXPECT_NE(copy->mFields, original->mFields);
    (*copy->mFields)[0].second = "changed";
    copy->mValue = "w";
    std::string text;
    original->GetString("a", text, "");
    EXPECT_EQ(text, "1");
    EXPECT_EQ(original->mValue, "v");
    EXPECT_EQ((*copy->mFields)[1], (sVar::Field{"b", "2"}));
    EXPECT_FALSE(sVar().Clone()->mFields);
}

// The prefix "L#" is stripped only when text follows it, and case counts. It is stripped once, so
// "L#L#a" becomes "L#a". The return value tells whether anything was stripped.
TEST(TextKeyPrefix, StrippedOnlyFromLongerTexts) {
    const struct {
        const char* text;
        const char* expected;
        bool stripped;
    } cases[] = {{"L#Title", "Title", true}, {"L#x", "x", true},  {"L#", "L#", false},
                 {"l#Title", "l#Title", false}, {"#LTitle", "#LTitle", false},
                 {"", "", false},                {"L#L#a", "L#a", true}};
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(Engine::StripTextKeyPrefix(text), c.stripped) << c.text;
        EXPECT_EQ(text, c.expected) << c.text;
    }
}
