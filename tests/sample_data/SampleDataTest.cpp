// The sample data as the program reads it: "game.ini" loose, everything else
// from the built "Game.pak" through the real manifest, text-table, music and
// scene readers, with images decoded on the software Direct3D 9 device.
#include "SampleDataFixture.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/System.h"
#include "foundation/PakInterface.h"
#include "foundation/PropertiesParser.h"
#include "game/shell/CaraduneModule.h"
#include "game/shell/GameIni.h"
#include "game/shell/GameModules.h"
#include "game/shell/PakTextFile.h"
#include "graphics/FontServices.h"
#include "graphics/Image.h"
#include "graphics/SimpleFont.h"
#include "music/AudiereMusicInterface.h"
#include "renderer_dx9/RendererFixture.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceManagerFactory.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TTimeAnimation.h"
#include "scene/sVar.h"

namespace {

using namespace SampleData;

// Every group the application queues at start-up (its start-up and initial
// lists together).
const char* const kStartupGroups[] = {
    "Init",
    "TitleScreen",
    "TitleScreenLocalized",
    "CommonGame",
    "CommonGameLocalized",
    "CommonGameBackgrounds",
    "CharacterAnimationHighQuality",
    "CharacterAnimation",
    "CharacterAnimationFullVerion",
};

// Reads game.ini straight from the loose data directory by path rather than through pak_. The
// module name it gives must then resolve through the module registry.
TEST_F(SampleDataTest, GameIniNamesTheRegisteredModule) {
    std::string name;
    ASSERT_TRUE(ReadGameIni(name, kDataDir + "/game.ini"));
    EXPECT_EQ("Caradune", name);
    // This is an assertion, so a build without the Caradune module stops here rather than failing
    // later on the null lookup.
    ASSERT_TRUE(kCaraduneModuleLinked);
    EXPECT_NE(nullptr, FindGameModule(name));
    // It must stay outside the archive: it is read before any is mounted.
    EXPECT_FALSE(pak_.FileExists("game.ini"));
}

TEST_F(SampleDataTest, ManifestsDeclareAndLoadEveryStartupGroup) {
    // Every test here that calls LoadGroup calls ParseManifests first.
    ParseManifests();
    // EXPECT rather than ASSERT, so one run reports every group that fails to load, each with its
    // name and the manager's last error.
    for (const char* group : kStartupGroups)
        EXPECT_TRUE(manager_->LoadGroup(group)) << group << ": " << manager_->GetLastError();

    // Looked up only after all start-up groups are loaded, so it does not matter which of them
    // declares the font.
    Engine::SimpleFont* font = manager_->GetFont("FONT_DEFAULT");
    ASSERT_NE(nullptr, font);
    EXPECT_GT(font->GetLineHeight(), 0.0f);
    // Lower case is drawn with the capitals: the font is forced upper case.
    for (wchar_t c : {L'A', L'Z', L'0', L'9', L'.', L'!', L'\'', L' ', L'%'})
        EXPECT_TRUE(font->HasGlyph(c)) << char(c);
    // Forcing upper case draws "Exit" with the same glyphs as "EXIT", so both measure the same
    // width.
    EXPECT_EQ(font->MeasureText(L"Exit"), font->MeasureText(L"EXIT"));

    // Both cursor images must load and be exactly 32 pixels wide.
    for (const char* cursor : {"IMAGE_GAME_CURSOR", "IMAGE_HAND_CURSOR"}) {
        const std::shared_ptr<Engine::Image> image = manager_->GetImage(cursor, 0);
        ASSERT_TRUE(image) << cursor;
        EXPECT_EQ(32, image->GetPixelWidth()) << cursor;
    }
    // The main background must load at full 1024 x 768 size.
    const std::shared_ptr<Engine::Image> background =
        manager_->GetImage("IMAGE_MAIN_BACKGROUND", 0);
    ASSERT_TRUE(background);
    EXPECT_EQ(1024, background->GetPixelWidth());
    EXPECT_EQ(768, background->GetPixelHeight());
    // The menu track only has to be found; the call must not throw.
    EXPECT_NO_THROW(manager_->GetMusicOrThrow("MUSIC_MENU"));
}

// The three tables are parsed into one shared TextTable, one parser per file. The checks below
// therefore see the union of Text.xml, TextPlatformSpecific.xml and Url.xml.
TEST_F(SampleDataTest, TextTablesHoldTheTitleCaptionsAndSecureLinks) {
    TextTable table;
    for (const char* file :
         {"properties/localized/Text.xml", "properties/localized/TextPlatformSpecific.xml",
          "properties/localized/Url.xml"}) {
        Engine::PropertiesParser parser(&table);
        EXPECT_TRUE(parser.ParsePropertiesFile(file)) << file << ": " << parser.GetError();
    }
    EXPECT_EQ(L"Caradune", table.texts["COMMON_TITLE"]);
    for (const char* caption : {"MENU_CONTINUE", "MENU_EXIT", "MENU_LOADING", "MENU_WELCOME"})
        EXPECT_FALSE(table.texts[caption].empty()) << caption;
    for (const char* link : {"URL_MORE_GAMES", "URL_EXTRAS", "URL_RATE_MY_APP"})
        EXPECT_EQ(0u, table.texts[link].rfind(L"https://", 0)) << link;
}

TEST_F(SampleDataTest, MusicSetListGivesTheMenuGroupItsTrack) {
    ParseManifests();
    Engine::AudiereMusicInterface music;
    // The path uses a backslash separator and is resolved through the archive.
    music.LoadDefinitions("properties\\MusicSetList.xml");
    const Engine::MusicGroup* menu = music.FindGroup("Menu");
    ASSERT_NE(nullptr, menu);
    // Exactly one entry, so mEntries[0] below is the group's only track.
    ASSERT_EQ(1u, menu->mEntries.size());
    // Long enough that the group's 2-second fades at its ends are a small
    // part of it.
    EXPECT_GE(music.GetMusicLength(menu->mEntries[0].mTrackId), 30.0f);
    // Releases the audio device that AudiereMusicInterface instances share, once the lengths have
    // been read.
    Engine::AudiereMusicInterface::ReleaseSharedDevice();
}

// A screen file as its screen class reads it: the controls the class looks
// up (check boxes with a checked image), the clips it fills or shows, and
// images and texts the data declares.
struct ScreenFile {
    // Screen file name, relative to "properties/menu/".
    const char* file;
    // Variable names the file must declare, as tested with variables.count.
    std::vector<std::string> controls;
    // Variables that must exist and also carry a "check" image attribute.
    std::vector<std::string> checkBoxes;
    // Child clip paths under the scene root that FindChild must resolve.
    std::vector<std::string> clips;
};

// Expands a printf format holding a single int for 0 .. count-1. For example,
// Numbered("Level%02dButton", 3) gives Level00Button, Level01Button and Level02Button. Names
// longer than 63 characters are truncated by snprintf.
std::vector<std::string> Numbered(const char* format, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof(name), format, i);
        names.push_back(name);
    }
    return names;
}

