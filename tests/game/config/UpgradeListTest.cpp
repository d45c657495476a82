// Upgrade lists: the text of "Upgrades" or "GlobalUpgrades" in, levels out;
// and the bookkeeping of the bought level.
#include <gtest/gtest.h>

#include <boost/lexical_cast.hpp>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "game/config/TClipSet.h"
#include "game/config/TItemConfig.h"
#include "game/config/TUpgrade.h"
#include "game/config/TValueSet.h"

namespace {

using ConfigTest::Struct;

// A group mask with all 32 bits set, which the cases expect whenever a level names no group or one
// that gives no bits.
constexpr uint32_t kAll = 0xFFFFFFFFu;

// A flat copy of one parsed level, so the cases compare plain values instead of the shared objects
// the record holds.
struct Level {
    int price;
    std::vector<float> values;
    std::vector<std::string> clips;
    uint32_t group;
    std::string title;
    std::string hint;
    std::string icon;
};

// Load is expected to return true even when no level parses, so a list that yields nothing shows
// up as an empty vector, not as a failed load.
std::vector<Level> ReadLevels(const std::string& list) {
    TItemConfig record;
    EXPECT_TRUE(record.Load(Struct("ItemCartCfg", {{"Upgrades", list}}))) << list;
    std::vector<Level> levels;
    // The values and clip names are read through each level's value set and clip set.
    for (const auto& upgrade : record.mLevels)
        levels.push_back({upgrade->mPrice, upgrade->GetValueSet()->mValues,
                          upgrade->GetClipSet()->mNames, upgrade->mGroupMask, upgrade->mTitle,
                          upgrade->mHint, upgrade->mIcon});
    return levels;
}

// Entries alternate a price and a parenthesised parameter list, and a level is kept only when its
// price is a whole number, as "x" and "1.5" show by dropping their levels.
TEST(UpgradeList, TextInLevelsOut) {
    struct Case {
        const char* list;
        std::vector<Level> levels;
    };
    // Inside the parentheses keys are trimmed and case sensitive ("Value=9" is ignored), and
    // unknown keys or parts without "=" are skipped. value and clip accumulate, while a repeated
    // title keeps the last one ("B"). group reads its digits as binary: "0110" is 6, "0011" is 3,
    // and "1-0" keeps only the 1 and 0, giving 2. Text that gives no bits keeps kAll.
    const Case cases[] = {
        {"0,(value=1.0),150,(value=1.25,clip=Decor.Plant),300,"
         "(value=1.5,clip=Decor.Plant,clip=Decor.Lamp,group=0110)",
         {{0, {1.0f}, {}, kAll, "", "", ""},
          {150, {1.25f}, {"Decor.Plant"}, kAll, "", "", ""},
          {300, {1.5f}, {"Decor.Plant", "Decor.Lamp"}, 6u, "", "", ""}}},
        // Without the comma the head is the whole entry, which is no price.
        {"150(value=1.25)", {}},
        {"150(value=1.25,clip=A)", {}},
        // Trailing text without a ")" is ignored.
        {"100,(value=2),200,(value=3", {{100, {2.0f}, {}, kAll, "", "", ""}}},
        {"100,(value=2),20", {{100, {2.0f}, {}, kAll, "", "", ""}}},
        // Without "(" the parameters start at the entry: "100" has no "=".
        {"100,value=2)", {{100, {2.0f}, {}, kAll, "", "", ""}}},
        {"10,(title=A,title=B,hint=H,icon=I)", {{10, {}, {}, kAll, "B", "H", "I"}}},
        {"10,(value=1,value=2)", {{10, {1.0f, 2.0f}, {}, kAll, "", "", ""}}},
        {"10,(group=0011)", {{10, {}, {}, 3u, "", "", ""}}},
        {"10,(group=1-0)", {{10, {}, {}, 2u, "", "", ""}}},
        {"10,(group=x)", {{10, {}, {}, kAll, "", "", ""}}},
        {"10,(group=)", {{10, {}, {}, kAll, "", "", ""}}},
        {"x,(value=1),20,(value=2)", {{20, {2.0f}, {}, kAll, "", "", ""}}},
        {" 10 ,(value=1),1.5,(value=2)", {}},
        {"10,( value = 2 , clip = A.B , junk, Value=9, other=1)",
         {{10, {2.0f}, {"A.B"}, kAll, "", "", ""}}},
        // Entries are trimmed, the price is not.
        {"10 ,(value=1)", {}},
        {"\t 10,(value=1) ,\r\n 20, (value=2) \n",
         {{10, {1.0f}, {}, kAll, "", "", ""}, {20, {2.0f}, {}, kAll, "", "", ""}}},
        {"-1,(),-5,()", {{-1, {}, {}, kAll, "", "", ""}, {-5, {}, {}, kAll, "", "", ""}}},
        {"no levels at all", {}},
    };
    // The size is asserted first, so the loop never indexes past the shorter vector.
    for (const Case& c : cases) {
        const std::vector<Level> levels = ReadLevels(c.list);
        ASSERT_EQ(levels.size(), c.levels.size()) << c.list;
        for (size_t i = 0; i < levels.size(); ++i) {
            const Level& got = levels[i];
            const Level& want = c.levels[i];
            EXPECT_EQ(got.price, want.price) << c.list << " level " << i;
            EXPECT_EQ(got.values, want.values) << c.list << " level " << i;
            EXPECT_EQ(got.clips, want.clips) << c.list << " level " << i;
            EXPECT_EQ(got.group, want.group) << c.list << " level " << i;
            EXPECT_EQ(got.title, want.title) << c.list << " level " << i;
            EXPECT_EQ(got.hint, want.hint) << c.list << " level " << i;
            EXPECT_EQ(got.icon, want.icon) << c.list << " level " << i;
        }
    }
}

// Values go through boost::lexical_cast, so a value that is no float, the empty one included,
// throws out of Load instead of dropping its level, even after an earlier good level.
TEST(UpgradeList, AValueThatIsNoFloatRaises) {
    for (const char* list : {"10,(value=fast)", "10,(value=1),20,(value=2.5s)", "10,(value=)"}) {
        TItemConfig record;
        EXPECT_THROW(record.Load(Struct("ItemCartCfg", {{"Upgrades", list}})),
                     boost::bad_lexical_cast)
            << list;
    }
}

// A non-empty GlobalUpgrades is read in place of Upgrades: one level instead of three, and mGlobal
// set.
TEST(UpgradeList, GlobalListsAndTheTextsRead) {
    TItemConfig global;
    ASSERT_TRUE(global.Load(Struct("ItemCartCfg", {{"GlobalUpgrades", "10,(value=1)"},
                                                   {"Upgrades", "1,(),2,(),3,()"},
                                                   {"Dependency", "Nurse"},
                                                   {"Title", "L#CART"},
                                                   {"Hint", "h"},
                                                   {"Icon", "i"}})));
    EXPECT_TRUE(global.mGlobal);
    EXPECT_EQ(global.mLevels.size(), 1u);
    EXPECT_EQ(global.mDependency, "Nurse");
    EXPECT_EQ(global.mTitle, "L#CART");  // built in code: no scene stripped the mark
    EXPECT_EQ(global.mHint, "h");
    EXPECT_EQ(global.mIcon, "i");
    EXPECT_TRUE(global.mSource);

    // An empty GlobalUpgrades counts as none, so the two levels come from Upgrades.
    TItemConfig local;
    ASSERT_TRUE(
        local.Load(Struct("ItemCartCfg", {{"GlobalUpgrades", ""}, {"Upgrades", "1,(),2,()"}})));
    EXPECT_FALSE(local.mGlobal);
    EXPECT_EQ(local.mLevels.size(), 2u);

    // With no list the other texts are not read.
    TItemConfig none;
    ASSERT_TRUE(none.Load(Struct("ItemCartCfg", {{"Dependency", "Nurse"}, {"Title", "T"}})));
    EXPECT_TRUE(none.mLevels.empty());
    EXPECT_EQ(none.mDependency, "");
    EXPECT_EQ(none.mTitle, "");
    // With no levels, every level and price getter reports -1, and ResetLevel leaves the level at
    // -1.
    EXPECT_EQ(none.GetLevel(), -1);
    EXPECT_EQ(none.GetNextLevel(), -1);
    EXPECT_EQ(none.GetNextPrice(), -1);
    EXPECT_EQ(none.GetCurrentPrice(), -1);
    none.ResetLevel();
    EXPECT_EQ(none.mCurrentLevel, -1);
}

// The prices are 100, -1 and 300. Only a -1 on the first level changes what ResetLevel does, as
// the record at the end shows.
TEST(UpgradeList, LevelBookkeeping) {
    TItemConfig record;
    ASSERT_TRUE(record.Load(Struct("ItemCartCfg", {{"Upgrades", "100,(),-1,(),300,()"}})));
    EXPECT_EQ(record.mCurrentLevel, -1);
    EXPECT_EQ(record.GetNextLevel(), 0);
    // Nothing is bought yet, so the next level is 0 at price 100.
    EXPECT_EQ(record.GetNextPrice(), 100);
    EXPECT_EQ(record.GetCurrentPrice(), -1);
    EXPECT_FALSE(record.GetCurrentUpgrade());

    // A negative price on a later level has no special meaning.
    record.ResetLevel();
    EXPECT_EQ(record.mCurrentLevel, -1);

    // SetLevel returns the level it stored.
    EXPECT_EQ(record.SetLevel(1), 1);
    EXPECT_EQ(record.GetCurrentPrice(), -1);  // the price itself
    EXPECT_EQ(record.GetNextPrice(), 300);
    EXPECT_EQ(record.SetLevel(2), 2);
    // At the last level there is no next level, so the next level and next price are both -1.
    EXPECT_EQ(record.GetNextLevel(), -1);
    EXPECT_EQ(record.GetNextPrice(), -1);
    EXPECT_FALSE(record.GetNextUpgrade());

    // An invalid index un-buys every level.
    EXPECT_EQ(record.SetLevel(5), -1);
    EXPECT_EQ(record.mCurrentLevel, -1);
    record.SetLevel(2);
    // A negative index also resets the level to -1, just as an index past the end does.
    EXPECT_EQ(record.SetLevel(-3), -1);

    // A stored level out of range is kept but reads as none.
    record.mCurrentLevel = 7;
    EXPECT_EQ(record.GetLevel(), -1);
    EXPECT_EQ(record.GetNextLevel(), -1);
    EXPECT_EQ(record.GetCurrentPrice(), -1);

    // When the first price is -1, ResetLevel sets the level to 0 instead of -1, so the next price
    // is level 1's 50.
    TItemConfig owned;
    ASSERT_TRUE(owned.Load(Struct("ItemCartCfg", {{"Upgrades", "-1,(),50,()"}})));
    owned.ResetLevel();
    EXPECT_EQ(owned.mCurrentLevel, 0);
    EXPECT_EQ(owned.GetNextPrice(), 50);
}

}  // namespace
