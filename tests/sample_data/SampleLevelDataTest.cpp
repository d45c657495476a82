// The built sample levels, Clinic and cutscenes: every picture, particle
// effect, sound and text their scene files name is declared and loads with
// the groups their screens ask for, the figures' pictures have the
// transparent outline their hit maps need, and the music groups play.
#include <regex>
#include <set>
#include <vector>

#include "SampleDataFixture.h"
#include "foundation/PakFunctions.h"
#include "graphics/Image.h"
#include "music/AudiereMusicInterface.h"

namespace {

using namespace SampleData;

// The scene files and the groups loaded while each shows.
const struct {
    // Path of the scene file inside the archive.
    const char* file;
    // Groups loaded just before this scene's images are checked.
    std::vector<const char*> groups;
} kScenes[] = {
    {"properties/level/Level_00.xml", {"Level_00"}},
    {"properties/level/Level_01.xml", {"Level_01"}},
    {"properties/level/Level_02.xml", {"Level_02"}},
    {"properties/level/Level_03.xml", {"Level_03"}},
    {"properties/level/Level_04.xml", {"Level_04"}},
    {"properties/level/Clinic.xml", {"Clinic", "ClinicLocalized"}},
    {"properties/cutscene/Cutscene_00_00.xml",
     {"Cutscene", "CutsceneIntro", "CutsceneIntroHQ", "MainMenuBackgroundForCutscene"}},
    {"properties/cutscene/PostCutscene_04_09.xml", {"Cutscene", "CutsceneOutro"}},
};

// Reads a whole archive file in 4096-byte chunks until PakFRead returns 0. If the file cannot be
// opened, the result is an empty string, which callers cannot tell apart from an empty file.
std::string ReadPakText(const std::string& path) {
    std::string text;
    Engine::PakFileHandle* file = Engine::PakFOpen(path.c_str(), "rb");
    if (!file) return text;
    char buffer[4096];
    for (size_t got; (got = Engine::PakFRead(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, got);
    Engine::PakFClose(file);
    return text;
}

// The first capture group of every match.
std::set<std::string> Matches(const std::string& text, const char* pattern) {
    std::set<std::string> found;
    const std::regex expression(pattern);
    for (std::sregex_iterator it(text.begin(), text.end(), expression), end; it != end; ++it)
        found.insert((*it)[1]);
    return found;
}

using SampleLevelDataTest = SampleDataTest;

// TitleScreen and CommonGame are loaded once, then each scene's groups on top. Nothing is unloaded
// between scenes, so groups accumulate over the kScenes order.
TEST_F(SampleLevelDataTest, EveryPictureAndEffectOfTheScenesLoadsWithItsGroups) {
    ParseManifests();
    ASSERT_TRUE(manager_->LoadGroup("TitleScreen")) << manager_->GetLastError();
    ASSERT_TRUE(manager_->LoadGroup("CommonGame")) << manager_->GetLastError();
    for (const auto& scene : kScenes) {
        SCOPED_TRACE(scene.file);
        for (const char* group : scene.groups)
            EXPECT_TRUE(manager_->LoadGroup(group)) << group << ": " << manager_->GetLastError();
        const std::string text = ReadPakText(scene.file);
        // A missing scene file reads as empty, and this assertion catches it.
        ASSERT_FALSE(text.empty());
        const std::set<std::string> images =
            Matches(text, R"re((?:Path|normal|check|over|push)="(IMAGE_[A-Z_0-9]+)")re");
        EXPECT_FALSE(images.empty());
        for (const std::string& id : images) {
            // FindImageRes checks that the id is declared; GetImage then checks that it loads.
            ASSERT_NE(manager_->FindImageRes(id), nullptr) << id;
            EXPECT_TRUE(manager_->GetImage(id, 0)) << id;
        }
        // PARTICLE_ ids appear in Path attributes. Each must create a particle system with the
        // groups loaded so far.
        for (const std::string& id : Matches(text, R"re(Path="(PARTICLE_[A-Z_0-9]+)")re"))
            EXPECT_TRUE(manager_->CreateParticleSystem(id)) << id;
    }
}

// Only the manifests are parsed and no group is loaded. Each listed sound must be found without a
// throw, and each particle must create a system.
TEST_F(SampleLevelDataTest, EverySoundAndParticleTheGameNamesIsDeclared) {
    ParseManifests();
    for (const char* sound :
         {"SOUND_H_ADD_TASK", "SOUND_H_AIR_COND_BROKEN", "SOUND_H_BUY_UPGRADE", "SOUND_H_CHOPPER",
          "SOUND_H_CLEAR_ACTIONS", "SOUND_H_CURTAIN_HIDE", "SOUND_H_CURTAIN_SHOW",
          "SOUND_H_FIREWORKS", "SOUND_H_ITEM_DROP", "SOUND_H_ITEM_PICK_UP", "SOUND_H_LAUNDRY",
          "SOUND_H_NEW_PATIENT", "SOUND_H_NEW_REQUEST", "SOUND_H_PATIENT_CURED",
          "SOUND_H_PATIENT_MOVED", "SOUND_H_REQUEST_DONE", "SOUND_H_SHIFT_END",
          "SOUND_H_SHIFT_END_FAIL", "SOUND_H_SINGER_SINGS", "SOUND_H_SIREN", "SOUND_H_TELEPORT",
          "SOUND_H_UFO_HEALS", "SOUND_H_USE_MOP", "SOUND_H_USE_TRASH"})
        EXPECT_NO_THROW(manager_->GetSoundOrThrow(sound)) << sound;
    for (const char* particle : {"PARTICLE_H_BUY_UPGRADE", "PARTICLE_H_FIREWORKS",
                                 "PARTICLE_H_FIREWORKS2", "PARTICLE_H_LOVE", "PARTICLE_H_VICTORY"})
        EXPECT_TRUE(manager_->CreateParticleSystem(particle)) << particle;
}

// A figure is clicked through the alpha of its picture: the corners are
// clear and the body is solid.
TEST_F(SampleLevelDataTest, FiguresAreSolidShapesOnClearGround) {
    ParseManifests();
    ASSERT_TRUE(manager_->LoadGroup("CommonGame")) << manager_->GetLastError();
    for (const char* id : {"IMAGE_H_NURSE", "IMAGE_H_PATIENT_MAN", "IMAGE_H_PATIENT_WOMAN",
                           "IMAGE_H_PARAMEDIC", "IMAGE_H_DOCTOR", "IMAGE_H_VISITOR"}) {
        SCOPED_TRACE(id);
        const std::shared_ptr<Engine::Image> image = manager_->GetImage(id, 0);
        ASSERT_TRUE(image);
        int width = 0, height = 0;
        // The pixel buffer is sized from the textured size, and that width is used as the row
        // stride below.
        ASSERT_TRUE(image->GetTexturedSize(width, height));
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        ASSERT_TRUE(image->GetPixels(pixels.data(), pixels.size() * sizeof(uint32_t)));
        // Alpha is the top byte of each 32-bit pixel at index y * width + x. With a width of 64,
        // (20, 11) reads index 11 * 64 + 20 = 724.
        auto alpha = [&](int x, int y) { return pixels[size_t(y) * width + x] >> 24; };
        // Two points on the top row, x = 0 and x = 39, must be fully transparent.
        EXPECT_EQ(alpha(0, 0), 0u);
        EXPECT_EQ(alpha(39, 0), 0u);
        EXPECT_EQ(alpha(20, 11), 255u);  // the head
        EXPECT_EQ(alpha(20, 45), 255u);  // the body
    }
}

// Checks the cutscene and five level music groups the way the menu group is checked: one track
// each, at least 30 seconds long.
TEST_F(SampleLevelDataTest, CutsceneAndLevelMusicGroupsHaveTheirTrack) {
    ParseManifests();
    Engine::AudiereMusicInterface music;
    music.LoadDefinitions("properties\\MusicSetList.xml");
    for (const char* name :
         {"Cutscene", "Level_00", "Level_01", "Level_02", "Level_03", "Level_04"}) {
        const Engine::MusicGroup* group = music.FindGroup(name);
        ASSERT_NE(nullptr, group) << name;
        ASSERT_EQ(1u, group->mEntries.size()) << name;
        // Long enough for the group's 2-second fades, as the menu's.
        EXPECT_GE(music.GetMusicLength(group->mEntries[0].mTrackId), 30.0f) << name;
    }
    Engine::AudiereMusicInterface::ReleaseSharedDevice();
}

// A text sink that keeps only the ids and drops the texts. The set means each id counts once.
class Texts : public Engine::ITextSink {
public:
    void StoreText(const std::string& id, const std::wstring&) override { ids.insert(id); }
    std::set<std::string> ids;
};

// Keys come from a hand-written seed list plus four regular expressions run over every scene file.
// Each key must appear in Text.xml.
TEST_F(SampleLevelDataTest, EveryTextKeyOfTheScenesIsInTheTextTable) {
    Texts table;
    Engine::PropertiesParser parser(&table);
    ASSERT_TRUE(parser.ParsePropertiesFile("properties/localized/Text.xml")) << parser.GetError();
    // Keys that the scene-file patterns do not capture are seeded by hand: COMMON_LEVEL and
    // fifteen POINT_ keys.
    std::set<std::string> keys = {"COMMON_LEVEL"};
    for (const char* kind : {"CHART", "MEDKIT", "LAUNDRY", "FAST_SERVICE", "SYRINGE", "FLOWERS",
                             "SHEETS", "MOP", "PATIENT_HEALED", "PATIENT_MOVED", "PAIR_MACHING",
                             "NO_MORE_PILLS", "GOAL_REACHED", "EXPERT_REACHED",
                             "TREATMENT_MATCHING"})
        keys.insert(std::string("POINT_") + kind);
    for (const auto& scene : kScenes) {
        const std::string text = ReadPakText(scene.file);
        // The patterns are: "L#KEY" anywhere; quoted text, title and hint attributes; quoted
        // briefing, win and lose texts; and unquoted title= and hint= forms. Because of \b, a
        // quoted "subtitle=" does not match the second pattern.
        for (const char* pattern :
             {R"re(L#([A-Z_0-9]+))re", R"re(\b(?:text|title|hint)="([A-Z_0-9]+)")re",
              R"re(\b(?:BriefingText|WinText|LoseText)="([A-Z_0-9]+)")re",
              R"re((?:title|hint)=([A-Z_0-9]+))re"})
            for (const std::string& key : Matches(text, pattern)) keys.insert(key);
    }
    // A floor on the number of keys, so the test fails if the patterns stop matching the scene
    // files.
    EXPECT_GT(keys.size(), 60u);
    // The sink's set holds each id once, so the count is exactly 1 when the key is present.
    for (const std::string& key : keys) EXPECT_EQ(table.ids.count(key), 1u) << key;
}

}  // namespace