// Takes a by value and appends b after it, keeping the order of both. Nesting it builds the longer
// lists in ScreenFiles.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The level selection's path animations, "PIVOT_path_N.path_N".
std::vector<std::string> Paths() {
    // Five full clip paths. For example, i = 2 gives
    // "PIVOT_Animation.Animation.PIVOT_path_2.path_2".
    std::vector<std::string> paths;
    for (int i = 0; i < 5; ++i)
        paths.push_back("PIVOT_Animation.Animation.PIVOT_path_" + std::to_string(i) + ".path_" +
                        std::to_string(i));
    return paths;
}

// The button pair shared by the five yes/no dialogs below.
const std::vector<std::string> kYesNo = {"YesButton", "NoButton"};

std::vector<ScreenFile> ScreenFiles() {
    // 8 slots times 5 fields gives 40 clip paths, such as "List.Slot0.ProfileName" and
    // "List.Slot7.Points".
    std::vector<std::string> profileRows;
    for (const std::string& slot : Numbered("List.Slot%d", 8))
        for (const char* text : {"ProfileName", "TimeStamp", "Level", "Stage", "Points"})
            profileRows.push_back(slot + "." + text);
    std::vector<std::string> tips;
    // 4 tips times 4 parts gives 16 paths. The empty part yields the tip clip itself, for example
    // "UpgradeEnabled", before "UpgradeEnabled.Title".
    for (const char* tip : {"UpgradeEnabled", "UpgradeDisabled", "UpgradeTapEnabled", "UpgradeTapDisabled"})
        for (const char* part : {"", ".Title", ".Cost.Value", ".Hint"}) tips.push_back(std::string(tip) + part);
    std::vector<std::string> stats;
    for (const char* stat : {"Score", "Goal", "ExpertGoal", "PatientsHealed", "PatientsMoved",
                             "BestCombo", "SpecialPointsCollected"})
        stats.push_back(std::string("Panel.Stats.") + stat + ".Value");
    const std::vector<std::string> settingBoxes = {"FullscreenButton", "UseGameCursorsButton",
                                                   "DifficultyButton", "TutorialButton"};
    // Twenty rows, a count checked by the test below.
    return {
        {"MenuIntro.xml", {"SkipButton"}, {}, {"Background", "Slides", "Fader"}},
        {"MenuLoading.xml", {}, {}, {"ProgressBar", "Bar.PIVOT_Bar.Bar"}},
        {"MenuMain.xml",
         {"NewGameButton", "NewEndlessButton", "ResetNewGameButton", "ProfileButton",
          "ProfileNameButton", "TellAFriendButton", "ExitButton", "SettingsButton"},
         {},
         {"WelcomeText", "Menu.Buttons"}},
        {"MenuChooseProfile.xml", {"CreateButton", "DeleteButton", "SelectButton", "BackButton"},
         Numbered("SelectSlot%dButton", 8), profileRows},
        {"MenuCreateProfileDialog.xml", {"EditButton", "CreateButton", "CancelButton"}, {},
         {"Dialog.Info", "Dialog.Warning", "Dialog.SaveFailed"}},
        {"MenuSettingsDialog.xml",
         {"MusicVolumeButton", "SoundVolumeButton", "FullscreenLabelButton",
          "UseGameCursorsLabelButton", "DifficultyLabelButton", "TutorialLabelButton", "YesButton",
          "NoButton", "CreditsButton"},
         settingBoxes,
         {"Music.Text", "Sound.Text", "Fullscreen.Warning"}},
        {"MenuConfirmDialog.xml", kYesNo, {}, {}},
        {"MenuConfirmResetProfileDialog.xml", kYesNo, {}, {}},
        {"MenuSkipTutorialDialog.xml", kYesNo, {}, {}},
        {"MenuTryExpertModeDialog.xml", kYesNo, {}, {}},
        {"MenuExitDialog.xml", kYesNo, {}, {}},
        {"MenuChooseDifficultyDialog.xml", {"NormalButton", "ExpertButton"}, {}, {}},
        {"MenuReportProfileCorruptionDialog.xml", {"OKButton"}, {},
         Numbered("Dialog.Slot%02d.Text", 5)},
        {"MenuCredits.xml", {"BackButton"}, {}, {}},
        {"MenuSelectLevel.xml", {"PlayButton", "BackButton"},
         Joined(Joined(Numbered("Level%02dButton", 5), Numbered("Stage%02dButton", 10)),
                Numbered("Stage%02dExpertButton", 10)),
         Joined(Joined(Joined(Numbered("Arrows.Disabled.arrow_%d_disabled", 4),
                              Numbered("Arrows.Enabled.arrow_%d_enabled", 4)),
                       Numbered("ExpertLevel.%02d", 5)),
                Paths())},
        {"MenuUpgradeDialog.xml",
         {"BackButton", "ResetButton", "BuyButton", "Cancel00Button", "Cancel01Button"}, {},
         Joined({"Buttons", "PointCount"}, tips)},
        {"MenuBriefing.xml", {"CloseButton"}, {},
         {"Panel.LevelStageText", "Panel.BriefingText", "Panel.GoalPanel.Goal.Value",
          "Panel.GoalPanel.ExpertGoal.Value"}},
        {"MenuSummary.xml", {"ContinueButton", "Continue2Button", "RetryButton", "Retry2Button"},
         {},
         Joined({"Panel.LevelStageText", "Panel.WinImage", "Panel.WinButtons", "Panel.FailImage",
                 "Panel.FailButtons", "Panel.GoalReachedText", "Panel.ExpertReachedText"},
                stats)},
        {"MenuInGame.xml", {"ResumeButton", "RetryButton", "MainMenuButton"}, {}, {}},
        {"MenuBuyDialog.xml", {"Upgrade1Button", "Upgrade2Button", "Upgrade3Button", "CancelButton"},
         {},
         {"HeartCount", "Panel.UpgradeButtons.Cost1", "Panel.UpgradeButtons.Cost2",
          "Panel.UpgradeButtons.Cost3", "Sold1", "Sold2", "Lobby.Sofa", "Lobby.Plant", "Lobby.Lamp"}},
    };
}

