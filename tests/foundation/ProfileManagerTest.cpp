/*
 * Exercises the profile manager against a real temporary user data folder supplied by
 * ProfileFolderTest, which also acts as the service locator and records each profile-change
 * notification. Each test drives the manager or the Engine current-profile functions. It then
 * checks the outcome through the API, through a second ProfileManager built on the same folder, or
 * through Snapshot, which compares every file's bytes before and after. The fixture's manager_ is
 * built with game number 1, so keys it qualifies gain a "1." prefix. Tests that build their own
 * managers also pass 1, so they read what manager_ wrote.
 */
#include <gtest/gtest.h>

#include "ProfileTestSupport.h"
#include "foundation/CurrentProfile.h"

namespace {

using Engine::PlayerProfile;
using Engine::ProfileManager;
using ProfileTest::ProfileFolderTest;
namespace fs = std::filesystem;

using ProfileManagerTest = ProfileFolderTest;

// Maps a zero-based list index to its file name, so index 0 gives Profile_01.xml.
std::string FileOf(int index) {
    return ProfileManager::GetProfileFileName(index);
}

// Ids and file names are one-based and padded to two digits, so index 9 becomes Profile_10. A
// manager with game number 0 leaves keys plain, and any other number is put before the key with a
// dot.
TEST_F(ProfileManagerTest, NamesOfFilesAndIds) {
    EXPECT_EQ(Engine::MakeProfileId(0), "Profile_01");
    EXPECT_EQ(Engine::MakeProfileId(9), "Profile_10");
    EXPECT_EQ(ProfileManager::GetProfileFileName(2), "Profile_03.xml");
    EXPECT_EQ(ProfileManager::GetFileNameForId("globalcfg"), "globalcfg.xml");
    EXPECT_EQ(manager_->QualifyKey("SoundVolume"), "1.SoundVolume");
    EXPECT_EQ(ProfileManager(0).QualifyKey("SoundVolume"), "SoundVolume");
    // With 12 the prefix is the number's full decimal text, not a fixed width.
    EXPECT_EQ(ProfileManager(12).QualifyKey("x"), "12.x");
}

// Values are written through one manager and read back through a second manager on the same
// folder, so they must travel through the file rather than survive in memory.
TEST_F(ProfileManagerTest, ValuesSurviveAFreshManager) {
    // The name mixes accented, CJK, XML-special and non-BMP characters, so the display name must
    // survive both markup escaping and wide-character encoding.
    const std::wstring name = L"Zo\u00EB \u65E5\u672C <&> \U0001F600";
    ASSERT_TRUE(manager_->CreateProfile(name));
    std::shared_ptr<PlayerProfile> profile;
    ASSERT_TRUE(manager_->OpenProfile(profile, name));
    EXPECT_EQ(profile->GetId(), "Profile_01");
    profile->SetInt("level", -42);
    profile->SetBool("expert", true);
    // Floats are stored as text with enough digits to round-trip, which is why 0.1f later reads
    // back through GetWString as 0.100000001.
    profile->SetFloat("volume", 0.1f);
    profile->SetString("narrow", "caf\xE9 & <tag>");
    profile->SetWString("wide", L"\u00C5ngstr\u00F6m\ttab\nline \u20AC \U00010348 \"q\"");
    // An empty value must still count as present: reading it back succeeds and replaces the "x"
    // placeholder with an empty string.
    profile->SetWString("empty", L"");
    ASSERT_TRUE(manager_->SaveProfile(*profile));

    // fresh starts with no list of its own, so ScanProfiles must run before OpenProfile can find
    // the name on disk.
    ProfileManager fresh(1);
    fresh.ScanProfiles();
    std::shared_ptr<PlayerProfile> loaded;
    ASSERT_TRUE(fresh.OpenProfile(loaded, name));
    EXPECT_EQ(loaded->GetName(), name);
    EXPECT_EQ(loaded->GetId(), "Profile_01");
    int level = 0;
    bool expert = false;
    std::string narrow;
    // empty starts as "x" so that a successful empty read can be told apart from an untouched
    // variable.
    std::wstring wide, volume, empty = L"x";
    EXPECT_TRUE(loaded->GetInt("level", &level, 0));
    EXPECT_TRUE(loaded->GetBool("expert", &expert, false));
    EXPECT_TRUE(loaded->GetWString("volume", &volume, L""));
    EXPECT_TRUE(loaded->GetString("narrow", &narrow, ""));
    EXPECT_TRUE(loaded->GetWString("wide", &wide, L""));
    EXPECT_TRUE(loaded->GetWString("empty", &empty, L"x"));
    EXPECT_EQ(level, -42);
    EXPECT_TRUE(expert);
    EXPECT_EQ(volume, L"0.100000001");
    EXPECT_EQ(narrow, "caf\xE9 & <tag>");
    EXPECT_EQ(wide, L"\u00C5ngstr\u00F6m\ttab\nline \u20AC \U00010348 \"q\"");
    EXPECT_EQ(empty, L"");
}

// After LoadGlobalProfile, the manager's own Set and Get calls act on the global settings, and
// Save writes them to globalcfg.xml.
TEST_F(ProfileManagerTest, GlobalSettingsSurviveAFreshManager) {
    manager_->LoadGlobalProfile();
    manager_->SetInt("ScreenMode", 1);
    manager_->SetBool("Muted", true);
    manager_->SetString("Language", "de");
    ASSERT_TRUE(manager_->Save());
    // The stored form: qualified key, decimal text.
    const std::string file = ReadFile("globalcfg.xml");
    EXPECT_NE(file.find("<first>1.ScreenMode</first>"), std::string::npos) << file;
    // True is also stored as 1, so this check alone does not show which key the text belongs to.
    EXPECT_NE(file.find("<second>1</second>"), std::string::npos) << file;
    EXPECT_NE(file.find("<name>Global Configuration Profile</name>"), std::string::npos);

    ProfileManager fresh(1);
    fresh.LoadGlobalProfile();
    int mode = 0;
    bool muted = false;
    std::string language;
    // fresh queries with plain keys and qualifies them with its own game number 1, which matches
    // what manager_ wrote.
    EXPECT_TRUE(fresh.GetInt("ScreenMode", &mode, 0));
    EXPECT_TRUE(fresh.GetBool("Muted", &muted, false));
    EXPECT_TRUE(fresh.GetString("Language", &language, ""));
    EXPECT_EQ(mode, 1);
    EXPECT_TRUE(muted);
    EXPECT_EQ(language, "de");
}

// Before LoadGlobalProfile there is no settings store. Setters are dropped, getters return false
// and write the given default, and Save fails without creating any file.
TEST_F(ProfileManagerTest, SettingsBeforeTheGlobalProfileLoadsAreDefaultsAndDoNothing) {
    manager_->SetInt("ScreenMode", 1);
    manager_->SetBool("Muted", true);
    manager_->SetString("Language", "de");
    // Each variable starts at a value other than its default, which proves the default is written
    // when the read fails.
    int mode = 7;
    bool muted = true;
    std::string language = "old";
    EXPECT_FALSE(manager_->GetInt("ScreenMode", &mode, 3));
    EXPECT_FALSE(manager_->GetBool("Muted", &muted, false));
    EXPECT_FALSE(manager_->GetString("Language", &language, "en"));
    EXPECT_EQ(mode, 3);
    EXPECT_FALSE(muted);
    EXPECT_EQ(language, "en");
    EXPECT_FALSE(manager_->Save());
    EXPECT_TRUE(Snapshot().empty());
}

// Loading while globalcfg.xml is absent gives an empty store and creates nothing; the file appears
// only after Save.
TEST_F(ProfileManagerTest, MissingGlobalSettingsStartEmptyAndAreWrittenOnlyBySave) {
    manager_->LoadGlobalProfile();
    int mode = 0;
    EXPECT_FALSE(manager_->GetInt("ScreenMode", &mode, 1));
    EXPECT_EQ(mode, 1);
    EXPECT_TRUE(Snapshot().empty());
    ASSERT_TRUE(manager_->Save());
    EXPECT_EQ(Snapshot().count("globalcfg.xml"), 1u);
}

// A damaged settings file must not be lost: the first Save moves it aside as
// globalcfg.xml.unreadable before it writes a new file.
TEST_F(ProfileManagerTest, UnreadableGlobalSettingsAreSetAsideNotOverwritten) {
    // Cutting a freshly written file to its first 250 bytes gives content the loader cannot parse.
    const std::string damaged = ProfileFile(L"Global Configuration Profile").substr(0, 250);
    WriteFile("globalcfg.xml", damaged);
    manager_->LoadGlobalProfile();
    manager_->SetInt("ScreenMode", 0);
    EXPECT_EQ(Snapshot().size(), 1u);  // nothing changes before the save
    ASSERT_TRUE(manager_->Save());
    EXPECT_EQ(ReadFile("globalcfg.xml.unreadable"), damaged);
    ASSERT_TRUE(manager_->Save());  // the fresh file is simply replaced now
    // Two files remain, the set-aside copy and the new globalcfg.xml, so the second Save made no
    // further copy.
    EXPECT_EQ(Snapshot().size(), 2u);

    ProfileManager fresh(1);
    fresh.LoadGlobalProfile();
    int mode = 5;
    // The default of 5 differs from the stored 0, so a true result and a 0 prove the value set
    // after the failed load reached the new file.
    EXPECT_TRUE(fresh.GetInt("ScreenMode", &mode, 5));
    EXPECT_EQ(mode, 0);
}

// Which index a new profile takes, given the files already present; files
// present must never change.
TEST_F(ProfileManagerTest, NewProfilesTakeOnlyIndexesWithoutAFile) {
    // Each case seeds some of the ten index slots with file contents, lists the names the scan
    // should show, and says whether creation succeeds and which slot the new file takes.
    struct Case {
        const char* label;
        std::map<int, std::string> files;  // index -> contents
        std::vector<std::wstring> listed;
        bool created;
        int newIndex;
    };
    const std::string ann = ProfileFile(L"Ann"), bob = ProfileFile(L"Bob");
    // The header is sound but the name entry is cut off.
    const std::string badName = ann.substr(0, ann.find("<name>") + 8);
    // Indexes 0 to 9 are the whole range. With all ten filled, creation fails, and newIndex (-1)
    // is never read because created is false.
    std::map<int, std::string> allTen;
    std::vector<std::wstring> allNames;
    for (int i = 0; i < 10; ++i) {
        allNames.push_back(L"P" + std::to_wstring(i));
        allTen[i] = ProfileFile(allNames.back());
    }
    // A slot is taken only when it has no file, whatever the file holds. In "02 repeats 01's name"
    // only Ann is listed, but index 1 still holds a file, so the newcomer goes to index 2.
    // Likewise an unreadable name is not listed, yet it still blocks index 0.
    const Case cases[] = {
        {"01 and 03 present", {{0, ann}, {2, bob}}, {L"Ann", L"Bob"}, true, 1},
        {"all ten present", allTen, allNames, false, -1},
        {"02 repeats 01's name", {{0, ann}, {1, ann}}, {L"Ann"}, true, 2},
        {"01 name unreadable", {{0, badName}}, {}, true, 1},
        {"none present", {}, {}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The folder is emptied between cases so one case's files do not carry into the next.
        for (const auto& entry : fs::directory_iterator(root_)) fs::remove_all(entry.path());
        for (const auto& file : c.files) WriteFile(FileOf(file.first), file.second);
        // before is taken ahead of the scan, so the scan must not write anything either.
        const auto before = Snapshot();
        manager_->ScanProfiles();
        EXPECT_EQ(ListedNames(), c.listed);

        EXPECT_EQ(manager_->CreateProfile(L"Newcomer"), c.created);
        auto after = Snapshot();
        if (c.created) {
            ASSERT_EQ(after.count(FileOf(c.newIndex)), 1u);
            EXPECT_EQ(before.count(FileOf(c.newIndex)), 0u);
            // Once the single new file is removed, every other file, duplicate and unreadable ones
            // included, must be byte-for-byte unchanged.
            after.erase(FileOf(c.newIndex));
            EXPECT_TRUE(manager_->HasProfileNamed(L"Newcomer"));
        }
        EXPECT_EQ(after, before);
    }
}

// A second create with a listed name fails and leaves the disk untouched.
TEST_F(ProfileManagerTest, ANameAlreadyListedCannotBeCreatedAgain) {
    ASSERT_TRUE(manager_->CreateProfile(L"Ann"));
    const auto before = Snapshot();
    EXPECT_FALSE(manager_->CreateProfile(L"Ann"));
    EXPECT_EQ(Snapshot(), before);
    // Names compare exactly.
    EXPECT_TRUE(manager_->CreateProfile(L"ann"));
    EXPECT_EQ(ListedNames(), (std::vector<std::wstring>{L"Ann", L"ann"}));
}

// Indexes 4 and 6 both hold Ann. The listing keeps the lower index 4, so Ann opens as Profile_05,
// and the copy at index 6 is not listed.
TEST_F(ProfileManagerTest, ListingKeepsTheFirstOfTwoEqualNames) {
    WriteFile(FileOf(4), ProfileFile(L"Ann", {{"n", L"4"}}));
    WriteFile(FileOf(6), ProfileFile(L"Ann", {{"n", L"6"}}));
    WriteFile(FileOf(5), ProfileFile(L"Bob"));
    manager_->ScanProfiles();
    EXPECT_EQ(ListedNames(), (std::vector<std::wstring>{L"Ann", L"Bob"}));
    std::shared_ptr<PlayerProfile> ann;
    ASSERT_TRUE(manager_->OpenProfile(ann, L"Ann"));
    EXPECT_EQ(ann->GetId(), "Profile_05");
    // FindProfileIndex returns a pointer to the list entry, or null for an unlisted name; Bob's
    // entry records file index 5.
    ASSERT_NE(manager_->FindProfileIndex(L"Bob"), nullptr);
    EXPECT_EQ(manager_->FindProfileIndex(L"Bob")->mIndex, 5);
    EXPECT_EQ(manager_->FindProfileIndex(L"Carl"), nullptr);
}

// GetProfileName fails for a negative or past-the-end position and then leaves the output as it
// was.
TEST_F(ProfileManagerTest, ProfileNamesAreReadInsideTheList) {
    ASSERT_TRUE(manager_->CreateProfile(L"Ann"));
    std::wstring name = L"kept";
    EXPECT_FALSE(manager_->GetProfileName(-1, &name));
    EXPECT_FALSE(manager_->GetProfileName(1, &name));
    EXPECT_EQ(name, L"kept");
    EXPECT_TRUE(manager_->GetProfileName(0, &name));
    EXPECT_EQ(name, L"Ann");
}

// Deleting by name removes the profile's .xml and the .locsave with the same id. The other
// profile's two files stay.
TEST_F(ProfileManagerTest, DeleteRemovesTheProfileAndItsCompanionOnly) {
    ASSERT_TRUE(manager_->CreateProfile(L"Ann"));
    ASSERT_TRUE(manager_->CreateProfile(L"Bob"));
    WriteFile("Profile_01.locsave", "ann's game");
    WriteFile("Profile_02.locsave", "bob's game");
    EXPECT_TRUE(Engine::DeleteProfileByName(L"Ann"));
    EXPECT_EQ(ListedNames(), std::vector<std::wstring>{L"Bob"});
    const auto left = Snapshot();
    EXPECT_EQ(left.count("Profile_01.xml") + left.count("Profile_01.locsave"), 0u);
    EXPECT_EQ(left.count("Profile_02.xml") + left.count("Profile_02.locsave"), 2u);

    // Ann is no longer listed, so DeleteProfile fails and the disk stays as it was.
    EXPECT_FALSE(manager_->DeleteProfile(L"Ann", ".locsave"));
    EXPECT_EQ(Snapshot(), left);
}

// CreateAndSelectProfile makes Ann current and sends one ProfileChanged. A failed selection keeps
// Ann current, and so does deleting another profile. Deleting the current profile clears it
// without any further notification.
TEST_F(ProfileManagerTest, CurrentProfileFollowsSelectionAndDeletion) {
    ASSERT_TRUE(Engine::CreateAndSelectProfile(L"Ann"));
    ASSERT_TRUE(manager_->CreateProfile(L"Bob"));
    std::shared_ptr<PlayerProfile> current = Engine::GetCurrentProfile();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetName(), L"Ann");
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_EQ(changes_[0], current);

    EXPECT_FALSE(Engine::SelectProfile(L"Nobody"));
    EXPECT_EQ(Engine::GetCurrentProfile(), current);

    EXPECT_TRUE(Engine::DeleteProfileByName(L"Bob"));
    EXPECT_EQ(Engine::GetCurrentProfile(), current);
    EXPECT_TRUE(Engine::DeleteProfileByName(L"Ann"));
    EXPECT_EQ(Engine::GetCurrentProfile(), nullptr);
    EXPECT_EQ(changes_.size(), 1u);  // the application is not told of a deletion
}

TEST_F(ProfileManagerTest, SavingTheCurrentProfileStoresLiveSettingsAndItsPath) {
    manager_->LoadGlobalProfile();
    // The global settings are written even when no profile is current, yet the call still returns
    // false.
    EXPECT_FALSE(Engine::SaveCurrentProfile());  // no current profile, but settings saved
    EXPECT_EQ(Snapshot().count("globalcfg.xml"), 1u);

    ASSERT_TRUE(manager_->CreateProfile(L"Ann"));
    ASSERT_TRUE(Engine::CreateAndSelectProfile(L"Bob"));
    // These fixture fields are what MusicVolume, SfxVolume and UsesCustomCursors report, so the
    // save stores these live values into Bob's file.
    musicVolume_ = 0.1f;
    sfxVolume_ = 0.75f;
    customCursors_ = false;
    ASSERT_TRUE(Engine::SaveCurrentProfile());

    ProfileManager fresh(1);
    fresh.LoadGlobalProfile();
    std::string path;
    EXPECT_TRUE(fresh.GetString("CurrentProfilePath", &path, ""));
    // Bob was created second, at index 1, so the stored path is the id Profile_02 without an
    // extension.
    EXPECT_EQ(path, "Profile_02");
    std::wstring lastName;
    // LoadCurrentProfile follows the stored path to the profile file and reports its display name.
    EXPECT_TRUE(fresh.LoadCurrentProfile(&lastName));
    EXPECT_EQ(lastName, L"Bob");

    std::shared_ptr<PlayerProfile> bob;
    ASSERT_TRUE(fresh.OpenProfile(bob, L"Bob"));
    std::wstring music, sound;
    bool cursors = true;
    EXPECT_TRUE(bob->GetWString("MusicVolume", &music, L""));
    EXPECT_TRUE(bob->GetWString("SoundVolume", &sound, L""));
    EXPECT_TRUE(bob->GetBool("UseGameCursors", &cursors, true));
    EXPECT_EQ(music, L"0.100000001");
    // The volume reported by SfxVolume is stored under the key SoundVolume.
    EXPECT_EQ(sound, L"0.75");
    EXPECT_FALSE(cursors);
}

// LoadCurrentProfile fails and keeps the output both before the settings load and when no
// CurrentProfilePath is stored.
TEST_F(ProfileManagerTest, LastUsedProfileNeedsAStoredPath) {
    std::wstring name = L"kept";
    EXPECT_FALSE(manager_->LoadCurrentProfile(&name));  // before the settings load
    manager_->LoadGlobalProfile();
    EXPECT_FALSE(manager_->LoadCurrentProfile(&name));
    EXPECT_EQ(name, L"kept");
    // A stored path that leads out of the user data folder is refused.
    fs::create_directories(root_ / "sub");
    WriteFile("sub/Profile_01.xml", ProfileFile(L"Elsewhere"));
    manager_->SetString("CurrentProfilePath", "sub/Profile_01");
    EXPECT_FALSE(manager_->LoadCurrentProfile(&name));
    manager_->SetString("CurrentProfilePath", "..\\Profile_01");
    EXPECT_FALSE(manager_->LoadCurrentProfile(&name));
    EXPECT_EQ(name, L"kept");
}

// Once the locator reports no manager, every current-profile function fails and SetCurrentProfile
// is ignored. No notification is sent, and only Ann's file stays on disk.
TEST_F(ProfileManagerTest, WithoutAProfileManagerTheCurrentProfileFunctionsDoNothing) {
    ASSERT_TRUE(manager_->CreateProfile(L"Ann"));
    // GetProfileManager returns manager_, so resetting it makes the locator report no manager.
    manager_.reset();
    EXPECT_FALSE(Engine::SelectProfile(L"Ann"));
    EXPECT_FALSE(Engine::CreateAndSelectProfile(L"Bob"));
    EXPECT_FALSE(Engine::DeleteProfileByName(L"Ann"));
    EXPECT_FALSE(Engine::SaveCurrentProfile());
    Engine::SetCurrentProfile(std::make_shared<PlayerProfile>());
    EXPECT_EQ(Engine::GetCurrentProfile(), nullptr);
    EXPECT_TRUE(changes_.empty());
    EXPECT_EQ(Snapshot().size(), 1u);
}

}  // namespace
