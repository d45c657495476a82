// What the player list shows of a player's progress after stages are
// played: the level and stage reached and the career's banked points, saved
// with the profile when the game screen closes and read back after a
// restart.
#include "PanelTestSupport.h"
#include "game/menus/TMenuChooseProfile.h"
#include "game/shell/TCuravelProfile.h"
#include "game/shell/TProfileManager.h"

namespace SessionTest {
namespace {

class ListedProgressTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        pak.AddFile("properties/menu/MenuChooseProfile.xml", ReadFixture("MenuChooseProfile.xml"));
    }

    // Stage `stage` of `level` played to `score`, its summary shown.
    std::shared_ptr<TMenuBase> Play(int levelNumber, int stage, int score) {
        app_->level = levelNumber;
        app_->stage = stage;
        OpenPlaying();
        if (!session || session->GetState() != ECuravelState::Play) return nullptr;
        return EndStage(score);
    }

    // "CurrentLevel/CurrentStage/PointCount" as the current profile holds
    // them; "-" for a missing key.
    std::string Stored() const {
        std::string out;
        for (const char* key : {"CurrentLevel", "CurrentStage", "PointCount"}) {
            std::wstring value;
            out += out.empty() ? "" : "/";
            out += Profile()->GetString(key, value) ? Engine::NarrowString(value) : "-";
        }
        return out;
    }

    // The level, stage and points texts of the list's row, as the list
    // opened over the main menu shows them: "Level: 1|Stage: 2|Points: 0".
    std::string Row(int row) {
        menus->ShowDialog(EMenuId::ID_CHOOSE_PROFILE);
        Frame();
        const auto list = std::dynamic_pointer_cast<TMenuChooseProfile>(menus->GetTopScreen());
        EXPECT_NE(list, nullptr);
        if (!list) return "<no list>";
        GiveLeafContents(list->GetScene()->GetRootClip());
        list->FillRows();
        std::string out;
        for (const char* child : {"Level", "Stage", "Points"}) {
            out += out.empty() ? "" : "|";
            out += Engine::NarrowString(
                Text(list->GetScene(), "List.Slot" + std::to_string(row) + "." + child));
        }
        menus->ShowDialog(EMenuId::ID_BACK);
        Frame();
        return out;
    }
};

TEST_F(ListedProgressTest, AWonFirstStageShowsInThePlayerListAndAfterARestart) {
    const auto panel = Play(0, 0, 1600);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(session->IsStageWon());
    Press(*panel, "ContinueButton");
    Frame();
    // The player leaves stage 2 for the main menu; the closing screen saves.
    Close();

    EXPECT_EQ(Stored(), "0/1/1600");
    EXPECT_EQ(Row(0), "Level: 1|Stage: 2|Points: 1600");

    // The next start reads the list from the saved files.
    RestartStore();
    const auto list = TProfileManager::Create(app_, &TCuravelProfile::Create);
    list->LoadProfiles();
    app_->profiles = list;
    EXPECT_EQ(Row(0), "Level: 1|Stage: 2|Points: 1600");
    app_->profiles = profiles_;
}

// Each case is a new player, who has chosen the difficulty, playing from the
// given progress; leaving the game screen saves.
struct ProgressCase {
    const char* label;
    // Stage reached in level 0 before; -1 plays nothing.
    int stageReached;
    int level;
    int stage;
    bool endless;
    int score;
    const char* stored;
    const char* row;
};

const ProgressCase kProgress[] = {
    {"played nothing", 0, 0, 0, false, -1, "0/0/0", "Level: 1|Stage: 1|Points: 0"},
    {"first stage lost", 0, 0, 0, false, 1000, "0/0/0", "Level: 1|Stage: 1|Points: 0"},
    {"a replayed stage banks again", 5, 0, 1, false, 1600, "0/5/1600",
     "Level: 1|Stage: 6|Points: 1600"},
    {"last stage of the level won", 9, 0, 9, false, 1600, "1/0/1600",
     "Level: 2|Stage: 1|Points: 1600"},
    {"endless play leaves the career alone", 1, 2, 10, true, 5000, "0/1/0",
     "Level: 1|Stage: 2|Points: 0"},
};

TEST_F(ListedProgressTest, TheListShowsTheLevelAndStageReachedAndTheCareersPoints) {
    int number = 0;
    for (const ProgressCase& c : kProgress) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(profiles_->CreateProfile(L"Player" + std::to_wstring(++number)));
        Profile()->SetDifficultySelected(true);
        Profile()->SetLevelStage(0, c.stageReached);
        app_->endless = c.endless;
        if (c.score >= 0) {
            ASSERT_NE(Play(c.level, c.stage, c.score), nullptr);
            Close();
        }
        app_->endless = false;
        EXPECT_EQ(Stored(), c.stored);
        // Row 0 is the fixture's own player.
        EXPECT_EQ(Row(1), c.row);
        profiles_->DeleteCurrentProfile();
    }
}

}  // namespace
}  // namespace SessionTest
