// The game screen around the session: input without a session, the retry
// control, Escape, and what a torn-down screen leaves behind.
#include "SessionTestSupport.h"
#include "game/shell/TButtonEx.h"
#include "game/shell/TMenuControl.h"

namespace SessionTest {
namespace {

using GameScreenTest = SessionFixture;

// Every input the screen forwards.
void SendInput(TCuravelGame& game) {
    // Sends pointer move, down, drag and up, a key release of code 32 and one timed tick. Callers
    // check that none of it builds a session or registers a game with the application.
    game.OnPointerMove(300, 480);
    game.OnPointerDown(300, 480, 0, 1);
    game.OnPointerDrag(310, 480);
    game.OnPointerUp(310, 480, 0, 1);
    game.OnKeyUp(32);
    game.TickTimed(0.016f);
}

// This covers two sessionless cases: a screen made by Create but never initialised, and a screen
// whose session was released when the menu switched away.
TEST_F(GameScreenTest, InputBeforeInitialiseOrAfterDetachReachesNoSession) {
    ServeLevel(app_->level, level);
    const auto fresh = std::dynamic_pointer_cast<TCuravelGame>(TCuravelGame::Create(app_, "x"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetLevelName(), "Level_01");
    SendInput(*fresh);
    EXPECT_EQ(fresh->GetSession(), nullptr);
    EXPECT_EQ(app_->GetGame(), nullptr);

    Open();
    ASSERT_NE(session, nullptr);
    // The weak pointer outlives the fixture's reference. Switching to the main menu and running
    // one frame must then destroy the session, leaving the screen with none.
    std::weak_ptr<TCuravelImpl> gone = session;
    session.reset();
    menus->SwitchTo(EMenuId::ID_MAIN);
    Frame();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(screen->GetSession(), nullptr);
    SendInput(*screen);
}

TEST_F(GameScreenTest, RetryRestartsBeforeItsTargetOpensTheNextScreen) {
    app_->gameScreenId = EMenuId::ID_MAIN;
    // The retry control is given a next target, ID_NEXT. After one frame the top screen must be a
    // new game screen with a session, so the restart wins over that target.
    Open(Replace(level, "name=\"RetryButton\"", "name=\"RetryButton\" next=\"ID_NEXT\""));
    ASSERT_NE(session, nullptr);
    const auto first = screen;
    const auto retry = screen->GetControl("RetryButton");
    ASSERT_NE(retry, nullptr);
    screen->OnButtonClick(retry->mId, 0);
    Frame();
    EXPECT_EQ(app_->gameScreenId, EModuleScreen::ID_CURAVEL_GAME);
    const auto next = std::dynamic_pointer_cast<TCuravelGame>(menus->GetTopScreen());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    ASSERT_NE(next->GetSession(), nullptr) << next->GetFailure();
    // The new build cleared the flag the restart set.
    EXPECT_FALSE(app_->cutsceneShown);

    // Any other control does nothing in the session.
    const auto pause = next->GetControl("PauseButton");
    // The id is zeroed first so that any write made by the pause click would show.
    app_->gameScreenId = 0;
    next->OnButtonClick(pause->mId, 0);
    EXPECT_EQ(app_->gameScreenId, 0);
}

TEST_F(GameScreenTest, EscapeOpensTheInGameMenuAndTheSessionIgnoresKeys) {
    Open();
    ASSERT_NE(session, nullptr);
    // Key code 27 is Escape. It pushes the in-game menu while the session stays in StageStart, so
    // the key never reaches play.
    screen->OnKeyDown(27);
    EXPECT_EQ(menus->GetTopEntry()->mId, EMenuId::ID_IN_GAME);
    EXPECT_EQ(session->GetState(), ECuravelState::StageStart);
}

TEST_F(GameScreenTest, ATornDownScreenLeavesNoButtonOrControlBehind) {
    Open();
    ASSERT_NE(session, nullptr);
    std::vector<std::weak_ptr<TMenuControl>> controls;
    std::vector<std::weak_ptr<TButtonEx>> buttons;
    // Weak pointers are taken to every control and to its widget. Once the screen, the session and
    // the menu entry are dropped, none of them may be kept alive by the others.
    for (const auto& control : screen->GetControls()) {
        controls.push_back(control);
        buttons.push_back(control->mWidget);
    }
    // At least eight controls must exist, so the expiry checks below cannot pass on an empty list.
    ASSERT_GE(controls.size(), 8u);
    std::weak_ptr<TCuravelGame> gone = screen;
    screen.reset();
    session.reset();
    menus->SwitchTo(EMenuId::ID_MAIN);
    // The expiry checks run only after two frames under the main menu.
    Frame();
    Frame();
    EXPECT_TRUE(gone.expired());
    for (const auto& control : controls) EXPECT_TRUE(control.expired());
    for (const auto& button : buttons) EXPECT_TRUE(button.expired());
}

}  // namespace
}  // namespace SessionTest
