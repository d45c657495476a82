// The level selection over the real application, registry and profile
// list: the map built from the player's progress, the radio-button levels,
// the stage buttons and their expert variants, the path animations and the
// start of play.
#include "SettingsLevelsFixture.h"
#include "foundation/Strings.h"
#include "game/menus/TMenuSelectLevel.h"
#include "game/shell/GameScreenFactories.h"
#include "scene/Clip.h"
#include "scene/TTimeAnimation.h"

namespace MenusMore {
namespace {

// Every test starts with a running application and a new current player, Ann, whose progress the
// test may set before opening the screen.
class SelectLevelTest : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        StartApplication();
        // Profile(), Reach and Open all depend on a current player, so a failure here stops the
        // test.
        ASSERT_TRUE(CreatePlayer(L"Ann"));
    }

    // Progress: the level reached and the stage reached in it.
    void Reach(int level, int stage) {
        // SetLevel sets the level reached and SetLevelStage records the stage for that level only;
        // stages of other levels keep whatever was set before.
        Profile()->SetLevel(level);
        Profile()->SetLevelStage(level, stage);
    }

    std::shared_ptr<TMenuSelectLevel> Open() {
        // Leaving for the main menu first makes each call re-enter the level screen, so cases
        // inside a loop see a screen built from the progress they just set.
        Menus()->SwitchTo(EMenuId::ID_MAIN);
        Menus()->SwitchTo(EMenuId::ID_SELECT_LEVEL);
        // The switches take effect in a frame step, so the top screen is the level selection only
        // after it.
        Frame();
        const auto screen = TopAs<TMenuSelectLevel>();
        // EXPECT rather than ASSERT because the helper returns a value; callers ASSERT on the
        // pointer.
        EXPECT_TRUE(screen);
        return screen;
    }

    static std::string State(const TMenuBase::ControlPtr& c) {
        // Gives "e" or "d" by enabled state with "*" added when checked, so "e*", "e", "d" or
        // "d*".
        return std::string(c->IsEnabled() ? "e" : "d") + (c->mChecked ? "*" : "");
    }

    // "e*" enabled and checked, "d" disabled, per level.
    std::string Levels() const {
        std::string out;
        // Level buttons are named with a zero-padded two-digit index, Level00Button to
        // Level04Button.
        for (int k = 0; k < 5; ++k)
            out += (k ? " " : "") + State(Control(Engine::FormatShortString("Level%02dButton", k)));
        return out;
    }

    // Per stage the button shown ("P" plain, "X" expert, "-" none) and its
    // state.
    std::string Stages() const {
        std::string out;
        // The plain button is checked first, so a stage whose plain button is visible reports "P"
        // whatever its expert button shows.
        for (int s = 0; s < 10; ++s) {
            const auto plain = Control(Engine::FormatShortString("Stage%02dButton", s));
            const auto expert = Control(Engine::FormatShortString("Stage%02dExpertButton", s));
            out += s ? " " : "";
            if (plain->IsVisible())
                out += "P" + State(plain);
            else if (expert->IsVisible())
                out += "X" + State(expert);
            else
                out += "-";
        }
        return out;
    }

    std::string Captions() const {
        std::string out;
        for (int s = 0; s < 10; ++s) {
            const auto plain = Control(Engine::FormatShortString("Stage%02dButton", s));
            // Captions come from the plain buttons even where the expert button is the one shown.
            out += (s ? " " : "") + Engine::WideToUtf8(plain->GetDisplayText());
        }
        return out;
    }

    // The arrows shown: "E" enabled or "D" disabled variant and the number.
    std::string Arrows() const {
        std::string out;
        for (int j = 0; j < 4; ++j) {
            // Each arrow has an enabled and a disabled clip, e.g.
            // "Arrows.Enabled.arrow_0_enabled"; every visible one is listed, so an arrow with
            // neither clip visible is absent from the string.
            for (const char* kind : {"enabled", "disabled"}) {
                const std::string part = kind[0] == 'e' ? "Enabled" : "Disabled";
                const auto clip = ClipOf("Arrows." + part + "." +
                                         Engine::FormatShortString("arrow_%d_", j) + kind);
                if (clip->IsVisible())
                    out += (out.empty() ? "" : " ") + std::string(kind[0] == 'e' ? "E" : "D") +
                           std::to_string(j);
            }
        }
        return out;
    }

