/*
 * Exercises TGameProfile through a TCuravelProfile. It covers which key each value is stored under
 * and how endless play and the current level change those keys. It also covers how stored text
 * converts back, and what happens with no current player or no application. Values live as wide
 * text in the framework's current profile, which the fixture creates and selects as "Ann" before
 * building the game profile. Stored and Store read and write that text directly, so tests see
 * exactly what a setter wrote and can plant text no setter would write.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "ShellTestSupport.h"
#include "game/shell/TCuravelProfile.h"
#include "game/shell/TProfileManager.h"
#include "game/shell/TTrophyManager.h"

namespace {

using ShellTest::ShellProfileTest;

class GameProfileTest : public ShellProfileTest {
protected:
    void SetUp() override {
        ShellProfileTest::SetUp();
        // The framework profile must exist and be current before the game profile is made, since
        // the game profile's getters and setters go through it.
        ASSERT_TRUE(Engine::CreateAndSelectProfile(L"Ann"));
        profile_ =
            std::dynamic_pointer_cast<TGameProfile>(TCuravelProfile::Create(application_, L"Ann"));
        ASSERT_TRUE(profile_);
    }

    // The text stored under the plain key in the framework's current profile;
    // "<none>" when the key is missing.
    static std::wstring Stored(const std::string& key) {
        std::wstring value;
        // The default passed here is empty, so only the return value tells a missing key from an
        // empty one.
        if (!Engine::GetCurrentProfile()->GetWString(key, &value, L"")) return L"<none>";
        return value;
    }

    static void Store(const std::string& key, const std::wstring& value) {
        Engine::GetCurrentProfile()->SetWString(key, value);
    }

    std::shared_ptr<TGameProfile> profile_;
};

TEST_F(GameProfileTest, EveryKeyIsWrittenUnderItsNameAndReadBack) {
    struct Case {
        const char* key;
        std::function<void(TGameProfile&)> set;
        std::function<double(TGameProfile&)> get;
        const wchar_t* stored;
    };
    // Level 3 is the current level, which the keys write with two digits as Level_03.
    application_->level = 3;
    // Each case pairs a setter with a getter returning double, so one loop checks ints, floats and
    // bools alike. Level numbers are padded to two digits but never cut: 12 gives Level_12 and 123
    // gives Level_123.
    const Case cases[] = {
        {"Level", [](TGameProfile& p) { p.SetLevel(4); },
         [](TGameProfile& p) { return p.GetLevel(); }, L"4"},
        {"Level3Stage", [](TGameProfile& p) { p.SetLevelStage(3, 2); },
         [](TGameProfile& p) { return p.GetLevelStage(3); }, L"2"},
        {"Level_03.PointCount", [](TGameProfile& p) { p.SetCurrentLevelPoints(250); },
         [](TGameProfile& p) { return p.GetCurrentLevelPoints(); }, L"250"},
        {"Level_12.PointCount", [](TGameProfile& p) { p.SetLevelPoints(-7, 12); },
         [](TGameProfile& p) { return p.GetLevelPoints(12); }, L"-7"},
        {"Level_123.PointCount", [](TGameProfile& p) { p.SetLevelPoints(9, 123); },
         [](TGameProfile& p) { return p.GetLevelPoints(123); }, L"9"},
        {"SpecialPointCount", [](TGameProfile& p) { p.SetSpecialPointCount(11); },
         [](TGameProfile& p) { return p.GetSpecialPointCount(); }, L"11"},
        {"Progress", [](TGameProfile& p) { p.SetProgress(0.5f); },
         [](TGameProfile& p) { return p.GetProgress(); }, L"0.5"},
        {"ExpertMode", [](TGameProfile& p) { p.SetExpertMode(true); },
         [](TGameProfile& p) { return p.GetExpertMode(); }, L"1"},
        {"DifficultySelected", [](TGameProfile& p) { p.SetDifficultySelected(true); },
         [](TGameProfile& p) { return p.GetDifficultySelected(); }, L"1"},
        {"Tutorial.Id.wash.Skip", [](TGameProfile& p) { p.SetTutorialFlags("wash", true, false); },
         [](TGameProfile& p) { return p.GetTutorialSkipped("wash"); }, L"1"},
        {"Tutorial.Id.wash.Asked", [](TGameProfile& p) { p.SetTutorialFlags("wash", false, true); },
         [](TGameProfile& p) { return p.GetTutorialAsked("wash"); }, L"1"},
        {"Tutorial.All.Skip", [](TGameProfile& p) { p.SetAllTutorialsFlags(true, false); },
         [](TGameProfile& p) { return p.GetAllTutorialsSkipped(); }, L"1"},
        {"Tutorial.All.Asked", [](TGameProfile& p) { p.SetAllTutorialsFlags(false, true); },
         [](TGameProfile& p) { return p.GetAllTutorialsAsked(); }, L"1"},
        {"Level_03.Stage2.Expert", [](TGameProfile& p) { p.SetStageExpert(3, 2, true); },
         [](TGameProfile& p) { return p.GetStageExpert(3, 2); }, L"1"},
        {"SpecialStageVisited", [](TGameProfile& p) { p.SetSpecialStageVisited(true); },
         [](TGameProfile& p) { return p.GetSpecialStageVisited(); }, L"1"},
        {"SpecialStageMinimumPoints",
         [](TGameProfile& p) { p.SetSpecialStageMinimumPoints(std::numeric_limits<int>::max()); },
         [](TGameProfile& p) { return p.GetSpecialStageMinimumPoints(); }, L"2147483647"},
        {"ExpertInRow", [](TGameProfile& p) { p.SetExpertInRow(4); },
         [](TGameProfile& p) { return p.GetExpertInRow(); }, L"4"},
        {"ExpertInRowAsked", [](TGameProfile& p) { p.SetExpertInRowAsked(true); },
         [](TGameProfile& p) { return p.GetExpertInRowAsked(); }, L"1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The Asked cases still start at 0 even though the Skip cases before them set both keys,
        // because those calls wrote Asked as 0.
        EXPECT_EQ(c.get(*profile_), 0.0) << "a missing key reads as the default";
        c.set(*profile_);
        EXPECT_EQ(Stored(c.key), c.stored);
        EXPECT_NE(c.get(*profile_), 0.0);
    }

    // Written but never read back by any operation.
    profile_->SetStageComplete(3, 2, true);
    EXPECT_EQ(Stored("Level3Stage2Complete"), L"1");
    profile_->SetRateMyAppStage(2);
    EXPECT_EQ(Stored("RateMyAppStage"), L"2");
    // The flag setters write both keys, also when clearing.
    profile_->SetTutorialFlags("wash", false, false);
    EXPECT_EQ(Stored("Tutorial.Id.wash.Skip"), L"0");
    EXPECT_EQ(Stored("Tutorial.Id.wash.Asked"), L"0");
}

// With endless on, current level points and special points move to keys with an Endless part and
// read 0 until written. The normal keys keep 100 and 5 and come back once endless is off.
TEST_F(GameProfileTest, EndlessPlayKeepsItsOwnPointsAndHearts) {
    application_->level = 3;
    profile_->SetCurrentLevelPoints(100);
    profile_->SetSpecialPointCount(5);
    application_->endless = true;
    EXPECT_EQ(profile_->GetCurrentLevelPoints(), 0);
    EXPECT_EQ(profile_->GetSpecialPointCount(), 0);
    profile_->SetCurrentLevelPoints(30);
    profile_->SetSpecialPointCount(2);
    EXPECT_EQ(Stored("Level_03.Endless.PointCount"), L"30");
    EXPECT_EQ(Stored("Endless.SpecialPointCount"), L"2");
    EXPECT_EQ(Stored("Level_03.PointCount"), L"100");
    EXPECT_EQ(Stored("SpecialPointCount"), L"5");
    application_->endless = false;
    EXPECT_EQ(profile_->GetCurrentLevelPoints(), 100);
    EXPECT_EQ(profile_->GetSpecialPointCount(), 5);
    // The expert key has no endless variant.
    application_->endless = true;
    profile_->SetStageExpert(3, 1, true);
    EXPECT_EQ(Stored("Level_03.Stage1.Expert"), L"1");
}

TEST_F(GameProfileTest, StoredTextsThatDoNotConvertReadAsTheDefault) {
    // Text with blanks, words, an empty string, a decimal or a value past int range falls back to
    // the int default. For bools, either default comes back unchanged.
    for (const wchar_t* text : {L"abc", L" 5", L"5 ", L"true", L"", L"1.5", L"99999999999"}) {
        SCOPED_TRACE(Engine::NarrowString(text));
        Store("Value", text);
        EXPECT_EQ(profile_->GetInt("Value", 42), 42);
        EXPECT_EQ(profile_->GetBool("Value", true), true);
        EXPECT_EQ(profile_->GetBool("Value", false), false);
    }
    // Float and 64-bit reads fall back to their defaults the same way for these three texts.
    for (const wchar_t* text : {L"abc", L" 5", L""}) {
        Store("Value", text);
        EXPECT_EQ(profile_->GetFloat("Value", 2.5f), 2.5f);
        EXPECT_EQ(profile_->GetInt64("Value", -3), -3);
    }
    // "ExpertMode" goes through the int setter and the bool getter.
    Store("ExpertMode", L"2");
    // A planted 2 reads false, while after the setters the key holds 0 or 1.
    EXPECT_FALSE(profile_->GetExpertMode());
    profile_->SetExpertMode(false);
    EXPECT_EQ(Stored("ExpertMode"), L"0");
    profile_->SetExpertMode(true);
    EXPECT_TRUE(profile_->GetExpertMode());
}

TEST_F(GameProfileTest, StoredForms) {
    profile_->SetFloat("F", 0.5f);
    // Floats are written with as many digits as it takes to read the same float back: 0.5 stays
    // short, and 0.1f becomes 0.100000001, which reads back equal.
    EXPECT_EQ(Stored("F"), L"0.5");
    profile_->SetFloat("F", 0.1f);
    EXPECT_EQ(Stored("F"), L"0.100000001");
    EXPECT_EQ(profile_->GetFloat("F", 0.0f), 0.1f);
    profile_->SetBool("B", true);
    EXPECT_EQ(Stored("B"), L"1");
    // The int64 minimum survives the round trip through text.
    profile_->SetInt64("T", std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Stored("T"), L"-9223372036854775808");
    EXPECT_EQ(profile_->GetInt64("T", 0), std::numeric_limits<int64_t>::min());
    std::wstring text = L"x";
    // A missing key returns false and also empties the output string.
    EXPECT_FALSE(profile_->GetString("Missing", text));
    EXPECT_EQ(text, L"");
    EXPECT_TRUE(profile_->HasKey("T"));
    EXPECT_FALSE(profile_->HasKey("Missing"));
    // Keys are stored qualified with the game number.
    EXPECT_TRUE(Engine::GetCurrentProfile()->HasValue("T"));
    EXPECT_EQ(manager_->QualifyKey("T"), "1.T");
}

// With the current profile cleared, setters change nothing, including SetLevel and
// StopPlayingTimer, and getters give their defaults. The saved framework profile still holds 1 and
// no Level key.
TEST_F(GameProfileTest, WithoutACurrentPlayerGettersDefaultAndSettersDoNothing) {
    profile_->SetInt("Kept", 1);
    const std::shared_ptr<Engine::PlayerProfile> stored = Engine::GetCurrentProfile();
    Engine::SetCurrentProfile(nullptr);
    profile_->SetInt("Kept", 2);
    profile_->SetLevel(9);
    profile_->StopPlayingTimer();
    EXPECT_EQ(profile_->GetInt("Kept", 7), 7);
    EXPECT_FALSE(profile_->HasKey("Kept"));
    std::wstring value;
    EXPECT_TRUE(stored->GetWString("Kept", &value, L""));
    EXPECT_EQ(value, L"1");
    EXPECT_FALSE(stored->HasValue("Level"));
}

TEST_F(GameProfileTest, InitialisingANewProfile) {
    application_->level = 2;
    profile_->InitNewProfile();
    // Both times take the fixture's clock reading, and playing time, the level 2 points, the
    // special points and progress all start at 0.
    EXPECT_EQ(Stored("CreationTime"), L"1700000000");
    EXPECT_EQ(Stored("LastSaveTime"), L"1700000000");
    EXPECT_EQ(Stored("PlayingTime"), L"0");
    EXPECT_EQ(Stored("Level_02.PointCount"), L"0");
    EXPECT_EQ(Stored("SpecialPointCount"), L"0");
    EXPECT_EQ(Stored("Progress"), L"0");
}

// Playing time adds the span from start to stop to the stored value: 100 + 7200 = 7300.
TEST_F(GameProfileTest, PlayingTimeAddsTheSelectedSpanAndSaturates) {
    Store("PlayingTime", L"100");
    profile_->StartPlayingTimer();
    now_ += 7200;
    profile_->StopPlayingTimer();
    EXPECT_EQ(Stored("PlayingTime"), L"7300");

    // 9223372036854775800 + 100 would pass the int64 maximum, so the sum stops at
    // 9223372036854775807.
    Store("PlayingTime", L"9223372036854775800");
    profile_->StartPlayingTimer();
    now_ += 100;
    profile_->StopPlayingTimer();
    EXPECT_EQ(Stored("PlayingTime"), L"9223372036854775807");

    // A stored text that is no number counts as 0.
    Store("PlayingTime", L"lots");
    profile_->StartPlayingTimer();
    now_ += 60;
    profile_->StopPlayingTimer();
    EXPECT_EQ(Stored("PlayingTime"), L"60");
}

// The profile holds its application weakly, so after the test drops application_, GetOwner comes
// back empty.
TEST_F(GameProfileTest, TheOwnerIsHeldWeakly) {
    EXPECT_EQ(profile_->GetOwner(), application_);
    EXPECT_EQ(profile_->GetSelf(), profile_);
    EXPECT_EQ(profile_->GetName(), L"Ann");
    application_.reset();
    EXPECT_FALSE(profile_->GetOwner());
    // Without the application the keys read the plain, non-endless level 0.
    profile_->SetCurrentLevelPoints(5);
    EXPECT_EQ(Stored("Level_00.PointCount"), L"5");
}

}  // namespace
