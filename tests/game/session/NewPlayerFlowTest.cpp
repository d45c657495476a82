// A new player from the main menu to the first stage and back, over the real
// application, screen registry and profile store: the mandatory profile
// creation, the difficulty question, career play, the level selection and
// the level game screen, driven through the screens' own controls.
#include <regex>

#include "SessionTestSupport.h"
#include "app/EditWidget.h"
#include "game/menus/MenuScreensTestSupport.h"
#include "game/menus/TMenuCreateProfileDialog.h"
#include "game/menus/TMenuMain.h"
#include "game/menus/TMenuSelectLevel.h"

namespace MenuScreensTest {
namespace {

class NewPlayerFlowTest : public MenuScreensFixture {
protected:
    void SetUp() override {
        MenuScreensFixture::SetUp();
        RegisterSessionScreens();
        data.Write("properties/menu/MenuSelectLevel.xml",
                   SessionTest::ReadFixture("MenuSelectLevel.xml"));
        // The session fixture's level, with a record for the first stage.
        level = SessionTest::Replace(
            SessionTest::ReadFixture("SessionLevel.xml"), "<struct name=\"Level01Cfg\"",
            "<struct name=\"Level00Cfg\" Time=\"120\" GoalPoints=\"1000\" "
            "Customers=\"10,PatientOldMan\"/>\n    <struct name=\"Level01Cfg\"");
    }

    std::shared_ptr<TMenuMain> Main() const {
        return std::dynamic_pointer_cast<TMenuMain>(menus->GetStack().front().mScreen);
    }

    // From no player to the first stage's game screen on top.
    void PlayFirstStage(const std::string& levelFile) {
        data.Write("properties/level/Level_00.xml", levelFile);
        Start();
        ASSERT_EQ(Stack(), "MAIN [CREATE_PROFILE]");
        const auto create = Top<TMenuCreateProfileDialog>();
        ASSERT_NE(create, nullptr);
        EXPECT_TRUE(create->IsMandatory());
        create->GetEditWidget()->ChooseFont(&font, nullptr);
        for (const wchar_t ch : std::wstring(L"Nina")) create->GetEditWidget()->OnCharTyped(ch);
        ClickTop("CreateButton");
        EXPECT_EQ(CurrentName(), L"Nina");
        ASSERT_EQ(Stack(), "MAIN [CHOOSE_DIFFICULTY_DIALOG]");
        ASSERT_NE(Current(), nullptr);
        EXPECT_FALSE(Current()->GetDifficultySelected());
        ClickTop("NormalButton");
        ASSERT_EQ(Stack(), "MAIN");
        EXPECT_TRUE(Current()->GetDifficultySelected());
        EXPECT_NE(Stored().find("<Name>Nina</Name>"), std::string::npos) << Stored();

        ClickTop("NewGameButton");
        ASSERT_EQ(Stack(), "MAIN SELECT_LEVEL");
        EXPECT_FALSE(app->GetEndlessMode());
        const auto select = Top<TMenuSelectLevel>();
        ASSERT_NE(select, nullptr);
        EXPECT_EQ(app->GetCurrentLevel(), 0);
        EXPECT_EQ(app->GetCurrentStage(), 0);
        Click(*select, "Stage00Button");
        ASSERT_EQ(Stack(), "MAIN SELECT_LEVEL CURAVEL_GAME");
        game = Top<TCuravelGame>();
        ASSERT_NE(game, nullptr);
        Frames(1);
    }

    std::string Stored() const { return ReadAll(Path("Profile_01.xml").string()); }

    std::string level;
    TestFont font;
    std::shared_ptr<TCuravelGame> game;
};

TEST_F(NewPlayerFlowTest, ANewPlayerReachesTheFirstStageAndComesBackToTheMainMenu) {
    ASSERT_NO_FATAL_FAILURE(PlayFirstStage(level));
    // The stage opens with its briefing.
    ASSERT_EQ(Stack(), "MAIN SELECT_LEVEL CURAVEL_GAME [BREIFING]");
    EXPECT_EQ(game->GetLevelName(), "Level_00");
    ASSERT_NE(game->GetSession(), nullptr) << game->GetFailure();
    EXPECT_EQ(game->GetSession()->GetState(), ECuravelState::StageStart);

    // The main menu the game returns to stays on top: no pending start
    // bounces it back to the level selection.
    const auto main = Main();
    log.clear();
    menus->SwitchTo(EMenuId::ID_MAIN);
    Frames(5);
    EXPECT_EQ(Stack(), "MAIN");
    EXPECT_EQ(Main(), main);
    EXPECT_FALSE(main->IsStartPending());
    EXPECT_FALSE(app->GetGameStarted());
    EXPECT_NE(std::find(log.begin(), log.end(), "group Menu"), log.end());
    EXPECT_EQ(game->GetSession(), nullptr);
    EXPECT_EQ(CurrentName(), L"Nina");

    // The program ends: the player is stored with the answer given.
    app->StopApplication();
    const std::string stored = Stored();
    EXPECT_NE(stored.find("<Name>Nina</Name>"), std::string::npos) << stored;
    EXPECT_TRUE(std::regex_search(
        stored, std::regex("<first>1\\.DifficultySelected</first>\\s*<second>1</second>")))
        << stored;
}

TEST_F(NewPlayerFlowTest, AStageThatCannotBePlayedLeavesForTheMainMenu) {
    ASSERT_NO_FATAL_FAILURE(
        PlayFirstStage(SessionTest::Replace(level, "id=\"ChartDef\"", "id=\"Start\"")));
    EXPECT_EQ(game->GetSession(), nullptr);
    EXPECT_NE(game->GetFailure().find("\"ChartDef\""), std::string::npos) << game->GetFailure();
    Frames(5);
    EXPECT_EQ(Stack(), "MAIN");
    EXPECT_FALSE(Main()->IsStartPending());
}

}  // namespace
}  // namespace MenuScreensTest
