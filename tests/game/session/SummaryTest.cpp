// The summary at the end of a stage (the stage settled into the profile,
// the panel filled) and the continuation from it: the expert offer, the
// next stage, the post-stage cutscene, the Clinic or the main menu.
#include "PanelTestSupport.h"
#include "game/menus/TMenuCutscene.h"
#include "game/menus/TMenuTryExpertModeDialog.h"
#include "game/shell/TCuravelProfile.h"

namespace SessionTest {
namespace {

// Adds helpers that take a stage from opening to its shown summary in one call and read the top
// menu id.
class SummaryTest : public PanelFixture {
protected:
    // Stage `stage` of `level` played to `score` with `hearts` earned, its
    // summary shown.
    std::shared_ptr<TMenuBase> Play(int levelNumber, int stage, int score, int hearts = 0) {
        app_->level = levelNumber;
        app_->stage = stage;
        // No points to spend: the stage goes straight to play.
        Profile()->SetLevelPoints(0, levelNumber);
        OpenPlaying();
        // Returns null when the session failed to open or did not reach Play, so callers assert
        // instead of ending a stage that never started.
        if (!session || session->GetState() != ECuravelState::Play) return nullptr;
        return EndStage(score, hearts);
    }
    int32_t TopId() const {
        const MenuStackEntry* top = menus->GetTopEntry();
        // -2 stands for an empty stack, so it compares unequal to the ids these tests expect.
        return top ? top->mId : -2;
    }
};

// Stages 0 and 9: goal 1500, expert 2000; stage 1: 1499.9 and 1999.9.
struct SettleCase {
    const char* label;
    int level;
    int stage;
    // Sets app_->endless; endless stages hide the goal and expert goal rows on the panel.
    bool endless;
    int score;
    // Profile before: level reached, level stage reached, streak, asked.
    int levelReached;
    int stageReached;
    int streak;
    bool asked;
    // After.
    bool won;
    // Whether the stage gets its expert mark, which also picks the expert text over the goal text
    // on the panel.
    bool expert;
    // Points the profile stores for the level; a lost stage leaves 0.
    int levelPointsAfter;
    // Hearts in the profile afterwards: every row earns 3 in play, and only the lost row ends with
    // 0.
    int heartsAfter;
    int levelReachedAfter;
    int stageReachedAfter;
    int streakAfter;
};

// Traced rows: 1499 wins stage 1, whose 1499.9 goal the panel shows as 1499, and moves the stage
// reached from 1 to 2; 1499 loses stage 0 (goal 1500), keeping no points or hearts and leaving the
// streak at 2; an endless stage is never won yet keeps 5000 and its hearts; winning stage 9 of
// level 1 raises the level reached to 2, but it stays 4 after level 4; replaying stage 0 leaves
// the stage reached at 5.
const SettleCase kSettle[] = {
    {"exact goal", 0, 1, false, 1499, 0, 1, 0, false, true, false, 1499, 3, 0, 2, 0},
    {"lost", 0, 0, false, 1499, 0, 0, 2, false, false, false, 0, 0, 0, 0, 2},
    {"endless", 2, 10, true, 5000, 0, 0, 2, false, false, false, 5000, 3, 0, 0, 2},
    {"last of a level", 1, 9, false, 1600, 1, 9, 0, false, true, false, 1600, 3, 2, 9, 0},
    {"last stage", 4, 9, false, 1600, 4, 9, 0, false, true, false, 1600, 3, 4, 9, 0},
    {"replay", 0, 0, false, 1600, 0, 5, 0, false, true, false, 1600, 3, 0, 5, 0},
    {"expert, streak", 0, 0, false, 2400, 0, 0, 3, false, true, true, 2400, 3, 0, 1, 4},
    {"expert below 1.2", 0, 0, false, 2399, 0, 0, 3, false, true, true, 2399, 3, 0, 1, 0},
};

TEST_F(SummaryTest, TheSummarySettlesTheStageIntoTheProfile) {
    for (const SettleCase& c : kSettle) {
        SCOPED_TRACE(c.label);
        app_->endless = c.endless;
        Profile()->SetLevel(c.levelReached);
        Profile()->SetLevelStage(c.level, c.stageReached);
        Profile()->SetExpertInRow(c.streak);
        Profile()->SetExpertInRowAsked(c.asked);
        // Three hearts are earned in every row, and the panel's hearts row reads 3 whatever the
        // outcome.
        const auto panel = Play(c.level, c.stage, c.score, 3);
        ASSERT_NE(panel, nullptr);
        const auto scene = panel->GetScene();

        EXPECT_EQ(session->IsStageWon(), c.won);
        EXPECT_EQ(Profile()->GetLevelPoints(c.level), c.levelPointsAfter);
        EXPECT_EQ(Profile()->GetSpecialPointCount(), c.heartsAfter);
        EXPECT_EQ(Profile()->GetLevel(), c.levelReachedAfter);
        EXPECT_EQ(Profile()->GetLevelStage(c.level), c.stageReachedAfter);
        // 2400 is 1.2 times the 2000 expert goal and lengthens the streak from 3 to 4; 2399 still
        // marks the stage expert but resets the streak to 0.
        EXPECT_EQ(Profile()->GetExpertInRow(), c.streakAfter);
        EXPECT_EQ(Profile()->GetStageExpert(c.level, c.stage), c.expert);
        const std::string complete =
            "Level" + std::to_string(c.level) + "Stage" + std::to_string(c.stage) + "Complete";
        // The completion flag's key is built from the level and stage numbers, for example
        // Level0Stage1Complete.
        EXPECT_EQ(Profile()->GetBool(complete, false), c.won);
        // The score stays what the player saw; the hearts are gone either way.
        EXPECT_EQ(session->GetScore(), c.score);
        EXPECT_EQ(session->GetStageCounters().mHeartsEarned, 0);

        EXPECT_EQ(Visible(scene, "Panel.WinImage"), c.won);
        EXPECT_EQ(Visible(scene, "Panel.WinButtons"), c.won);
        EXPECT_EQ(Visible(scene, "Panel.FailImage"), !c.won);
        EXPECT_EQ(Visible(scene, "Panel.FailButtons"), !c.won);
        EXPECT_EQ(Visible(scene, "Panel.GoalReachedText"), !c.expert);
        EXPECT_EQ(Visible(scene, "Panel.ExpertReachedText"), c.expert);
        EXPECT_EQ(Visible(scene, "Panel.Stats.Goal"), !c.endless);
        EXPECT_EQ(Visible(scene, "Panel.Stats.ExpertGoal"), !c.endless);
        // Healed 4, moved 2 and best combo 3 are the same in every row, so they do not depend on
        // the score or the outcome.
        EXPECT_EQ(Text(scene, "Panel.Stats.PatientsHealed.Value"), L"4");
        EXPECT_EQ(Text(scene, "Panel.Stats.PatientsMoved.Value"), L"2");
        EXPECT_EQ(Text(scene, "Panel.Stats.SpecialPointsCollected.Value"), L"3");
        EXPECT_EQ(Text(scene, "Panel.Stats.BestCombo.Value"), L"3");
        EXPECT_EQ(Text(scene, "Panel.Stats.Score.Value"), std::to_wstring(c.score));
        // The hearts, expert mark, completion flag and endless flag are undone so one row's result
        // does not leak into the next; the level, stage and streak are set afresh at the top of
        // each row.
        Close();
        Profile()->SetSpecialPointCount(0);
        Profile()->SetStageExpert(c.level, c.stage, false);
        Profile()->SetBool(complete, false);
        app_->endless = false;
        Profile()->SetSpecialPointCount(0);
    }
}

TEST_F(SummaryTest, ThePanelShowsTheStageNumberAndTheOutcomeText) {
    const auto won = Play(0, 1, 1499);
    ASSERT_NE(won, nullptr);
    // Stage index 1 is shown to the player as Stage 2.
    EXPECT_EQ(Text(won->GetScene(), "Panel.LevelStageText"), L"Stage 2");
    EXPECT_EQ(Key(won->GetScene(), "Panel.GoalReachedText"), "WIN_01");
    EXPECT_EQ(Text(won->GetScene(), "Panel.Stats.Goal.Value"), L"1499");
    // The goals of 1499.9 and 1999.9 are shown without their fraction.
    EXPECT_EQ(Text(won->GetScene(), "Panel.Stats.ExpertGoal.Value"), L"1999");
    Close();
    const auto lost = Play(0, 1, 1498);
    ASSERT_NE(lost, nullptr);
    // 1498 falls short of the 1499.9 goal, so the same text element carries the LOSE_01 key.
    EXPECT_EQ(Key(lost->GetScene(), "Panel.GoalReachedText"), "LOSE_01");
}

// Where Continue leads, and the application's stage after it.
struct ContinueCase {
    const char* label;
    int level;
    int stage;
    int score;
    int heartsOwned;
    // Hearts owned, whether the Clinic was visited and its minimum decide whether Continue leads
    // to the Clinic.
    bool visited;
    int minimum;
    const char* postCutscene;
    int32_t top;
    int levelAfter;
    int stageAfter;
    // 0 where the last stage with no hearts leads to the main menu and the game screen id is
    // reset.
    int gameScreenAfter;
    bool gameStartedAfter;
};

// Traced rows: a loss at 10 points still advances stage 0 to 1; stage 9 of level 1 goes on to
// level 2, stage 0; ten hearts and a Clinic never visited send Continue there, nine do not; a
// visited Clinic with a minimum of 20 is skipped at 12 hearts; after stage 9 of level 4 the stage
// stays 9 and gameStarted turns false; a post-stage cutscene file for stage 3 shows that cutscene
// while the stage already reads 4.
const ContinueCase kContinue[] = {
    {"next stage", 0, 0, 1600, 0, false, 0, "", EModuleScreen::ID_CURAVEL_GAME, 0, 1,
     EModuleScreen::ID_CURAVEL_GAME, true},
    {"lost, next stage all the same", 0, 0, 10, 0, false, 0, "", EModuleScreen::ID_CURAVEL_GAME, 0,
     1, EModuleScreen::ID_CURAVEL_GAME, true},
    {"next level", 1, 9, 1600, 0, false, 0, "", EModuleScreen::ID_CURAVEL_GAME, 2, 0,
     EModuleScreen::ID_CURAVEL_GAME, true},
    {"ten hearts, never visited", 0, 0, 1600, 10, false, 0, "", EModuleScreen::ID_CLINIC_GAME, 0,
     1, EModuleScreen::ID_CLINIC_GAME, true},
    {"nine hearts", 0, 0, 1600, 9, false, 0, "", EModuleScreen::ID_CURAVEL_GAME, 0, 1,
     EModuleScreen::ID_CURAVEL_GAME, true},
    {"visited, below its minimum", 0, 0, 1600, 12, true, 20, "", EModuleScreen::ID_CURAVEL_GAME,
     0, 1, EModuleScreen::ID_CURAVEL_GAME, true},
    {"last stage, no hearts", 4, 9, 1600, 0, false, 0, "", EMenuId::ID_MAIN, 4, 9, 0, false},
    {"last stage, Clinic", 4, 9, 1600, 10, false, 0, "", EModuleScreen::ID_CLINIC_GAME, 4, 9,
     EModuleScreen::ID_CLINIC_GAME, false},
    {"post-stage cutscene", 0, 3, 1600, 0, false, 0, "properties\\cutscene\\PostCutscene_00_03.xml",
     EMenuId::ID_CUTSCENE, 0, 4, EModuleScreen::ID_CURAVEL_GAME, true},
};

TEST_F(SummaryTest, ContinueLeadsToTheNextStageTheClinicACutsceneOrTheMainMenu) {
    // Adds a Level03Cfg entry ahead of Level09Cfg, with the same 1500 goal and 2000 expert goal
    // that the other rows assume.
    level = Replace(level, "<struct name=\"Level09Cfg\"",
                    "<struct name=\"Level03Cfg\" Time=\"120\" GoalPoints=\"1500\" "
                    "ExpertPoints=\"2000\" Customers=\"10,PatientPlain\"/><struct name=\"Level09Cfg\"");
    for (const ContinueCase& c : kContinue) {
        SCOPED_TRACE(c.label);
        // The game screen and started flag are reset before each row, so the values after Continue
        // come from this row alone.
        app_->gameScreenId = EModuleScreen::ID_CURAVEL_GAME;
        app_->gameStarted = true;
        app_->postCutsceneFile = c.postCutscene;
        Profile()->SetSpecialPointCount(c.heartsOwned);
        Profile()->SetSpecialStageVisited(c.visited);
        Profile()->SetSpecialStageMinimumPoints(c.minimum);
        const auto panel = Play(c.level, c.stage, c.score);
        ASSERT_NE(panel, nullptr);
        // A win offers ContinueButton among the win buttons and a loss offers Continue2Button
        // among the fail buttons; 1500 is the goal for every row here.
        Press(*panel, c.score >= 1500 ? "ContinueButton" : "Continue2Button");
        Frame();
        EXPECT_EQ(TopId(), c.top);
        EXPECT_EQ(app_->level, c.levelAfter);
        EXPECT_EQ(app_->stage, c.stageAfter);
        EXPECT_EQ(app_->gameScreenId, c.gameScreenAfter);
        EXPECT_EQ(app_->gameStarted, c.gameStartedAfter);
        if (c.top == EMenuId::ID_CUTSCENE) {
            const auto cutscene = std::dynamic_pointer_cast<TMenuCutscene>(menus->GetTopScreen());
            ASSERT_NE(cutscene, nullptr);
            EXPECT_EQ(cutscene->GetScriptPath(), c.postCutscene);
            EXPECT_EQ(cutscene->GetMode(), 2);
        }
        // Going back to the main menu and dropping the handles leaves a clean start for the next
        // row.
        menus->SwitchTo(EMenuId::ID_MAIN);
        Frame();
        session.reset();
        screen.reset();
    }
}

// Only the row with a streak of 3, not yet asked and not in expert mode gets the offer; 2400 meets
// the 1.2 ratio, so every row's streak rises by one.
TEST_F(SummaryTest, TheFourthQualifyingExpertWinOffersExpertModeOnce) {
    struct Case {
        const char* label;
        int streak;
        bool asked;
        bool expertMode;
        bool offered;
    };
    const Case cases[] = {
        {"fourth in a row", 3, false, false, true},
        {"third in a row", 2, false, false, false},
        {"asked before", 3, true, false, false},
        {"already expert", 3, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Profile()->SetExpertInRow(c.streak);
        Profile()->SetExpertInRowAsked(c.asked);
        app_->expert = c.expertMode;
        const auto panel = Play(0, 0, 2400);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Profile()->GetExpertInRow(), c.streak + 1);
        Press(*panel, "ContinueButton");
        Frame();
        if (!c.offered) {
            EXPECT_EQ(TopId(), EModuleScreen::ID_CURAVEL_GAME);
        } else {
            // The offer replaces the summary; either answer goes on.
            ASSERT_EQ(TopId(), EMenuId::ID_TRY_EXPERT_MODE_DIALOG);
            // While the offer is open the stage has not advanced yet; answering No moves it on and
            // records that the question was asked.
            EXPECT_EQ(app_->stage, 0);
            const auto offer = GetTopTryExpertModeDialog(*menus);
            ASSERT_NE(offer, nullptr);
            offer->OnButtonClick(offer->GetControl("NoButton")->mId, 0);
            Frame();
            EXPECT_EQ(TopId(), EModuleScreen::ID_CURAVEL_GAME);
            EXPECT_TRUE(Profile()->GetExpertInRowAsked());
        }
        // Every path, offered or not, ends on stage 1.
        EXPECT_EQ(app_->stage, 1);
        menus->SwitchTo(EMenuId::ID_MAIN);
        Frame();
        session.reset();
        screen.reset();
    }
}

TEST_F(SummaryTest, RetryRestartsTheStageThroughTheButtonsTarget) {
    const auto panel = Play(0, 0, 10);
    ASSERT_NE(panel, nullptr);
    // The screen id and cutscene flag are cleared first, so the press alone is shown to set them
    // again.
    app_->gameScreenId = 0;
    app_->cutsceneShown = false;
    Press(*panel, "Retry2Button");
    EXPECT_EQ(app_->gameScreenId, EModuleScreen::ID_CURAVEL_GAME);
    EXPECT_TRUE(app_->cutsceneShown);
    // The button keeps ID_NEXT as its next target, and the restart goes through it.
    EXPECT_EQ(panel->GetControl("Retry2Button")->mNextTarget, "ID_NEXT");
}

TEST_F(SummaryTest, WhatTheSummaryWritesSurvivesARestart) {
    Profile()->SetLevelStage(0, 0);
    // A 1600 win with 5 hearts is continued, and leaving the next stage for the main menu writes
    // the profile again.
    const auto panel = Play(0, 0, 1600, 5);
    ASSERT_NE(panel, nullptr);
    Press(*panel, "ContinueButton");
    Frame();
    // The next stage's screen replaces this one; leaving it saves too.
    menus->SwitchTo(EMenuId::ID_MAIN);
    Frame();
    session.reset();
    screen.reset();

    // A fresh profile list over the restarted store reads back the current profile from disk.
    RestartStore();
    const auto list = TProfileManager::Create(app_, &TCuravelProfile::Create);
    list->Init();
    const auto stored = std::dynamic_pointer_cast<TGameProfile>(list->GetCurrentProfile());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetName(), L"Tester");
    EXPECT_EQ(stored->GetLevelPoints(0), 1600);
    EXPECT_EQ(stored->GetSpecialPointCount(), 5);
    // The stage reached is stored as 1 after winning stage 0.
    EXPECT_EQ(stored->GetLevelStage(0), 1);
    list->Shutdown();
}

}  // namespace
}  // namespace SessionTest