    // Per path its frame, with ">" while it plays. Loaded animations play;
    // one 16 ms frame is shorter than an animation step, so no path has
    // stepped since the screen was built.
    std::string Paths() const {
        std::string out;
        for (int i = 0; i < 5; ++i) {
            const std::string n = std::to_string(i);
            const auto path = Engine::GetClipContentAs<Engine::TTimeAnimation>(
                ClipOf("PIVOT_Animation.Animation.PIVOT_path_" + n + ".path_" + n));
            out += (i ? " " : "") + std::to_string(path->GetCurrentFrame()) +
                   (path->IsPlaying() ? ">" : "");
        }
        return out;
    }

    bool ExpertSign(int level) const {
        // Level 0 looks up the clip "ExpertLevel.00".
        return ClipOf("ExpertLevel." + Engine::FormatShortString("%02d", level))->IsVisible();
    }
};

// A new player has only level 0 and stage 0 enabled and checked, every arrow disabled, all five
// paths playing at frame 0, and one selection of the "Menu" music group.
TEST_F(SelectLevelTest, ANewPlayerSeesTheFirstLevelAndStageOnly) {
    ASSERT_TRUE(Open());
    EXPECT_EQ(Levels(), "e* d d d d");
    EXPECT_EQ(Stages(), "Pe* Pd Pd Pd Pd Pd Pd Pd Pd Pd");
    EXPECT_EQ(Captions(), "1 2 3 4 5 6 7 8 9 10");
    EXPECT_EQ(Arrows(), "D0 D1 D2 D3");
    EXPECT_EQ(Paths(), "0> 0> 0> 0> 0>");
    EXPECT_EQ(app->GetCurrentLevel(), 0);
    EXPECT_EQ(app->GetCurrentStage(), 0);
    EXPECT_EQ(app->GetGameScreenId(), EModuleScreen::ID_CURAVEL_GAME);
    EXPECT_EQ(music, Log{"group Menu"});
}

TEST_F(SelectLevelTest, LevelThreeReachedOpensItsArrowsAndDrawsThePathsForward) {
    // Level 3 at stage 4 enables levels 0-3 and stages 0-4, checks level 3 and stage 4, and the
    // captions run 3*10+1 = 31 to 40.
    Reach(3, 4);
    ASSERT_TRUE(Open());
    EXPECT_EQ(Levels(), "e e e e* d");
    EXPECT_EQ(Stages(), "Pe Pe Pe Pe Pe* Pd Pd Pd Pd Pd");
    EXPECT_EQ(Captions(), "31 32 33 34 35 36 37 38 39 40");
    // One enabled arrow per level passed: three for level 3, with arrow 3 still disabled.
    EXPECT_EQ(Arrows(), "E0 E1 E2 D3");
    // Path 1 goes to its own "play" frame (11); paths 2 and 3 start from
    // that frame, not their own (12, 13).
    EXPECT_EQ(Paths(), "0> 11> 11> 11> 0>");
    EXPECT_EQ(app->GetCurrentLevel(), 3);
    EXPECT_EQ(app->GetCurrentStage(), 4);
}