// Every "next" and "dialog" target of the screen files: the ones the screens
// leave to their files. A control whose handler switches by itself has none.
const std::map<std::string, std::string> kTargets = {
    {"MenuMain.xml ExitButton", "next=ID_CLOSE"},
    {"MenuMain.xml SettingsButton", "dialog=ID_SETTINGS_DIALOG"},
    {"MenuMain.xml ProfileButton", "dialog=ID_CHOOSE_PROFILE"},
    {"MenuMain.xml ProfileNameButton", "dialog=ID_CHOOSE_PROFILE"},
    {"MenuSettingsDialog.xml CreditsButton", "dialog=ID_CREDITS"},
    {"MenuChooseProfile.xml BackButton", "next=ID_BACK"},
    {"MenuCreateProfileDialog.xml CancelButton", "next=ID_BACK"},
    {"MenuBuyDialog.xml CancelButton", "next=ID_BACK"},
    {"MenuBuyDialog.xml Upgrade1Button", "next=ID_BACK"},
    {"MenuBuyDialog.xml Upgrade2Button", "next=ID_BACK"},
    {"MenuBuyDialog.xml Upgrade3Button", "next=ID_BACK"},
    {"MenuBriefing.xml CloseButton", "next=ID_BACK"},
    {"MenuUpgradeDialog.xml BackButton", "next=ID_BACK"},
    {"MenuCredits.xml BackButton", "next=ID_BACK"},
    {"MenuExitDialog.xml NoButton", "next=ID_BACK"},
    {"MenuInGame.xml ResumeButton", "next=ID_BACK"},
    {"MenuInGame.xml MainMenuButton", "next=ID_MAIN"},
    {"MenuInGame.xml RetryButton", "next=ID_NEXT"},
    {"MenuSummary.xml RetryButton", "next=ID_NEXT"},
};

