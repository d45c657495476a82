// The main menu: starting play with and without a player, the start-up
// dialogs, the welcome text, the touch layout, the external links and the
// small hooks (hover, Escape, newsletter, resource groups).
#include "MenuScreensTestSupport.h"
#include "game/menus/TMenuChooseProfile.h"
#include "game/menus/TMenuCreateProfileDialog.h"
#include "game/menus/TMenuMain.h"
#include "platform/WinTestSupport.h"
#include "platform/win32/WinShell.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TRenderableString.h"

namespace MenuScreensTest {
namespace {

// The main menu is read from the bottom of the stack, where Start leaves it; the dynamic cast
// yields null if another screen ever sits there.
class MainMenuTest : public MenuScreensFixture {
protected:
    std::shared_ptr<TMenuMain> Main() const {
        return std::dynamic_pointer_cast<TMenuMain>(menus->GetStack().front().mScreen);
    }
    // The welcome text as the menu writes it when it becomes active again.
    std::wstring Welcome() {
        // The first read may only give the clip a text content of its own and return a
        // placeholder, so its result is dropped; showing and closing a confirm dialog then
        // reactivates the menu, and the frames let the queued operations run before the second
        // read.
        TextAt(*Main(), "WelcomeText");
        menus->ShowDialog(EMenuId::ID_CONFIRM_DIALOG);
        menus->ShowDialog(EMenuId::ID_BACK);
        Frames();
        return TextAt(*Main(), "WelcomeText");
    }
};

TEST_F(MainMenuTest, NewGameWithoutAPlayerGoesThroughTheListAndComesBackToStay) {
    Start({Chosen(L"Ada"), Chosen(L"Bea")});
    // A name that no stored player has leaves no current player, which the assertion below relies
    // on.
    Profiles()->SelectProfile(L"Nobody");
    ASSERT_EQ(Current(), nullptr);

    // Without a player the start opens the player list as a dialog over the main menu and keeps
    // the start pending, while the game already counts as started.
    ClickTop("NewGameButton");
    EXPECT_EQ(Stack(), "MAIN [CHOOSE_PROFILE]");
    EXPECT_TRUE(Main()->IsStartPending());
    EXPECT_TRUE(app->GetGameStarted());
    const auto list = Top<TMenuChooseProfile>();
    ASSERT_NE(list, nullptr);
    // Slot 1 is the second slot, so selecting it makes Bea current; the pending start then goes on
    // to the level selection and is cleared.
    Click(*list, "SelectSlot1Button");
    ClickTop("SelectButton");
    EXPECT_EQ(CurrentName(), L"Bea");
    EXPECT_EQ(Stack(), "MAIN SELECT_LEVEL");
    EXPECT_FALSE(Main()->IsStartPending());
    EXPECT_FALSE(app->GetEndlessMode());

    // Back from the level selection, and to the main menu from elsewhere:
    // the kept main menu stays on top (a kept pending start would bounce
    // straight back to the level selection).
    menus->SwitchTo(EMenuId::ID_BACK);
    Frames();
    EXPECT_EQ(Stack(), "MAIN");
    // Five frames after the switch back give a kept pending start time to reopen the level
    // selection before the stack is checked.
    menus->SwitchTo(EMenuId::ID_SELECT_LEVEL);
    Frames();
    menus->SwitchTo(EMenuId::ID_MAIN);
    Frames(5);
    EXPECT_EQ(Stack(), "MAIN");
    EXPECT_FALSE(app->GetGameStarted());
}

TEST_F(MainMenuTest, ClosingTheListWithoutAPlayerClearsThePendingStart) {
    Start({Chosen(L"Ada")});
    Profiles()->SelectProfile(L"Nobody");
    // Endless mode is set as soon as the button is pressed, before any player exists.
    ClickTop("NewEndlessButton");
    EXPECT_TRUE(app->GetEndlessMode());
    // Back closes the list without a choice, which must undo the started and endless flags along
    // with the pending start.
    menus->ShowDialog(EMenuId::ID_BACK);
    Frames();
    EXPECT_EQ(Stack(), "MAIN");
    EXPECT_FALSE(Main()->IsStartPending());
    EXPECT_FALSE(app->GetGameStarted());
    EXPECT_FALSE(app->GetEndlessMode());
}

TEST_F(MainMenuTest, WithAPlayerTheStartButtonsGoStraightToTheLevelSelection) {
    // Each pass writes the same stored file again, starts a new application and stops it at the
    // end, so the second pass begins from a fresh main menu.
    for (const bool endless : {false, true}) {
        SCOPED_TRACE(endless ? "endless" : "career");
        Start({Chosen(L"Ada")});
        ClickTop(endless ? "NewEndlessButton" : "NewGameButton");
        EXPECT_EQ(Stack(), "MAIN SELECT_LEVEL");
        EXPECT_EQ(app->GetEndlessMode(), endless);
        EXPECT_TRUE(app->GetGameStarted());
        app->StopApplication();
    }
}

// One case of the first-show test: the stored players, whether an unreadable profile file is
// written beside them, the stack right after start and, for damaged cases, the stack once the
// report is closed.
struct FirstShowRow {
    const char* label;
    std::vector<Player> players;
    bool damagedFile;
    const char* stack;
    // After the report (when there is one) has been closed.
    const char* afterReport;
};

TEST_F(MainMenuTest, TheFirstShowOpensTheDialogsThePlayersNeed) {
    const FirstShowRow rows[] = {
        {"no player", {}, false, "MAIN [CREATE_PROFILE]", nullptr},
        {"difficulty not chosen",
         {{L"Ada", {}}},
         false,
         "MAIN [CHOOSE_DIFFICULTY_DIALOG]",
         nullptr},
        {"difficulty chosen", {Chosen(L"Ada")}, false, "MAIN", nullptr},
        {"damaged, no player",
         {},
         true,
         "MAIN [REPORT_PROFILE_CORRUPTION_DIALOG]",
         "MAIN [CREATE_PROFILE]"},
        {"damaged, difficulty not chosen",
         {{L"Ada", {}}},
         true,
         "MAIN [REPORT_PROFILE_CORRUPTION_DIALOG]",
         "MAIN [CHOOSE_DIFFICULTY_DIALOG]"},
    };
    for (const FirstShowRow& row : rows) {
        SCOPED_TRACE(row.label);
        log.clear();
        // Any first profile file left by the previous row is removed before this row writes its
        // own.
        std::filesystem::remove(Path("Profile_01.xml"));
        // Number 07 lies apart from the numbers Start writes (01 upward), so it is scanned as one
        // more profile that cannot be read; the explicit length keeps all 16 bytes.
        if (row.damagedFile) WriteFile("Profile_07.xml", std::string("\x01\x02 not a profile", 16));
        Start(row.players);
        EXPECT_EQ(Stack(), row.stack);
        // While the report is open the first show is not done yet; closing it with Back lets the
        // main menu open the dialog the players still need.
        if (row.afterReport) {
            EXPECT_FALSE(Main()->IsFirstShowDone());
            menus->ShowDialog(EMenuId::ID_BACK);
            Frames();
            EXPECT_EQ(Stack(), row.afterReport);
        }
        EXPECT_TRUE(Main()->IsFirstShowDone());
        // The menu music group is selected in every row; the music spy writes it into log, which
        // was cleared at the top of the pass.
        EXPECT_NE(std::find(log.begin(), log.end(), "group Menu"), log.end());
        // Whenever the create dialog ends on top it must be mandatory, with Cancel disabled.
        if (const auto create = Top<TMenuCreateProfileDialog>()) {
            EXPECT_TRUE(create->IsMandatory());
            EXPECT_FALSE(create->GetControl("CancelButton")->IsEnabled());
        }
        app->StopApplication();
        // Every profile file, the damaged one included, is removed, and the store is restarted and
        // handed to the locator again, so the next row scans only its own files.
        for (const auto& entry : std::filesystem::directory_iterator(Path("")))
            if (entry.path().filename().string().rfind("Profile_", 0) == 0)
                std::filesystem::remove(entry.path());
        RestartStore();
        locator.SetProfileManager(manager_);
    }
}

TEST_F(MainMenuTest, TheWelcomeTextTakesThePlayersNameForItsFirstMarker) {
    struct Row {
        const char* label;
        bool withText;
        std::wstring text;
        std::vector<Player> players;
        std::wstring shown;
    };
    // The rows show that only the first %1 is replaced, that with no current player it becomes a
    // single space, and that with no COMMON_WELCOME entry the text is empty.
    const Row rows[] = {
        {"a player", true, L"Hello %1!", {Chosen(L"Ada")}, L"Hello Ada!"},
        {"two markers", true, L"%1 and %1", {Chosen(L"Ada")}, L"Ada and %1"},
        {"no player", true, L"[%1]", {}, L"[ ]"},
        {"no marker", true, L"Welcome", {Chosen(L"Ada")}, L"Welcome"},
        {"no text", false, L"", {Chosen(L"Ada")}, L""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        texts.clear();
        // Start copies texts into the application's text table, so clearing it leaves the key
        // unset for the no-text row.
        if (row.withText) texts["COMMON_WELCOME"] = row.text;
        // Without a player the stored one is there but not current.
        Start(row.players.empty() ? std::vector<Player>{Chosen(L"Ada")} : row.players);
        if (row.players.empty()) Profiles()->SelectProfile(L"Nobody");
        EXPECT_EQ(Welcome(), row.shown);
        app->StopApplication();
        std::filesystem::remove(Path("Profile_01.xml"));
        RestartStore();
        locator.SetProfileManager(manager_);
    }
}

TEST_F(MainMenuTest, TouchPlayKeepsOnePlayerAndOffersTheReset) {
    // Touch mode set before Start makes the application create the single player named Player
    // itself, with no stored files.
    input->SetTouchMode(1);
    Start();
    EXPECT_EQ(CurrentName(), L"Player");
    EXPECT_EQ(Profiles()->GetProfileCount(), 1);
    // The new player is asked for the difficulty, not for a name.
    EXPECT_EQ(Stack(), "MAIN [CHOOSE_DIFFICULTY_DIALOG]");
    const auto main = Main();
    EXPECT_TRUE(main->GetControl("ResetNewGameButton")->IsVisible());
    EXPECT_FALSE(main->GetControl("ResetNewGameButton")->IsEnabled());
    EXPECT_FALSE(main->GetControl("ProfileButton")->IsVisible());
    EXPECT_FALSE(main->GetControl("ProfileNameButton")->IsVisible());

    // With a stage played the reset deletes the player after a Yes.
    Current()->SetLevelStage(0, 2);
    ClickTop("NormalButton");
    EXPECT_EQ(Stack(), "MAIN");
    EXPECT_TRUE(main->GetControl("ResetNewGameButton")->IsEnabled());
    // The trace is made here, so only events from the reset on are read below.
    const EventTrace trace;
    ClickTop("ResetNewGameButton");
    EXPECT_EQ(Stack(), "MAIN [CONFIRM_RESET_PROFILE_DIALOG]");
    ClickTop("YesButton");
    EXPECT_EQ(trace.Lines(), Log{"PROFILE action=delete"});
    // The reactivated menu makes the single player again.
    EXPECT_EQ(CurrentName(), L"Player");
    // The remade player starts over, with no stage for level 0.
    EXPECT_EQ(Current()->GetLevelStage(0), 0);
}

TEST_F(MainMenuTest, OnlyWebAndMailLinksOfTheTextTableOpen) {
    TestSupport::TempFolder opener;
    Platform::SetLinkOpenerForTests(EngineTest::WriteRecordingOpener(opener.Path()).string());
    Start({Chosen(L"Ada")});
    const EventTrace trace;
    // Four links go through the same button: a file link, a text with a shell separator, an empty
    // text and a web link.
    for (const std::wstring link :
         {L"file:///etc/passwd", L"x; rm -rf ~", L"", L"https://example.org/more?a=1;b"}) {
        app->StoreText("URL_MORE_GAMES", link);
        ClickTop("MoreGamesButton");
    }
    ASSERT_TRUE(EngineTest::WaitForOpener(opener.Path()));
    Platform::SetLinkOpenerForTests("");
    // The recording opener writes a count and each opened link, so one web link means the other
    // three were refused, while the trace still logs all four presses.
    EXPECT_EQ(EngineTest::RecordedLinks(opener.Path()), "1\nhttps://example.org/more?a=1;b\n");
    EXPECT_EQ(trace.Lines(), Log(4, "MORE_GAMES "));
}

TEST_F(MainMenuTest, TellAFriendOpensANewMailWithEmptyTextsForMissingOnes) {
    TestSupport::TempFolder opener;
    Platform::SetLinkOpenerForTests(EngineTest::WriteRecordingOpener(opener.Path()).string());
    // Only the subject is in the table, so the body is empty and the subject's spaces and
    // ampersand are percent-encoded in the mailto link.
    texts["TELLAFRIEND_SUBJECT"] = L"Come & play";
    Start({Chosen(L"Ada")});
    const EventTrace trace;
    ClickTop("TellAFriendButton");
    ASSERT_TRUE(EngineTest::WaitForOpener(opener.Path()));
    Platform::SetLinkOpenerForTests("");
    EXPECT_EQ(EngineTest::RecordedLinks(opener.Path()),
              "1\nmailto:?subject=Come%20%26%20play&body=\n");
    EXPECT_EQ(trace.Lines(), Log{"TELL_A_FRIEND "});
}

TEST_F(MainMenuTest, TheOffersReportAndReachTheirHooks) {
    Start({Chosen(L"Ada")});
    const EventTrace trace;
    ClickTop("NewsletterButton");
    ClickTop("ExtrasButton");
    // The newsletter button reaches the main loop's OpenNewsletter once; Extras adds no event and
    // opens no screen.
    EXPECT_EQ(loop->newsletters, 1);
    EXPECT_EQ(trace.Lines(), Log{"NEWSLETTER "});
    EXPECT_EQ(Stack(), "MAIN");

    EXPECT_TRUE(Main()->GetControl("NewsletterButton")->IsVisible());
    // Once the main loop asks to suppress the newsletter, the next frames hide its button.
    loop->suppress = true;
    Frames();
    EXPECT_FALSE(Main()->GetControl("NewsletterButton")->IsVisible());
}

TEST_F(MainMenuTest, EscapeAsksToLeaveOnlyWithTheEscapeFlag) {
    Start({Chosen(L"Ada")});
    // 27 is the Escape key code and 13 Enter: Escape quits only after escape is enabled on the
    // manager, and Enter does nothing even then.
    Main()->OnKeyDown(27);
    EXPECT_FALSE(app->IsQuitting());
    menus->SetEscapeEnabled(true);
    Main()->OnKeyDown(13);
    EXPECT_FALSE(app->IsQuitting());
    Main()->OnKeyDown(27);
    EXPECT_TRUE(app->IsQuitting());
}

TEST_F(MainMenuTest, AHoveredButtonIsRaisedWithinItsGroup) {
    Start({Chosen(L"Ada")});
    const auto main = Main();
    // Menu.Buttons is the clip group holding the three start buttons; names lists its children in
    // order.
    const auto buttons = main->GetScene()->GetRootClip()->FindChild("Menu.Buttons");
    auto names = [&] {
        std::string out;
        for (const auto& child : buttons->GetChildren()) out += child->GetName() + " ";
        return out;
    };
    ASSERT_EQ(names(), "NewGame NewEndless MoreGames ");
    // Hovering moves the button's clip to the end of its group, after its siblings.
    main->OnButtonEnter(main->GetControl("NewGameButton")->mId);
    EXPECT_EQ(names(), "NewEndless MoreGames NewGame ");
    // Outside a buttons group nothing moves.
    const auto root = main->GetScene()->GetRootClip();
    const std::string before = root->GetChildAt(0)->GetName();
    // ProfileButton's clip is outside that group; the root's first child stands as a check that
    // the root's order is kept.
    main->OnButtonEnter(main->GetControl("ProfileButton")->mId);
    EXPECT_EQ(root->GetChildAt(0)->GetName(), before);
    EXPECT_EQ(names(), "NewEndless MoreGames NewGame ");
}

TEST_F(MainMenuTest, TheLevelSelectionGroupsLoadWithTheMenu) {
    Start({Chosen(L"Ada")});
    Engine::ResourceNameList groups;
    Engine::ResourceNameList atlases;
    // Both lists get the same names: the menu's own groups followed by those of the level
    // selection, so they load together with the menu.
    Main()->GetResourceGroups(groups, atlases);
    const Engine::ResourceNameList expected = {"Menu",
                                               "MainMenuBackground",
                                               "MainMenuLocalized",
                                               "MenuSelectLevel",
                                               "MenuSelectLevelHQ",
                                               "MenuSelectLevelLocalized",
                                               "MenuSimpleButtons"};
    EXPECT_EQ(groups, expected);
    EXPECT_EQ(atlases, expected);
}

}  // namespace
}  // namespace MenuScreensTest
