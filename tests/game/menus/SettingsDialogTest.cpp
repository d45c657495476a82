// The settings dialog over the real application and profile list: live
// changes, Yes, No (and Credits, Enter, Escape), the events, and what the
// opening state disables.
#include <fstream>
#include <iterator>

#include "SettingsLevelsFixture.h"
#include "game/menus/TMenuSettingsDialog.h"
#include "scene/Clip.h"

namespace MenusMore {
namespace {

// Key codes passed to OnKeyDown.
constexpr int kEnter = 13;
constexpr int kEscape = 27;

class SettingsDialogTest : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        StartApplication();
        ASSERT_TRUE(CreatePlayer(L"Ann"));
    }

    // The dialog over the main menu, its events written down.
    std::shared_ptr<TMenuSettingsDialog> Open() {
        Menus()->SwitchTo(EMenuId::ID_MAIN);
        // The dialog goes over the main menu and becomes the top screen only after the frame step.
        Menus()->ShowDialog(EMenuId::ID_SETTINGS_DIALOG);
        Frame();
        const auto dialog = TopAs<TMenuSettingsDialog>();
        EXPECT_TRUE(dialog);
        // Each reported event is stored as "name text", e.g. "SETTING_DIALOG name=Expert
        // Mode;value=1".
        if (dialog)
            dialog->SetEventReporter([this](const std::string& name, const std::string& text) {
                events.push_back(name + " " + text);
            });
        return dialog;
    }

    bool Checked(const std::string& name) const { return Control(name)->mChecked; }

