/*
 * Checks the player list against profile files written straight into the fixture's folder. Each
 * test writes files with WriteProfile, calls RestartStore, then calls Init. It then drives
 * selection, creation, saving, deletion or shutdown. Afterwards it checks both the list's
 * summaries and what the files on disk hold. StoredInFile reads a file back through a separate
 * Engine::ProfileManager, so a check sees the disk rather than the list's objects in memory. The
 * fixture clock now_ is moved forward to make playing times measurable.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "foundation/Strings.h"
#include "game/shell/TCuravelProfile.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TProfileInfo.h"
#include "game/shell/TProfileManager.h"

namespace {

using ShellTest::ShellProfileTest;
namespace fs = std::filesystem;

// Fixture owning a new TProfileManager that uses TCuravelProfile::Create to make profiles. The
// list is also set on the application, so code that reaches the list through the application sees
// this one.
class ProfileListTest : public ShellProfileTest {
protected:
    // Init is deliberately not called here: each test prepares its files first, because Init reads
    // whatever is on disk when it runs.
    void SetUp() override {
        ShellProfileTest::SetUp();
        list_ = TProfileManager::Create(application_, &TCuravelProfile::Create);
        application_->profiles = list_;
    }

    void TearDown() override {
        // The fixture's list is dropped before the base fixture tears down.
        list_.reset();
        ShellProfileTest::TearDown();
    }

    // Profile_0<slot>.xml, as the framework writes it.
    void WriteProfile(int slot, const std::wstring& name,
                      const std::map<std::string, std::wstring>& values = {}) {
        // The slot is appended after a fixed "Profile_0", so slot 1 gives Profile_01.xml, while
        // slot 12 would give Profile_012.xml.
        WriteFile("Profile_0" + std::to_string(slot) + ".xml", ProfileFile(name, values));
    }

    // Names the last used profile in the settings and starts the store again.
    void StartWithLastUsed(const std::string& id) {
        // An empty id sets nothing, so the settings keep whatever the store already holds.
        if (!id.empty()) manager_->SetString("CurrentProfilePath", id);
        // An ASSERT inside a void helper only returns from the helper, so a failed save stops the
        // restart but the calling test goes on.
        ASSERT_TRUE(manager_->Save());
        RestartStore();
    }

    // Unlike SetUp, this also runs Init. It also replaces the list in both the fixture and the
    // application, so nothing the previous list held in memory carries over.
    void Restart() {
        RestartStore();
        list_ = TProfileManager::Create(application_, &TCuravelProfile::Create);
        application_->profiles = list_;
        list_->Init();
    }

    std::vector<std::wstring> Summaries() const {
        // Names follow list index order, from 0 to GetProfileCount() - 1.
        std::vector<std::wstring> names;
        for (int i = 0; i < list_->GetProfileCount(); ++i)
            names.push_back(list_->GetProfile(i)->GetName());
        return names;
    }

    std::wstring CurrentName() const {
        const std::shared_ptr<TProfile> current = list_->GetCurrentProfile();
        return current ? current->GetName() : L"<none>";
    }

    // A value as the file on disk holds it.
    std::wstring StoredInFile(int slot, const std::string& key) const {
        std::shared_ptr<Engine::PlayerProfile> profile;
        Engine::ProfileManager reader(1);
        EXPECT_TRUE(reader.LoadProfile(profile, "Profile_0" + std::to_string(slot)));
        std::wstring value = L"<none>";
        if (profile) profile->GetWString(key, &value, L"<none>");
        return value;
    }

    // "CurrentLevel/CurrentStage/PointCount" of the file.
    std::string Listed(int slot) const {
        std::string out;
        for (const char* key : {"CurrentLevel", "CurrentStage", "PointCount"})
            out += (out.empty() ? "" : "/") + Engine::NarrowString(StoredInFile(slot, key));
        return out;
    }

    // Shared with application_->profiles and replaced by Restart.
    std::shared_ptr<TProfileManager> list_;
};

// Init on an empty folder. Indexes out of range, including -1, give null, and no profile is
// current in the list or in the engine.
TEST_F(ProfileListTest, FirstStartHasNoPlayer) {
    list_->Init();
    EXPECT_EQ(list_->GetProfileCount(), 0);
    EXPECT_FALSE(list_->GetProfile(0));
    EXPECT_FALSE(list_->GetProfile(-1));
    EXPECT_FALSE(list_->GetCurrentProfile());
    EXPECT_FALSE(Engine::GetCurrentProfile());
    EXPECT_TRUE(list_->GetCorruptProfiles().empty());
}

// A last-used id whose file exists selects that file (Profile_02 gives Bea). An id with no file
// (Profile_07), or no id at all, falls back to the first listed player, Ann.
TEST_F(ProfileListTest, StartSelectsTheLastUsedPlayerElseTheFirst) {
    struct Case {
        const char* lastUsed;
        const wchar_t* current;
    };
    for (const Case& c :
         {Case{"Profile_02", L"Bea"}, Case{"Profile_07", L"Ann"}, Case{"", L"Ann"}}) {
        SCOPED_TRACE(c.lastUsed);
        // Clears every file in the folder so each round starts from only the three profiles
        // written below.
        for (const auto& file : fs::directory_iterator(root_)) fs::remove(file.path());
        WriteProfile(1, L"Ann");
        WriteProfile(2, L"Bea");
        WriteProfile(3, L"Cid");
        // The store restarts once after the files are written, and again inside StartWithLastUsed
        // after the setting is saved.
        RestartStore();
        StartWithLastUsed(c.lastUsed);
        list_->Init();
        EXPECT_EQ(Summaries(), (std::vector<std::wstring>{L"Ann", L"Bea", L"Cid"}));
        EXPECT_EQ(CurrentName(), c.current);
        ASSERT_TRUE(Engine::GetCurrentProfile());
        EXPECT_EQ(Engine::GetCurrentProfile()->GetName(), c.current);
        // Ends this round's session before the next round removes the files.
        list_->Shutdown();
    }
}

// A file without CreationTime gets CreationTime and LastSaveTime from the clock, plus PlayingTime
// 0, when it is selected. Keys it already had, such as Level, are kept.
TEST_F(ProfileListTest, AStoredProfileWithoutCreationTimeIsInitialisedOnSelection) {
    WriteProfile(1, L"Ann", {{"Level", L"3"}});
    RestartStore();
    list_->Init();
    EXPECT_EQ(StoredInFile(1, "CreationTime"), L"1700000000");
    EXPECT_EQ(StoredInFile(1, "LastSaveTime"), L"1700000000");
    EXPECT_EQ(StoredInFile(1, "PlayingTime"), L"0");
    EXPECT_EQ(StoredInFile(1, "Level"), L"3");
    const std::shared_ptr<TProfileInfo> info = list_->FindProfile(L"Ann");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->ReadCreationTime(), 1700000000);
    // The selection's save writes the progress the list shows.
    EXPECT_EQ(info->ReadCurrentLevel(), 3);
    // Stage and points read 0 because the file names neither.
    EXPECT_EQ(info->ReadCurrentStage(), 0);
    EXPECT_EQ(info->ReadPointCount(), 0);
    EXPECT_EQ(StoredInFile(1, "CurrentLevel"), L"3");
}

// Reselecting the current player returns the same object and leaves the files unchanged. It also
// does not restart the timer: 100 plus 50 clock units after Init give PlayingTime 150 at shutdown.
TEST_F(ProfileListTest, SelectingTheCurrentPlayerAgainChangesNothing) {
    WriteProfile(1, L"Ann");
    RestartStore();
    list_->Init();
    const std::shared_ptr<TProfile> first = list_->GetCurrentProfile();
    // Taken after Init, so only the reselection could change it.
    const auto before = Snapshot();
    now_ += 100;
    EXPECT_EQ(list_->SelectProfile(L"Ann"), first);
    EXPECT_EQ(Snapshot(), before);
    now_ += 50;
    list_->Shutdown();
    // The timer ran from the start, not from the second selection.
    EXPECT_EQ(StoredInFile(1, "PlayingTime"), L"150");
}

// Ann starts with 10 and plays for 30, so her file holds 40 once Bea is selected. Bea is read from
// disk at selection, so the rewrite made after Init (900, level 4) wins over what Init saw (500,
// level 2).
TEST_F(ProfileListTest, SwitchingPlayersWritesThePlayingTimeOfTheFirst) {
    WriteProfile(1, L"Ann", {{"CreationTime", L"1"}, {"PlayingTime", L"10"}});
    WriteProfile(2, L"Bea", {{"CreationTime", L"1"}, {"PlayingTime", L"500"}, {"Level", L"2"}});
    RestartStore();
    list_->Init();
    ASSERT_EQ(CurrentName(), L"Ann");
    // Bea's file changes on disk after the list was read.
    WriteProfile(2, L"Bea", {{"CreationTime", L"1"}, {"PlayingTime", L"900"}, {"Level", L"4"}});
    now_ += 30;
    ASSERT_TRUE(list_->SelectProfile(L"Bea"));
    EXPECT_EQ(StoredInFile(1, "PlayingTime"), L"40");
    EXPECT_EQ(CurrentName(), L"Bea");
    const std::shared_ptr<TProfileInfo> bea = list_->FindProfile(L"Bea");
    EXPECT_EQ(bea->ReadPlayingTime(), 900);
    EXPECT_EQ(bea->ReadCurrentLevel(), 4);
    // Ann's summary keeps what it read while Ann was current.
    EXPECT_EQ(list_->FindProfile(L"Ann")->ReadPlayingTime(), 10);
}

// Whichever way the list saves a player, the file holds the level reached,
// the stage reached in it and the career levels' banked points; the endless
// banks are not the career's.
TEST_F(ProfileListTest, EverySaveWritesTheProgressTheListShows) {
    // Each case is one way the list writes the current player. The loop rebuilds Ann and Bea from
    // scratch before every case.
    struct Case {
        const char* path;
        std::function<void(TProfileManager&)> save;
    };
    const Case cases[] = {
        {"save", [](TProfileManager& list) { list.SaveCurrentProfile(); }},
        {"another player selected", [](TProfileManager& list) { list.SelectProfile(L"Bea"); }},
        {"another player created", [](TProfileManager& list) { list.CreateProfile(L"Cid"); }},
        {"shutdown", [](TProfileManager& list) { list.Shutdown(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        for (const auto& file : fs::directory_iterator(root_)) fs::remove(file.path());
        WriteProfile(1, L"Ann", {{"CreationTime", L"1"}});
        WriteProfile(2, L"Bea", {{"CreationTime", L"1"}});
        Restart();
        const auto ann = std::dynamic_pointer_cast<TGameProfile>(list_->GetCurrentProfile());
        ASSERT_TRUE(ann);
        // Level 1, stage 4, and 300 plus 50 points on two levels are set in career mode; then 999
        // is set in endless mode. The file must show 300 + 50 = 350, so the endless 999 does not
        // count.
        ann->SetLevel(1);
        ann->SetLevelStage(1, 4);
        ann->SetLevelPoints(300, 0);
        ann->SetLevelPoints(50, 1);
        application_->endless = true;
        ann->SetLevelPoints(999, 1);
        c.save(*list_);
        // Endless mode is switched back off right after the save, so the check and later cases run
        // in career mode.
        application_->endless = false;
        EXPECT_EQ(Listed(1), "1/4/350");
        list_->Shutdown();
    }

    // A stored player's file is brought up to date by its selection.
    WriteProfile(1, L"Ann",
                 {{"CreationTime", L"1"},
                  {"Level", L"2"},
                  {"Level2Stage", L"7"},
                  {"Level_00.PointCount", L"10"},
                  {"Level_02.PointCount", L"5"},
                  {"CurrentStage", L"9"}});
    // Level 2 with Level2Stage 7 gives CurrentStage 7, overriding the stored 9. Points from
    // Level_00 and Level_02 sum to 10 + 5 = 15.
    Restart();
    EXPECT_EQ(Listed(1), "2/7/15");
    const std::shared_ptr<TProfileInfo> info = list_->FindProfile(L"Ann");
    EXPECT_EQ(info->ReadCurrentStage(), 7);
}

// Ann's summary must keep reporting her own values, 10 and Ann, even while a screen still holds
// her profile object after Bea is selected.
TEST_F(ProfileListTest, ASummaryReadsOnlyItsOwnPlayer) {
    WriteProfile(1, L"Ann", {{"CreationTime", L"1"}, {"PlayingTime", L"10"}});
    WriteProfile(2, L"Bea", {{"CreationTime", L"1"}, {"PlayingTime", L"500"}});
    RestartStore();
    list_->Init();
    // A screen keeps Ann's profile object while another player is selected.
    const std::shared_ptr<TProfile> kept = list_->GetCurrentProfile();
    list_->SelectProfile(L"Bea");
    EXPECT_EQ(list_->FindProfile(L"Ann")->ReadPlayingTime(), 10);
    EXPECT_EQ(list_->FindProfile(L"Ann")->GetName(), L"Ann");
}

TEST_F(ProfileListTest, ADamagedProfileIsSetAsideAndReportedOnce) {
    // Bob's file is cut shortly after its closing name tag, so the name still reads as Bob but the
    // file is broken. Profile_03 is no archive at all and is reported by its file name.
    const std::string damaged =
        ProfileFile(L"Bob").substr(0, ProfileFile(L"Bob").find("</name>") + 8);
    WriteProfile(1, L"Ann");
    WriteFile("Profile_02.xml", damaged);
    // The .locsave beside the broken file is set aside together with it.
    WriteFile("Profile_02.locsave", "saved level state");
    WriteFile("Profile_03.xml", "garbage that is no archive");
    WriteProfile(4, L"Cid");
    RestartStore();
    ASSERT_EQ(ListedNames(),
              (std::vector<std::wstring>{L"Ann", L"Bob", L"Profile_03.xml", L"Cid"}));

    // Damaged files are renamed with a .unreadable suffix, dropped from the list and reported in
    // file order. The first good file, Ann, is still selected.
    list_->Init();
    EXPECT_EQ(Summaries(), (std::vector<std::wstring>{L"Ann", L"Cid"}));
    EXPECT_EQ(list_->GetCorruptProfiles(), (std::vector<std::wstring>{L"Bob", L"Profile_03.xml"}));
    EXPECT_EQ(CurrentName(), L"Ann");
    EXPECT_FALSE(fs::exists(Path("Profile_02.xml")));
    EXPECT_EQ(ReadFile("Profile_02.xml.unreadable"), damaged);
    EXPECT_EQ(ReadFile("Profile_02.locsave.unreadable"), "saved level state");
    EXPECT_EQ(ReadFile("Profile_03.xml.unreadable"), "garbage that is no archive");
    EXPECT_EQ(ListedNames(), (std::vector<std::wstring>{L"Ann", L"Cid"}));

    // After a restart the renamed files are not seen again, so nothing is reported twice.
    list_->Shutdown();
    Restart();
    EXPECT_TRUE(list_->GetCorruptProfiles().empty());
    EXPECT_EQ(Summaries(), (std::vector<std::wstring>{L"Ann", L"Cid"}));
    EXPECT_EQ(ReadFile("Profile_02.xml.unreadable"), damaged);
}

// The list takes at most 10 profiles. The eleventh CreateProfile fails, leaves no unsaved new
// profile and reselects P3. P3 lives in slot 4 (P0 is in slot 1), so slot 4 records the 20 clock
// units played.
TEST_F(ProfileListTest, AnEleventhProfileIsRefusedAndThePreviousPlayerReturns) {
    list_->Init();
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(list_->CreateProfile(L"P" + std::to_wstring(i)));
    ASSERT_TRUE(list_->SelectProfile(L"P3"));
    now_ += 20;
    EXPECT_FALSE(list_->CreateProfile(L"Extra"));
    EXPECT_FALSE(list_->IsNewProfileUnsaved());
    EXPECT_EQ(CurrentName(), L"P3");
    EXPECT_EQ(Engine::GetCurrentProfile()->GetName(), L"P3");
    EXPECT_EQ(list_->GetProfileCount(), 10);
    EXPECT_FALSE(list_->FindProfile(L"Extra"));
    EXPECT_EQ(StoredInFile(4, "PlayingTime"), L"20");
}

// A name the store refuses is no failure to report; a new file that cannot
// be written is, by its name. Either way the previous player returns.
TEST_F(ProfileListTest, ANewProfileThatCannotBeWrittenIsToldFromARefusedName) {
    list_->Init();
    // Ann takes slot 1, so the next new file would be Profile_02.xml.
    ASSERT_TRUE(list_->CreateProfile(L"Ann"));
    struct Case {
        const char* name;
        const char* obstacle;  // a folder in the way of the write, or none
        bool unsaved;
        std::string report;
    };
    // The duplicate name Ann is refused silently. Bea is blocked by a folder at her temporary
    // path: that failure is reported by the final file name and leaves IsNewProfileUnsaved true.
    const Case cases[] = {
        {"Ann", nullptr, false, ""},
        {"Bea", "Profile_02.xml.tmp", true,
         "Saving new profile failed. Filename: " + Path("Profile_02.xml").string() + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The obstacle folder is never removed; it only matters for Bea, the last case.
        if (c.obstacle) fs::create_directory(Path(c.obstacle));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(list_->CreateProfile(Engine::WidenString(c.name)));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report);
        EXPECT_EQ(list_->IsNewProfileUnsaved(), c.unsaved);
        EXPECT_EQ(CurrentName(), L"Ann");
        EXPECT_EQ(Summaries(), (std::vector<std::wstring>{L"Ann"}));
        EXPECT_FALSE(fs::exists(Path("Profile_02.xml")));
    }
    // The gameplay log carries the same report after a ": " prefix.
    EXPECT_NE(ReadFile("GameplayLog.txt").find(": " + cases[1].report), std::string::npos)
        << ReadFile("GameplayLog.txt");
}

// A save of a stored player that fails keeps the old file and says once,
// on stderr and in the gameplay log, which file and why; after a save that
// succeeds, the next failure is told again.
TEST_F(ProfileListTest, AFailedSaveKeepsTheOldFileAndSaysWhichAndWhy) {
    list_->Init();
    ASSERT_TRUE(list_->CreateProfile(L"Ann"));
    // EISDIR is the error from writing while a folder sits at Profile_01.xml.tmp.
    const std::string line = "Saving profile failed. Filename: " + Path("Profile_01.xml").string() +
                             " (" + std::strerror(EISDIR) + ")\n";
    // Each round fails twice but prints only one line; the successful save that follows resets
    // this, so over two rounds the log holds exactly two reports.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const std::string stored = ReadFile("Profile_01.xml");
        list_->GetCurrentProfile()->SetInt("Round", round);
        fs::create_directory(Path("Profile_01.xml.tmp"));
        testing::internal::CaptureStderr();
        list_->SaveCurrentProfile();
        list_->SaveCurrentProfile();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
        // The failed saves leave the earlier file content untouched.
        EXPECT_EQ(ReadFile("Profile_01.xml"), stored);
        fs::remove(Path("Profile_01.xml.tmp"));
        list_->SaveCurrentProfile();
        EXPECT_EQ(StoredInFile(1, "Round"), std::to_wstring(round));
    }
    const std::string log = ReadFile("GameplayLog.txt");
    size_t count = 0;
    for (size_t at = log.find(": " + line); at != std::string::npos;
         at = log.find(": " + line, at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << log;
}

// Deleting Bea removes her .xml and .locsave, keeps Ann and Cid in order and leaves no current
// player. A second delete with nobody current changes nothing.
TEST_F(ProfileListTest, DeletingTheCurrentPlayerKeepsTheOthersInOrder) {
    WriteProfile(1, L"Ann");
    WriteProfile(2, L"Bea");
    WriteProfile(3, L"Cid");
    WriteFile("Profile_02.locsave", "x");
    RestartStore();
    list_->Init();
    ASSERT_TRUE(list_->SelectProfile(L"Bea"));
    list_->DeleteCurrentProfile();
    EXPECT_EQ(Summaries(), (std::vector<std::wstring>{L"Ann", L"Cid"}));
    EXPECT_FALSE(list_->GetCurrentProfile());
    EXPECT_FALSE(Engine::GetCurrentProfile());
    EXPECT_FALSE(fs::exists(Path("Profile_02.xml")));
    EXPECT_FALSE(fs::exists(Path("Profile_02.locsave")));
    list_->DeleteCurrentProfile();
    EXPECT_EQ(list_->GetProfileCount(), 2);
}

// A created player gets the clock as CreationTime and is remembered as last used, so after
// Shutdown and Restart it is current again.
TEST_F(ProfileListTest, ACreatedPlayerIsListedAndCurrentAfterARestart) {
    list_->Init();
    ASSERT_TRUE(list_->CreateProfile(L"Zed"));
    EXPECT_EQ(Summaries(), (std::vector<std::wstring>{L"Zed"}));
    EXPECT_EQ(list_->FindProfile(L"Zed")->ReadCreationTime(), 1700000000);
    list_->Shutdown();
    EXPECT_FALSE(list_->GetCurrentProfile());
    Restart();
    EXPECT_EQ(Summaries(), (std::vector<std::wstring>{L"Zed"}));
    EXPECT_EQ(CurrentName(), L"Zed");
    // Lookups are case-sensitive, so "zed" does not find Zed.
    EXPECT_FALSE(list_->FindProfile(L"zed")) << "names compare exactly";
}

// Selecting an unknown name clears the current player without creating a file. Afterwards the
// saved settings hold no last-used profile.
TEST_F(ProfileListTest, ANameThatDoesNotOpenLeavesNoPlayerAndForgetsTheLastUsed) {
    WriteProfile(1, L"Ann");
    RestartStore();
    list_->Init();
    EXPECT_FALSE(list_->SelectProfile(L"Nobody"));
    EXPECT_FALSE(list_->GetCurrentProfile());
    EXPECT_FALSE(Engine::GetCurrentProfile());
    EXPECT_EQ(ListedNames(), (std::vector<std::wstring>{L"Ann"}));
    EXPECT_FALSE(fs::exists(Path("Profile_02.xml")));
    manager_->Save();
    std::wstring lastUsed;
    EXPECT_FALSE(manager_->LoadCurrentProfile(&lastUsed));
}

// A stored file with the placeholder name survives selecting the empty name, and stays listed.
TEST_F(ProfileListTest, AStoredPlayerWithThePlaceholderNameIsNeverDeleted) {
    WriteProfile(1, L"________DUMMY_PROFILE______");
    RestartStore();
    list_->Init();
    list_->SelectProfile(L"");
    EXPECT_TRUE(fs::exists(Path("Profile_01.xml")));
    EXPECT_EQ(ListedNames(), (std::vector<std::wstring>{L"________DUMMY_PROFILE______"}));
}

}  // namespace
