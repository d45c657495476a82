// The panel dialog, the pause menu and the quit question in the game's
// application: who gets the ticks, the counted mute, retry and Escape, and
// a quit that waits for the command update.
#include "MenuScreensTestSupport.h"
#include "game/menus/TMenuExitDialog.h"
#include "game/menus/TMenuInGame.h"
#include "game/menus/TMenuSummaryDialog.h"
#include "game/support/NullGame.h"

namespace MenuScreensTest {
namespace {

// A screen that counts the time it is ticked with.
class TickedScreen : public TMenuBase {
public:
    void TickTimed(float seconds) override { ticked += seconds; }
    float ticked = 0.0f;
};

// A running game: its screen and whether it allows a restart.
class StubGame : public NullGame {
public:
    std::shared_ptr<TMenuBase> GetScreen() override { return screen; }
    void Restart() override { ++restarts; }
    bool CanRestart() override { return restartable; }

    std::shared_ptr<TMenuBase> screen = std::make_shared<TickedScreen>();
    bool restartable = true;
    int restarts = 0;
};

class PanelDialogsTest : public MenuScreensFixture {
protected:
    void SetUp() override {
        MenuScreensFixture::SetUp();
        data.Write("properties/menu/MenuInGame.xml",
                   ReadAll(std::string(GAME_FIXTURE_DIR) + "/MenuInGame.xml"));
        data.Write("properties/menu/MenuExitDialog.xml",
                   ReadAll(std::string(GAME_FIXTURE_DIR) + "/MenuExitDialog.xml"));
        data.Write("properties/menu/MenuSummary.xml",
                   ReadAll(std::string(GAME_FIXTURE_DIR) + "/MenuSummary.xml"));
    }

    // The dialog of the id opened over the main menu and attached.
    template <class T>
    std::shared_ptr<T> OpenDialog(int32_t id) {
        menus->ShowDialog(id);
        Frames();
        return Top<T>();
    }
    TickedScreen& GameScreen() { return static_cast<TickedScreen&>(*game->screen); }
    float Heard() const { return music->GetMasterVolume(); }

    std::shared_ptr<StubGame> game = std::make_shared<StubGame>();
};

TEST_F(PanelDialogsTest, ThePanelPassesItsTicksToTheGameAndThePauseMenuDoesNot) {
    Start(Players(1));
    app->SetGame(game);
    const auto panel = OpenDialog<TMenuSummaryDialog>(EMenuId::ID_SUMMARY);
    ASSERT_NE(panel, nullptr);
    // The frames that opened it ticked the game already.
    EXPECT_GT(GameScreen().ticked, 0.0f);
    GameScreen().ticked = 0.0f;
    panel->TickTimed(0.25f);
    EXPECT_FLOAT_EQ(GameScreen().ticked, 0.25f);
    // Without a running game the panel only ticks itself.
    app->SetGame(nullptr);
    panel->TickTimed(0.25f);
    EXPECT_FLOAT_EQ(GameScreen().ticked, 0.25f);

    app->SetGame(game);
    menus->ShowDialog(EMenuId::ID_BACK);
    const auto pause = OpenDialog<TMenuInGame>(EMenuId::ID_IN_GAME);
    ASSERT_NE(pause, nullptr);
    GameScreen().ticked = 0.0f;
    pause->TickTimed(0.25f);
    Frames();
    EXPECT_FLOAT_EQ(GameScreen().ticked, 0.0f);
}

TEST_F(PanelDialogsTest, ThePauseMenuMutesUntilItGoesCountedWithAFocusLoss) {
    Start(Players(1));
    ASSERT_GT(Heard(), 0.0f);
    app->SetActive(false);
    EXPECT_EQ(Heard(), 0.0f);
    ASSERT_NE(OpenDialog<TMenuInGame>(EMenuId::ID_IN_GAME), nullptr);
    EXPECT_EQ(Heard(), 0.0f);
    // The focus comes back under the menu: still muted.
    app->SetActive(true);
    EXPECT_EQ(Heard(), 0.0f);
    ClickTop("ResumeButton");
    EXPECT_EQ(Stack(), "MAIN");
    EXPECT_GT(Heard(), 0.0f);

    // The other order: the menu closes while the focus is away.
    ASSERT_NE(OpenDialog<TMenuInGame>(EMenuId::ID_IN_GAME), nullptr);
    app->SetActive(false);
    ClickTop("ResumeButton");
    EXPECT_EQ(Heard(), 0.0f);
    app->SetActive(true);
    EXPECT_GT(Heard(), 0.0f);
}

TEST_F(PanelDialogsTest, RetryIsOfferedWhereTheRunningGameAllowsARestart) {
    Start(Players(1));
    struct Case {
        bool running;
        bool restartable;
        bool enabled;
    };
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const Case& c : cases) {
        game->restartable = c.restartable;
        app->SetGame(c.running ? game : nullptr);
        const auto pause = OpenDialog<TMenuInGame>(EMenuId::ID_IN_GAME);
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(pause->GetControl("RetryButton")->IsEnabled(), c.enabled)
            << c.running << c.restartable;
        game->restarts = 0;
        pause->OnControlClick(pause->GetControl("RetryButton"));
        EXPECT_EQ(game->restarts, c.running ? 1 : 0);
        menus->SwitchTo(EMenuId::ID_MAIN);
        Frames();
    }
}

TEST_F(PanelDialogsTest, EscapeClosesThePauseMenuAndTheQuestionOnlyWithTheEscapeFlag) {
    Start(Players(1));
    for (const int32_t id : {EMenuId::ID_IN_GAME, EMenuId::ID_EXIT_DIALOG}) {
        const auto dialog = OpenDialog<TMenuBase>(id);
        ASSERT_NE(dialog, nullptr);
        menus->SetEscapeEnabled(false);
        dialog->OnKeyDown(27);
        Frames();
        EXPECT_EQ(menus->GetTopEntry()->mId, id);
        menus->SetEscapeEnabled(true);
        dialog->OnKeyDown(13);
        Frames();
        EXPECT_EQ(menus->GetTopEntry()->mId, id);
        dialog->OnKeyDown(27);
        Frames();
        EXPECT_EQ(Stack(), "MAIN");
    }
}

TEST_F(PanelDialogsTest, YesQuitsFromTheNextCommandUpdateNotInsideTheClick) {
    Start(Players(1));
    const auto question = OpenDialog<TMenuExitDialog>(EMenuId::ID_EXIT_DIALOG);
    ASSERT_NE(question, nullptr);
    Click(*question, "NoButton");
    EXPECT_FALSE(app->IsQuitting());
    Click(*question, "YesButton");
    EXPECT_FALSE(app->IsQuitting());
    Frames(1);
    EXPECT_TRUE(app->IsQuitting());
}

}  // namespace
}  // namespace MenuScreensTest