    // The value stored under the key in the player's file.
    std::string StoredValue(const std::string& key) const {
        std::ifstream in(UserPath("Profile_01.xml"), std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const size_t at = file.find(key + "</first>");
        if (at == std::string::npos) return "<none>";
        const size_t begin = file.find("<second>", at) + 8;
        return file.substr(begin, file.find("</second>", begin) - begin);
    }

    Log events;
};

TEST_F(SettingsDialogTest, MusicFollowsTheDragAndEffectsChangeOnReleaseWithTheClick) {
    app->ApplyMusicVolume(0.75f);
    app->ApplySfxVolume(0.75f);
    ASSERT_TRUE(Open());
    EXPECT_EQ(TextOf("Music.Text"), L"75%");

    // Without a release the music volume and both of its labels already follow the drag, 0.75 to
    // 0.5 and "50%".
    Drag("MusicVolumeButton", 0.5f, false);
    EXPECT_FLOAT_EQ(app->MusicVolume(), 0.5f);
    EXPECT_EQ(TextOf("Music.Text"), L"50%");
    EXPECT_EQ(TextOf("Music.TextShadow"), L"50%");
    Top()->OnButtonClick(Control("MusicVolumeButton")->mId, 0);

    // The sound label follows the drag, but the volume stays 0.75 and no sound plays until the
    // slider is released.
    Drag("SoundVolumeButton", 0.25f, false);
    EXPECT_FLOAT_EQ(app->SfxVolume(), 0.75f);
    EXPECT_EQ(TextOf("Sound.Text"), L"25%");
    EXPECT_TRUE(app->sounds.empty());
    // The release applies 0.25 and plays one menu click.
    Top()->OnButtonClick(Control("SoundVolumeButton")->mId, 0);
    EXPECT_FLOAT_EQ(app->SfxVolume(), 0.25f);
    EXPECT_EQ(app->sounds, Log{"SND_COMMON_MENUCLICK"});
}

TEST_F(SettingsDialogTest, YesKeepsAndReportsOnlyChangesWhileNoRestoresSilently) {
    struct Case {
        const char* name;
        const char* button;  // else the key
        int key;
        bool keeps;
        int topAfter;
    };
    const Case cases[] = {
        {"Yes", "YesButton", 0, true, EMenuId::ID_MAIN},
        {"Enter", nullptr, kEnter, true, EMenuId::ID_MAIN},
        {"No", "NoButton", 0, false, EMenuId::ID_MAIN},
        {"Escape", nullptr, kEscape, false, EMenuId::ID_MAIN},
        // The button's own target opens the credits over the main menu.
        {"Credits", "CreditsButton", 0, false, EMenuId::ID_CREDITS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Baselines are reset in every case because all cases share one application and player.
        Menus()->SetEscapeEnabled(true);
        app->ApplyMusicVolume(0.75f);
        app->ApplySfxVolume(0.75f);
        cursors->SetUseCustomCursors(true);
        app->SetExpertMode(false);
        events.clear();
        const auto dialog = Open();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(Checked("UseGameCursorsButton"));
        EXPECT_FALSE(Checked("DifficultyButton"));

        // Released, so the music volume holds 0.5 before the answer.
        Drag("MusicVolumeButton", 0.5f, true);
        Click("UseGameCursorsButton");
        Click("FullscreenButton");
        Click("DifficultyButton");
        // Every change is live before the answer.
        EXPECT_FALSE(cursors->UsesCustomCursors());
        EXPECT_TRUE(app->IsFullscreenChosen());
        EXPECT_TRUE(app->IsExpertMode());

        if (c.button)
            Click(c.button);
        else
            Top()->OnKeyDown(c.key);
        Frame();
        EXPECT_EQ(TopId(), c.topAfter);
        EXPECT_FLOAT_EQ(app->MusicVolume(), c.keeps ? 0.5f : 0.75f);
        // The sound volume never changes, so Yes reports no sound event.
        EXPECT_FLOAT_EQ(app->SfxVolume(), 0.75f);
        // The cursor choice was flipped from on, so keeping it means custom cursors are off.
        EXPECT_EQ(cursors->UsesCustomCursors(), !c.keeps);
        EXPECT_EQ(app->IsFullscreenChosen(), c.keeps);
        EXPECT_EQ(app->IsExpertMode(), c.keeps);
        const Log kept = {"SETTING_DIALOG name=Music Volume;value=0.50",
                          "SETTING_DIALOG name=Show Custom Cursor;value=0",
                          "SETTING_DIALOG name=Fullscreen Mode;value=1",
                          "SETTING_DIALOG name=Expert Mode;value=1"};
        // Keeping reports one event per changed setting in this order; restoring reports nothing.
        EXPECT_EQ(events, c.keeps ? kept : Log());
        // Back to the main menu so the next case opens the dialog from the same place.
        Menus()->SwitchTo(EMenuId::ID_MAIN);
        Frame();
    }
}

TEST_F(SettingsDialogTest, KeysDoNothingWhileEscapeIsOff) {
    Menus()->SetEscapeEnabled(false);
    ASSERT_TRUE(Open());
    // With escape off, Enter and Escape leave the dialog open and report nothing.
    for (const int key : {kEnter, kEscape}) Top()->OnKeyDown(key);
    Frame();
    EXPECT_EQ(TopId(), EMenuId::ID_SETTINGS_DIALOG);
    EXPECT_TRUE(events.empty());
}

TEST_F(SettingsDialogTest, TutorialBoxKeepsAskedUntilYesAndTwoTogglesChangeNothing) {
    struct Case {
        const char* name;
        int toggles;
        Log events;
        bool skip;
        bool asked;
    };
    const Case cases[] = {
        {"once", 1, {"SETTING_DIALOG name=Skip Tutorial;value=1"}, true, true},
        {"twice", 2, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Profile()->SetAllTutorialsFlags(false, false);
        events.clear();
        ASSERT_TRUE(Open());
        // The button is checked while tutorials are not skipped.
        EXPECT_TRUE(Checked("TutorialButton"));
        for (int i = 0; i < c.toggles; ++i) Click("TutorialButton");
        // Applied at once, the asked flag as it was.
        EXPECT_EQ(Profile()->GetAllTutorialsSkipped(), c.toggles % 2 == 1);
        EXPECT_FALSE(Profile()->GetAllTutorialsAsked());

        Click("YesButton");
        Frame();
        EXPECT_EQ(events, c.events);
        // After two toggles the choice is back where it started, so Yes reports nothing and leaves
        // asked false; one toggle makes Yes set both flags.
        EXPECT_EQ(Profile()->GetAllTutorialsSkipped(), c.skip);
        EXPECT_EQ(Profile()->GetAllTutorialsAsked(), c.asked);
    }
}

TEST_F(SettingsDialogTest, NoPutsTheTutorialChoiceBackWithoutTouchingAsked) {
    Profile()->SetAllTutorialsFlags(true, true);
    ASSERT_TRUE(Open());
    EXPECT_FALSE(Checked("TutorialButton"));
    Click("TutorialButton");
    // The toggle un-skips at once, and No then restores the skip.
    EXPECT_FALSE(Profile()->GetAllTutorialsSkipped());
    Click("NoButton");
    EXPECT_TRUE(Profile()->GetAllTutorialsSkipped());
    EXPECT_TRUE(Profile()->GetAllTutorialsAsked());
}

TEST_F(SettingsDialogTest, OpeningStateDisablesDifficultyFullscreenAndCursorChoice) {
    struct Case {
        const char* name;
        bool gameStarted;
        bool windowedPossible;
        bool mouse;
    };
    const Case cases[] = {
        {"plain desktop", false, true, true},
        {"in a game", true, true, true},
        {"desktop too small for a window", false, false, true},
        {"no mouse", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is set before opening because the dialog reads it when it is built.
        app->SetGameStarted(c.gameStarted);
        app->SetWindowedPossible(c.windowedPossible);
        // The second argument is whether a mouse is present, which the cases vary.
        input->Initialise(input, c.mouse, false, false, true);
        ASSERT_TRUE(Open());
        for (const char* name : {"DifficultyButton", "DifficultyLabelButton"})
            EXPECT_EQ(Control(name)->IsEnabled(), !c.gameStarted) << name;
        for (const char* name : {"FullscreenButton", "FullscreenLabelButton"})
            EXPECT_EQ(Control(name)->IsEnabled(), c.windowedPossible) << name;
        EXPECT_EQ(ClipOf("Fullscreen.Warning")->IsVisible(), !c.windowedPossible);
        // Without a mouse the cursor choice is hidden rather than disabled.
        for (const char* name : {"UseGameCursorsButton", "UseGameCursorsLabelButton"})
            EXPECT_EQ(Control(name)->IsVisible(), c.mouse) << name;
        // No closes the dialog so the next case opens a fresh one.
        Click("NoButton");
        Frame();
    }
}

TEST_F(SettingsDialogTest, FeedbackCallsTheMainLoopHookAndStaysOpen) {
    ASSERT_TRUE(Open());
    Click("FeedbackButton");
    Frame();
    // Feedback calls the main-loop hook once and leaves the dialog on top.
    EXPECT_EQ(loop->feedbacks, 1);
    EXPECT_EQ(TopId(), EMenuId::ID_SETTINGS_DIALOG);
}

TEST_F(SettingsDialogTest, YesSavesAndAReleaseOutsideAGameSavesOnceMore) {
    struct Case {
        const char* name;
        const char* button;
        bool inGame;
        const char* storedAtClose;
        const char* storedAfterRelease;
    };
    const Case cases[] = {
        {"No from the menus", "NoButton", false, "1", "0.25"},
        {"No in a game", "NoButton", true, "1", "1"},
        {"Yes in a game", "YesButton", true, "0.25", "0.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->ApplyMusicVolume(1.0f);
        // Stores 1 first, so anything else read back later was written by the dialog or its
        // release.
        Profiles()->SaveCurrentProfile();
        ASSERT_EQ(StoredValue("MusicVolume"), "1");
        app->SetGameStarted(c.inGame);
        // Changed elsewhere and not saved: only Yes or the release of the
        // dialog may store it.
        app->ApplyMusicVolume(0.25f);
        ASSERT_TRUE(Open());
        Click(c.button);
        // No stores nothing at the click, while Yes stores the live 0.25 at once.
        EXPECT_EQ(StoredValue("MusicVolume"), c.storedAtClose);
        // Two frames let the dialog close and be released; outside a game the release saves again,
        // storing 0.25 even after No.
        Frame(2);
        ASSERT_NE(TopId(), EMenuId::ID_SETTINGS_DIALOG);
        EXPECT_EQ(StoredValue("MusicVolume"), c.storedAfterRelease);
    }
}

TEST(SettingsPercentTest, RoundsByAddingOneHalfAndDroppingTheFraction) {
    const std::pair<float, const char*> cases[] = {
        {0.754f, "75%"}, {0.756f, "76%"}, {0.75f, "75%"},
        {0.0f, "0%"},    {1.0f, "100%"},  {0.005f, "1%"},
    };
    // Adds one half to value*100 and drops the fraction: 0.754 gives 75.9 and "75%", 0.756 gives
    // 76.1 and "76%", 0.005 gives 1.0 and "1%".
    for (const auto& c : cases) EXPECT_EQ(TMenuSettingsDialog::FormatPercent(c.first), c.second);
}

}  // namespace
}  // namespace MenusMore
