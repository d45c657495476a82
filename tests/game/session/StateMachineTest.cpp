// The session's states around play: stage start, pause, shop and stage end.
#include "PlayTestSupport.h"
#include "game/characters/TCuravelNurse.h"
#include "game/shell/TMenuControl.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace SessionTest {
namespace {

using StateMachineTest = PlayFixture;

// Traced with quarter-second frames: six updates (1.5 seconds) leave the session in StageStart
// with no elapsed time. The seventh update both leaves StageStart and runs Play's own update, so
// elapsed is 0.25 and time left falls from 2.0 to 1.75.
TEST_F(StateMachineTest, StageStartEntersPlayAndRunsItsUpdateInTheSameFrame) {
    Open();
    ASSERT_NE(session, nullptr) << screen->GetFailure();
    // Time spent in StageStart is not added to the stage clock, so elapsed stays 0 through all six
    // frames.
    for (int i = 0; i < 6; ++i) session->Update(0.25f);
    EXPECT_EQ(session->GetState(), ECuravelState::StageStart);
    EXPECT_EQ(session->GetTimeElapsed(), 0.0f);
    // This frame's 0.25 seconds are counted by Play at once, unlike the resume from Pause below.
    session->Update(0.25f);
    EXPECT_EQ(session->GetState(), ECuravelState::Play);
    EXPECT_EQ(session->GetTimeElapsed(), 0.25f);
    EXPECT_EQ(session->GetTimeLeft(), 1.75f);
}

TEST_F(StateMachineTest, ACoveredScreenPausesAndPlayResumesFromTheNextFrame) {
    OpenInPlay();
    // Covering the screen sends the next update to Pause before any time is counted, so elapsed
    // stays 0 even though the frame was half a second.
    screen->SetInactive(true);
    session->Update(0.5f);
    EXPECT_EQ(session->GetState(), ECuravelState::Pause);
    EXPECT_EQ(session->GetTimeElapsed(), 0.0f);
    session->Update(0.5f);
    EXPECT_EQ(session->GetState(), ECuravelState::Pause);

    // Uncovering returns to Play on the next update, but that frame's 0.5 is not counted; only the
    // update after it moves elapsed to 0.5.
    screen->SetInactive(false);
    session->Update(0.5f);
    EXPECT_EQ(session->GetState(), ECuravelState::Play);
    EXPECT_EQ(session->GetTimeElapsed(), 0.0f);
    session->Update(0.5f);
    EXPECT_EQ(session->GetTimeElapsed(), 0.5f);
}

TEST_F(StateMachineTest, TheShopHidesTheControlsEachTimeAndPlayShowsThem) {
    OpenInPlay();
    const auto retry = screen->GetControl("RetryButton");
    const auto pause = screen->GetControl("PauseButton");
    // The HUD is a clip in the scene tree rather than a control, so it is found by name from the
    // root clip.
    const auto hud = screen->GetScene()->GetRootClip()->FindChild("HUD");
    ASSERT_TRUE(retry && pause && hud);

    // Set twice: the exit shows them, the entry hides them again.
    session->SetState(ECuravelState::Shop);
    session->SetState(ECuravelState::Shop);
    EXPECT_FALSE(retry->IsVisible());
    EXPECT_FALSE(pause->IsVisible());
    EXPECT_FALSE(hud->IsVisible());

    // Six counted updates, then the uncovered screen returns to play.
    for (int i = 0; i < 6; ++i) session->Update(0.1f);
    EXPECT_EQ(session->GetState(), ECuravelState::Shop);
    // A covered screen keeps the session in Shop rather than moving it to Pause, and it leaves
    // only on an update made while uncovered.
    screen->SetInactive(true);
    session->Update(0.1f);
    EXPECT_EQ(session->GetState(), ECuravelState::Shop);
    screen->SetInactive(false);
    session->Update(0.1f);
    EXPECT_EQ(session->GetState(), ECuravelState::Play);
    // Returning to Play shows again all three items that the shop hid.
    EXPECT_TRUE(retry->IsVisible());
    EXPECT_TRUE(pause->IsVisible());
    EXPECT_TRUE(hud->IsVisible());
    // The shop's frames did not run the clock.
    EXPECT_EQ(session->GetTimeElapsed(), 0.0f);
}

TEST_F(StateMachineTest, TheShopBanksOnlyWhereAProfileKeepsThePoints) {
    OpenInPlay();
    const auto profile = Profile();
    ASSERT_NE(profile, nullptr);
    // The 7 stored in the profile must survive the shop entry; the session's score is still 0
    // because no points were added yet.
    profile->SetCurrentLevelPoints(7);

    // Nothing to bank: the profile is unchanged.
    session->SetState(ECuravelState::Shop);
    EXPECT_EQ(profile->GetCurrentLevelPoints(), 7);
    EXPECT_EQ(session->GetScore(), 0);

    // Without a profile the points stay on the nurse.
    session->AddPoints(30);
    // With 30 points on the nurse and the profile list dropped, entering the shop banks nothing:
    // banked stays 0, the nurse keeps 30 and the score reads 30.
    app_->profiles.reset();
    session->SetState(ECuravelState::Shop);
    EXPECT_EQ(session->GetBankedPoints(), 0);
    EXPECT_EQ(session->GetCuravelNurse()->GetPoints(), 30);
    EXPECT_EQ(session->GetScore(), 30);
    // The profile object the test still holds was not touched by the second entry and keeps its 7.
    EXPECT_EQ(profile->GetCurrentLevelPoints(), 7);
}

TEST_F(StateMachineTest, ALevelWithoutTheHiddenControlsEntersAndLeavesTheShop) {
    // With RetryButton, PauseButton and the HUD clip renamed, the shop has none of the items it
    // hides, and the state machine must still run its course.
    std::string text = Replace(level, "name=\"RetryButton\"", "name=\"OtherA\"");
    text = Replace(text, "name=\"PauseButton\"", "name=\"OtherB\"");
    text = Replace(text, "<clip name=\"HUD\">", "<clip name=\"Panel\">");
    OpenInPlay(text);
    session->SetState(ECuravelState::Shop);
    // Seven uncovered updates: after six the shop is still open, as the test above shows, and the
    // seventh returns to Play.
    for (int i = 0; i < 7; ++i) session->Update(0.1f);
    EXPECT_EQ(session->GetState(), ECuravelState::Play);
}

TEST_F(StateMachineTest, TheStageEndLogsAndReturnsToTheMainMenuOverTheUncoveredScreen) {
    struct Case {
        int points;
        const char* sound;
    };
    // The goal is 1000: equal counts as reached.
    const Case cases[] = {{999, "SOUND_H_SHIFT_END_FAIL"}, {1000, "SOUND_H_SHIFT_END"}};
    for (const Case& c : cases) {
        OpenInPlay();
        // The sounds are cleared so only the sounds played at this stage end are searched.
        app_->sounds.clear();
        session->AddPoints(c.points);
        session->SetState(ECuravelState::StageEnd);
        EXPECT_NE(std::find(app_->sounds.begin(), app_->sounds.end(), c.sound),
                  app_->sounds.end())
            << c.points;
        // 96 bytes hold the fixed text of the log line plus the printed point count.
        char lost[96];
        std::snprintf(lost, sizeof lost,
                      " \tPatients lost: 0, Points earned: %d, Hearts earned: 0", c.points);
        // Exactly one match is required, so the stage end writes its summary line once;
        // GameplayLog() is streamed as the failure message.
        EXPECT_EQ(Count(lost), 1) << GameplayLog();
        EXPECT_EQ(Count(" END STAGE Level: 1, Stage: 1"), 1);

        // After six updates the summary is on top of the menu stack.
        for (int i = 0; i < 6; ++i) session->Update(0.1f);
        // The summary opened over the game screen (and the briefing the
        // test left open); the player leaves them.
        EXPECT_EQ(menus->GetTopEntry()->mId, EMenuId::ID_SUMMARY);
        while (menus->GetTopEntry()->mDialog) menus->ShowDialog(EMenuId::ID_BACK);
        // While the screen is covered, the update leaves the game screen on top instead of going
        // on to the menu.
        screen->SetInactive(true);
        session->Update(0.1f);
        EXPECT_EQ(menus->GetTopEntry()->mId, EModuleScreen::ID_CURAVEL_GAME);
        screen->SetInactive(false);
        // Only an uncovered update followed by a menu frame brings up the main menu.
        session->Update(0.1f);
        Frame();
        EXPECT_EQ(menus->GetTopEntry()->mId, EMenuId::ID_MAIN);
        // Both handles are dropped so that the next case's OpenInPlay builds new ones.
        session.reset();
        screen.reset();
        // The next case reads a fresh log.
        std::remove((Platform::WideToUtf8(Engine::GetUserDataFolder()) + "GameplayLog.txt").c_str());
    }
}

// Drives the session only through the screen's TickTimed and the menu frame, the way a running
// game does, rather than calling Update directly.
TEST_F(StateMachineTest, AStageRunsFromItsStartThroughPlayToItsEndOnTheScreensTicks) {
    Open();
    ASSERT_NE(session, nullptr) << screen->GetFailure();
    // The game screen's tick, as the widget manager runs it, then the menus.
    const auto tick = [this](float dt) {
        screen->TickTimed(dt);
        Frame(0.0f);
    };
    // Ten covered ticks (2.5 seconds) leave the session in StageStart; one uncovered tick then
    // enters Play and counts its quarter second, leaving 1.75.
    screen->SetInactive(true);
    for (int i = 0; i < 10; ++i) tick(0.25f);
    EXPECT_EQ(session->GetState(), ECuravelState::StageStart);
    screen->SetInactive(false);
    tick(0.25f);
    ASSERT_EQ(session->GetState(), ECuravelState::Play);
    EXPECT_EQ(session->GetTimeLeft(), 1.75f);

    screen->SetInactive(true);
    tick(0.25f);
    // The paused ticks, even a five-second one, leave time left at 1.75.
    tick(5.0f);
    EXPECT_EQ(session->GetState(), ECuravelState::Pause);
    EXPECT_EQ(session->GetTimeLeft(), 1.75f);
    screen->SetInactive(false);
    // The resume tick is not counted, matching the direct Update test above.
    tick(0.25f);
    EXPECT_EQ(session->GetState(), ECuravelState::Play);

    // Past three seconds of overtime, then two and a half more.
    int frames = 0;
    while (session->GetState() != ECuravelState::StageEnd && frames++ < 100) tick(0.25f);
    EXPECT_EQ(session->GetState(), ECuravelState::StageEnd);
    // Time left runs negative into overtime before StageEnd; going from 1.75 to -5.5 takes 7.25
    // seconds, at least 29 quarter-second ticks.
    EXPECT_LE(session->GetTimeLeft(), -5.5f);
    // With no button pressed, seven more ticks carry the stage end through its summary to the main
    // menu.
    for (int i = 0; i < 7; ++i) tick(0.25f);
    EXPECT_EQ(menus->GetTopEntry()->mId, EMenuId::ID_MAIN);
}

}  // namespace
}  // namespace SessionTest
