// Music groups read from a definitions scene file.
#include <gtest/gtest.h>

#include <string>

#include "MusicTestSupport.h"
#include "support/TempFolder.h"

namespace MusicTest {
namespace {

// Each test starts with three 3-second files a, b and c, registered under the resources MUSIC_a,
// MUSIC_b and MUSIC_c.
class MusicDefinitionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a", "b", "c"}) {
            music.AddFile(name, 3.0f);
            music.AddResource(std::string("MUSIC_") + name, name);
        }
    }
    // Always writes the same file name, so each scene replaces the last one.
    std::string Scene(const std::string& root) {
        return folder.Write("MusicSetList.xml", "<scene><root>" + root + "</root></scene>");
    }
    std::string ResourceOfEntry(const std::string& group, size_t index) {
        // at() throws when the index is out of range, so the test fails instead of reading past
        // the entries.
        return music.ResourceOf(music.FindGroup(group)->mEntries.at(index).mTrackId);
    }

    TestSupport::TempFolder folder;
    FakeMusicInterface music;
};

TEST_F(MusicDefinitionsTest, EachRootChildIsAGroupOfTracksAndFlags) {
    // Flags are child clips with reserved names, matched without regard to case: InOrder turns off
    // random order, nofade turns off fading and makePAUSE turns on pausing. MUSIC_missing names no
    // resource and is dropped.
    music.LoadDefinitions(
        Scene("<clip name='Menu'><clip name='InOrder'/><clip name='MUSIC_a' transx='2' transy='4'/>"
              "<clip name='MUSIC_b'/><clip name='MUSIC_missing'/></clip>"
              "<clip name='Level'><clip name='nofade'/><clip name='makePAUSE'/>"
              "<clip name='MUSIC_c' transx='3.7'/><clip name='MUSIC_a'/></clip>"));
    const Engine::MusicGroup* menu = music.FindGroup("Menu");
    ASSERT_NE(nullptr, menu);
    EXPECT_FALSE(menu->mRandomOrder);
    EXPECT_TRUE(menu->mFade);
    EXPECT_FALSE(menu->mPause);
    ASSERT_EQ(2u, menu->mEntries.size());
    EXPECT_EQ("MUSIC_a", ResourceOfEntry("Menu", 0));
    // transx sets the minimum play count and transy the maximum; with neither, both are 1.
    EXPECT_EQ(2, menu->mEntries[0].mMinPlays);
    EXPECT_EQ(4, menu->mEntries[0].mMaxPlays);
    EXPECT_EQ(1, menu->mEntries[1].mMinPlays);
    EXPECT_EQ(1, menu->mEntries[1].mMaxPlays);

    const Engine::MusicGroup* level = music.FindGroup("Level");
    ASSERT_NE(nullptr, level);
    EXPECT_TRUE(level->mRandomOrder);
    EXPECT_FALSE(level->mFade);
    EXPECT_TRUE(level->mPause);
    ASSERT_EQ(2u, level->mEntries.size());
    // transx='3.7' with no transy gives 3 for both, so the value is truncated and the maximum
    // follows the minimum.
    EXPECT_EQ(3, level->mEntries[0].mMinPlays);
    EXPECT_EQ(3, level->mEntries[0].mMaxPlays);
    // A track named in two groups is loaded for each.
    EXPECT_EQ("MUSIC_a", ResourceOfEntry("Level", 1));
    EXPECT_NE(menu->mEntries[0].mTrackId, level->mEntries[1].mTrackId);

    music.SelectGroup("Menu");
    // A group played in order starts at its first entry.
    EXPECT_EQ("MUSIC_a", music.ResourceOf(music.GetCurrentGroupTrack()));
}

TEST_F(MusicDefinitionsTest, ALaterFilesGroupOfTheSameNameReplacesTheEarlier) {
    // Within one file the scene keeps the first clip of a name only.
    music.LoadDefinitions(
        Scene("<clip name='G'><clip name='NoFade'/><clip name='MUSIC_a'/></clip>"
              "<clip name='G'><clip name='MUSIC_b'/><clip name='MUSIC_c'/></clip>"
              "<clip name='H'><clip name='MUSIC_a'/></clip>"));
    ASSERT_NE(nullptr, music.FindGroup("G"));
    // 'NoFade' in mixed case clears mFade just as 'nofade' does.
    EXPECT_FALSE(music.FindGroup("G")->mFade);
    ASSERT_EQ(1u, music.FindGroup("G")->mEntries.size());
    // A later file replaces its entries and flags, and adds to the table.
    music.LoadDefinitions(
        folder.Write("more.xml",
                     "<scene><root><clip name='G'><clip name='MUSIC_b'/><clip name='MUSIC_c'/>"
                     "</clip><clip name='K'><clip name='MUSIC_a'/></clip></root></scene>"));
    const Engine::MusicGroup* group = music.FindGroup("G");
    // A replacement starts from default flags, so G fades again, because the new clip has no
    // NoFade child.
    EXPECT_TRUE(group->mFade);
    ASSERT_EQ(2u, group->mEntries.size());
    EXPECT_EQ("MUSIC_b", ResourceOfEntry("G", 0));
    EXPECT_NE(nullptr, music.FindGroup("H"));
    EXPECT_NE(nullptr, music.FindGroup("K"));
}

TEST_F(MusicDefinitionsTest, AFileThatDoesNotLoadAddsNoGroup) {
    // Empty text, an unclosed scene, plain text, clips under an element other than root, and a
    // stray element after root are all rejected whole.
    for (const char* text :
         {"", "<scene>", "not a scene at all",
          "<scene><library><clip name='G'><clip name='MUSIC_a'/></clip></library></scene>",
          "<scene><root><clip name='G'><clip name='MUSIC_a'/></clip></root><stray/></scene>"}) {
        SCOPED_TRACE(text);
        music.LoadDefinitions(folder.Write("bad.xml", text));
        EXPECT_EQ(nullptr, music.FindGroup("G"));
    }
    // A missing file adds nothing, and selecting an unknown group leaves the current track at -1.
    music.LoadDefinitions(folder.File("missing.xml"));
    music.SelectGroup("G");
    EXPECT_EQ(-1, music.GetCurrentGroupTrack());
}

}  // namespace
}  // namespace MusicTest
