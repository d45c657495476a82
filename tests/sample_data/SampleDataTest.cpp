// The sample data as the program reads it: "game.ini" loose, everything else
// from the built "Game.pak" through the real manifest, text-table, music and
// scene readers, with images decoded on the software Direct3D 9 device.
#include "SampleDataFixture.h"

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
#include "graphics/FontServices.h"
#include "graphics/Image.h"
#include "graphics/SimpleFont.h"
#include "music/AudiereMusicInterface.h"
#include "renderer_dx9/RendererFixture.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceManagerFactory.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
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

TEST_F(SampleDataTest, GameIniNamesTheRegisteredModule) {
    std::string name;
    ASSERT_TRUE(ReadGameIni(name, kDataDir + "/game.ini"));
    EXPECT_EQ("Caradune", name);
    ASSERT_TRUE(kCaraduneModuleLinked);
    EXPECT_NE(nullptr, FindGameModule(name));
    // It must stay outside the archive: it is read before any is mounted.
    EXPECT_FALSE(pak_.FileExists("game.ini"));
}

TEST_F(SampleDataTest, ManifestsDeclareAndLoadEveryStartupGroup) {
    ParseManifests();
    for (const char* group : kStartupGroups)
        EXPECT_TRUE(manager_->LoadGroup(group)) << group << ": " << manager_->GetLastError();

    Engine::SimpleFont* font = manager_->GetFont("FONT_DEFAULT");
    ASSERT_NE(nullptr, font);
    EXPECT_GT(font->GetLineHeight(), 0.0f);
    // Lower case is drawn with the capitals: the font is forced upper case.
    for (wchar_t c : {L'A', L'Z', L'0', L'9', L'.', L'!', L'\'', L' '})
        EXPECT_TRUE(font->HasGlyph(c)) << char(c);
    EXPECT_EQ(font->MeasureText(L"Exit"), font->MeasureText(L"EXIT"));

    for (const char* cursor : {"IMAGE_GAME_CURSOR", "IMAGE_HAND_CURSOR"}) {
        const std::shared_ptr<Engine::Image> image = manager_->GetImage(cursor, 0);
        ASSERT_TRUE(image) << cursor;
        EXPECT_EQ(32, image->GetPixelWidth()) << cursor;
    }
    const std::shared_ptr<Engine::Image> background =
        manager_->GetImage("IMAGE_MAIN_BACKGROUND", 0);
    ASSERT_TRUE(background);
    EXPECT_EQ(1024, background->GetPixelWidth());
    EXPECT_EQ(768, background->GetPixelHeight());
    EXPECT_NO_THROW(manager_->GetMusicOrThrow("MUSIC_MENU"));
}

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
    music.LoadDefinitions("properties\\MusicSetList.xml");
    const Engine::MusicGroup* menu = music.FindGroup("Menu");
    ASSERT_NE(nullptr, menu);
    ASSERT_EQ(1u, menu->mEntries.size());
    EXPECT_FLOAT_EQ(2.0f, music.GetMusicLength(menu->mEntries[0].mTrackId));
    Engine::AudiereMusicInterface::ReleaseSharedDevice();
}

// What a screen file must hold: its control variables with their targets,
// each on a host clip of the root, and images the manifests declare.
TEST_F(SampleDataTest, ScreenFilesHoldTheirControlsAndKnownImages) {
    ParseManifests();
    const struct {
        const char* file;
        const char* control;  // empty: no control
        const char* next;
        const char* background;
    } screens[] = {
        {"properties/menu/MenuIntro.xml", "ContinueButton", "ID_MAIN", "IMAGE_INTRO_BACKGROUND"},
        {"properties/menu/MenuLoading.xml", "", "", "IMAGE_LOADING_BACKGROUND"},
        {"properties/menu/MenuMain.xml", "ExitButton", "ID_CLOSE", "IMAGE_MAIN_BACKGROUND"},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.file);
        const std::shared_ptr<Engine::Scene> scene = LoadScene(screen.file);
        ASSERT_TRUE(scene->FindClip("_root"));
        EXPECT_TRUE(scene->FindClip("_root.Background"));
        EXPECT_TRUE(manager_->FindImageRes(screen.background));

        const Engine::Scene::VariableTable& variables = scene->GetVariables();
        if (*screen.control == '\0') {
            EXPECT_TRUE(variables.empty());
            continue;
        }
        // Controls are built for the variables whose names end in "Button".
        ASSERT_EQ(1u, variables.size());
        const auto found = variables.find(screen.control);
        ASSERT_NE(variables.end(), found);
        const Engine::sVar& control = *found->second;
        std::string value;
        EXPECT_TRUE(control.GetString("next", value, "") && value == screen.next) << value;
        ASSERT_TRUE(control.GetString("clip", value, ""));
        EXPECT_TRUE(scene->FindClip("_root." + value)) << value;
        for (const char* look : {"normal", "over", "push"}) {
            ASSERT_TRUE(control.GetString(look, value, "")) << look;
            EXPECT_TRUE(manager_->FindImageRes(value)) << value;
        }
        ASSERT_TRUE(control.GetString("font", value, ""));
        EXPECT_EQ("FONT_DEFAULT", value);
    }
}

}  // namespace