TEST_F(SelectLevelTest, ExpertStagesShowTheirExpertButtonAndAllTenTheLevelSign) {
    struct Case {
        const char* name;
        int expertStages;  // of level 0, from stage 0 on
        bool endless;
        std::string stages;
        bool sign;
    };
    const Case cases[] = {
        {"one expert stage", 1, false, "Xe Pe Pe* Pd Pd Pd Pd Pd Pd Pd", false},
        {"all ten", 10, false, "Xe Xe Xe Xe Xe Xe Xe Xe Xe Xe*", true},
        {"endless play", 10, true, "- - - - - - - - - -", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With all ten stages expert the reached stage is 9, so the checked button is the last
        // expert one; otherwise stage 2 is checked and shows the plain button.
        Reach(0, c.expertStages == 10 ? 9 : 2);
        // Stages at and past expertStages are cleared explicitly because the cases share one
        // player.
        for (int s = 0; s < 10; ++s) Profile()->SetStageExpert(0, s, s < c.expertStages);
        // In endless mode no stage button shows and the level sign stays hidden even with all ten
        // stages expert.
        app->SetEndlessMode(c.endless);
        ASSERT_TRUE(Open());
        EXPECT_EQ(Stages(), c.stages);
        EXPECT_EQ(ExpertSign(0), c.sign);
        // The expert button carries the plain button's caption.
        if (!c.endless) {
            EXPECT_EQ(Control("Stage00ExpertButton")->GetDisplayText(), L"1");
        }
    }
}

TEST_F(SelectLevelTest, ClicksSelectLevelsAsRadioButtonsAndStartPlay) {
    struct Case {
        const char* name;
        bool endless;
        std::vector<std::string> clicks;
        int top;
        int level;
        int stage;
        std::string levels;  // checked when still on the map
    };
    // A first click on a level only selects it and takes its reached stage (5 for level 1); a
    // second click on the same level, or a stage button, starts play; Play keeps level 2 and stage
    // 1, or stage 10 in endless mode.
    const Case cases[] = {
        {"one click on a level",
         false,
         {"Level01Button"},
         EMenuId::ID_SELECT_LEVEL,
         1,
         5,
         "e e* e d d"},
        {"a second click on the level",
         false,
         {"Level01Button", "Level01Button"},
         EModuleScreen::ID_CURAVEL_GAME,
         1,
         5,
         ""},
        {"two different levels",
         false,
         {"Level01Button", "Level00Button"},
         EMenuId::ID_SELECT_LEVEL,
         0,
         9,
         "e* e e d d"},
        {"a stage",
         false,
         {"Level01Button", "Stage03Button"},
         EModuleScreen::ID_CURAVEL_GAME,
         1,
         3,
         ""},
        {"play", false, {"PlayButton"}, EModuleScreen::ID_CURAVEL_GAME, 2, 1, ""},
        {"play in endless", true, {"PlayButton"}, EModuleScreen::ID_CURAVEL_GAME, 2, 10, ""},
        {"level twice in endless",
         true,
         {"Level00Button", "Level00Button"},
         EModuleScreen::ID_CURAVEL_GAME,
         0,
         10,
         ""},
        {"back", false, {"BackButton"}, EMenuId::ID_MAIN, 2, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset in every case because the clicks change the current level and stage.
        Profile()->SetLevelStage(0, 9);
        Profile()->SetLevelStage(1, 5);
        Reach(2, 1);
        app->SetEndlessMode(c.endless);
        // Set beforehand so the check below can see that starting play clears it.
        app->SetCutsceneShown(true);
        ASSERT_TRUE(Open());
        for (const std::string& name : c.clicks) Click(name);
        // Runs the screen switch queued by the last click.
        Frame();
        EXPECT_EQ(TopId(), c.top);
        EXPECT_EQ(app->GetCurrentLevel(), c.level);
        EXPECT_EQ(app->GetCurrentStage(), c.stage);
        if (c.top == EModuleScreen::ID_CURAVEL_GAME) {
            EXPECT_FALSE(app->IsCutsceneShown());
        }
        // Cases that left the map give an empty string and skip this check.
        if (!c.levels.empty()) {
            EXPECT_EQ(Levels(), c.levels);
        }
    }
}

TEST_F(SelectLevelTest, ALevelClickShowsThatLevelsStagesAndMovesThePaths) {
    Profile()->SetLevelStage(1, 2);
    Reach(3, 0);
    ASSERT_TRUE(Open());
    // Reaching level 3 makes path 1 play to its frame 11 and paths 2 and 3 start from 11.
    ASSERT_EQ(Paths(), "0> 11> 11> 11> 0>");

    // Back to a lower level: the paths beyond it rewind and stop.
    Click("Level01Button");
    EXPECT_EQ(Stages(), "Pe Pe Pe* Pd Pd Pd Pd Pd Pd Pd");
    EXPECT_EQ(Captions(), "11 12 13 14 15 16 17 18 19 20");
    // Paths 2-4 go back to frame 0 and stop, while path 1 keeps playing at 11.
    EXPECT_EQ(Paths(), "0> 11> 0 0 0");

    // Forward again from level 1 while path 1 is still drawing: the later
    // paths continue from its frame.
    Click("Level03Button");
    // Path 4 stays stopped at 0 because it leads past level 3.
    EXPECT_EQ(Paths(), "0> 11> 11> 11> 0");

    // With path 1 done, the path towards level 2 jumps to its own "play"
    // frame and the one towards level 3 starts from that frame.
    Click("Level01Button");
    // One 16 ms frame cannot finish a path, so paths 0 and 1 are stopped by hand to stand for
    // paths that are done.
    for (const int i : {0, 1}) {
        const std::string n = std::to_string(i);
        Engine::GetClipContentAs<Engine::TTimeAnimation>(
            ClipOf("PIVOT_Animation.Animation.PIVOT_path_" + n + ".path_" + n))
            ->Stop();
    }
    Click("Level03Button");
    // Path 2 lands on its frame 12 and stops, path 3 plays from 12, and path 1 stays stopped at
    // 11.
    EXPECT_EQ(Paths(), "0 11 12 12> 0");
}

TEST_F(SelectLevelTest, ReturningFromADialogRebuildsTheMapAndForgetsTheLastClick) {
    Reach(2, 0);
    ASSERT_TRUE(Open());
    Click("Level01Button");
    ASSERT_EQ(app->GetCurrentLevel(), 1);
    // The settings dialog opens over the map and ID_BACK closes it, each in its own frame.
    Menus()->ShowDialog(EMenuId::ID_SETTINGS_DIALOG);
    Frame();
    Menus()->ShowDialog(EMenuId::ID_BACK);
    Frame();
    ASSERT_EQ(TopId(), EMenuId::ID_SELECT_LEVEL);
    // The rebuilt map checks the reached level 2 again, not the clicked level 1.
    EXPECT_EQ(Levels(), "e e e* d d");
    EXPECT_EQ(app->GetCurrentLevel(), 2);
    // -1 means no level has been clicked since the rebuild.
    EXPECT_EQ(TopAs<TMenuSelectLevel>()->GetLastClickedLevel(), -1);
    // So one click on level 1 selects it again rather than starting play.
    Click("Level01Button");
    Frame();
    EXPECT_EQ(TopId(), EMenuId::ID_SELECT_LEVEL);
}

TEST_F(SelectLevelTest, EscapeGoesToTheMainMenuOnlyWhileAllowed) {
    // Open re-enters through the main menu, so the second case starts on the map again.
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "allowed" : "not allowed");
        Menus()->SetEscapeEnabled(allowed);
        ASSERT_TRUE(Open());
        // 27 is the Escape key code.
        Top()->OnKeyDown(27);
        Frame();
        EXPECT_EQ(TopId(), allowed ? EMenuId::ID_MAIN : EMenuId::ID_SELECT_LEVEL);
    }
}

// Both lists must hold the same seven names in this order.
TEST_F(SelectLevelTest, AsksForItsSevenResourceGroupsInBothLists) {
    const auto screen = Open();
    ASSERT_TRUE(screen);
    Engine::ResourceNameList groups;
    Engine::ResourceNameList atlases;
    screen->GetResourceGroups(groups, atlases);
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

// ButtonNumber needs the exact prefix "Level" or "Stage" followed by two decimal digits; a
// non-digit, a sign, a space, a short string or another case gives -1, and 99 is accepted.
TEST(SelectLevelButtonNumberTest, TakesTwoDecimalDigitsAfterThePrefix) {
    const std::pair<const char*, int> cases[] = {
        {"Level03Button", 3},  {"Stage07Button", 7},  {"Stage07ExpertButton", 7},
        {"Level1xButton", -1}, {"Level-1Button", -1}, {"Stage 7Button", -1},
        {"Level", -1},         {"Stage0", -1},        {"PlayButton", -1},
        {"LEVEL03Button", -1}, {"Stage99Button", 99}, {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMenuSelectLevel::ButtonNumber(c.first), c.second) << c.first;
}

}  // namespace
}  // namespace MenusMore