// Requires Init to be loaded and Text.xml to be parsed. Each screen file is then checked two ways:
// generically, for every variable ending in "Button", and against its ScreenFile row. The
// next/dialog targets found across all files are compared with kTargets at the end.
TEST_F(SampleDataTest, EveryScreenFileHoldsWhatItsScreenLooksUp) {
    ParseManifests();
    ASSERT_TRUE(manager_->LoadGroup("Init")) << manager_->GetLastError();
    TextTable table;
    Engine::PropertiesParser parser(&table);
    ASSERT_TRUE(parser.ParsePropertiesFile("properties/localized/Text.xml")) << parser.GetError();

    std::map<std::string, std::string> targets;
    const std::vector<ScreenFile> files = ScreenFiles();
    // One row per registry screen with a file (the buy dialog among them).
    EXPECT_EQ(files.size(), 20u);
    for (const ScreenFile& screen : files) {
        SCOPED_TRACE(screen.file);
        const std::string path = std::string("properties/menu/") + screen.file;
        std::string bytes;
        // The raw bytes are kept for the "L#" scan below. Reading them also proves the file exists
        // in the archive.
        ASSERT_TRUE(ReadPakTextFile(path.c_str(), bytes));
        const std::shared_ptr<Engine::Scene> scene = LoadScene(path);
        const auto root = scene->GetRootClip();
        ASSERT_TRUE(root);
        const Engine::Scene::VariableTable& variables = scene->GetVariables();

        for (const auto& variable : variables) {
            const std::string& name = variable.first;
            // Only names ending in "Button" count as controls. "NoButton" passes this test, while
            // "Fader" (5 characters) is skipped.
            if (name.size() < 6 || name.compare(name.size() - 6, 6, "Button") != 0) continue;
            const Engine::sVar& control = *variable.second;
            std::string value;
            // Every control must name a host clip, and that clip must exist under the root.
            ASSERT_TRUE(control.GetString("clip", value, "")) << name;
            EXPECT_TRUE(root->FindChild(value)) << name << " on " << value;
            // Each look attribute is optional, but any image it names must be known to the
            // manager.
            for (const char* look : {"normal", "over", "push", "check"}) {
                if (control.GetString(look, value, "")) {
                    EXPECT_TRUE(manager_->HasImage(value)) << name << " " << look << " " << value;
                }
            }
            // Values starting with '#' are not looked up. Any other non-empty text is a key that
            // must have text in Text.xml; the platform-specific table is not loaded here.
            if (control.GetString("text", value, "") && !value.empty() && value[0] != '#') {
                EXPECT_FALSE(table.texts[value].empty()) << name << " caption " << value;
            }
            for (const char* kind : {"next", "dialog"})
                if (control.GetString(kind, value, ""))
                    targets[std::string(screen.file) + " " + name] = std::string(kind) + "=" + value;
        }
        for (const std::string& name : screen.controls)
            EXPECT_TRUE(variables.count(name)) << "control " << name;
        for (const std::string& name : screen.checkBoxes) {
            const auto found = variables.find(name);
            ASSERT_NE(found, variables.end()) << "check box " << name;
            std::string checked;
            EXPECT_TRUE(found->second->GetString("check", checked, "")) << name;
        }
        for (const std::string& clip : screen.clips) EXPECT_TRUE(root->FindChild(clip)) << clip;
        // Every localised text the file names is in the table.
        for (size_t at = bytes.find("L#"); at != std::string::npos; at = bytes.find("L#", at + 2)) {
            const std::string key = bytes.substr(at + 2, bytes.find('"', at) - at - 2);
            EXPECT_FALSE(table.texts[key].empty()) << "text " << key;
        }
    }
    // A whole-map comparison: one extra, missing or changed next/dialog attribute in any file
    // fails the test.
    EXPECT_EQ(targets, kTargets);

    // The intro's slides name declared images; the loading bar's timeline
    // has both ends.
    const auto intro = LoadScene("properties/menu/MenuIntro.xml");
    int slides = 0;
    // rfind("Slide", 0) is a prefix test. Every variable whose name starts with "Slide" counts as
    // a slide and must name an image that loads.
    for (const auto& variable : intro->GetVariables()) {
        std::string image;
        if (variable.first.rfind("Slide", 0) != 0) continue;
        ++slides;
        ASSERT_TRUE(variable.second->GetString("image", image, "")) << variable.first;
        EXPECT_TRUE(manager_->GetImage(image, 0)) << image;
    }
    EXPECT_GE(slides, 1);
    const auto loading = LoadScene("properties/menu/MenuLoading.xml");
    // The content of the loading screen's "Bar" clip must yield a TTimeAnimation.
    const auto bar = Engine::GetClipContentAs<Engine::TTimeAnimation>(
        loading->GetRootClip()->FindChild("Bar"));
    ASSERT_TRUE(bar);
    // The "Begin" frame must come strictly before the "End" frame, so the bar has a range to
    // advance over.
    EXPECT_LT(bar->GetNamedFrameNumberAt("Begin", 0), bar->GetNamedFrameNumberAt("End", 0));
    // Each Clinic look is a child of its item clip: three looks, three choices.
    const auto buy = LoadScene("properties/menu/MenuBuyDialog.xml");
    // Each of the three lobby items must have exactly three child clips.
    for (const char* item : {"Lobby.Sofa", "Lobby.Plant", "Lobby.Lamp"})
        EXPECT_EQ(buy->GetRootClip()->FindChild(item)->GetChildCount(), 3) << item;
}

}  // namespace
