/*
 * Checks that a trophy manager leaves the user folder byte for byte as it found it, whatever its
 * definition file holds. It also checks that a session's profile files are identical with and
 * without a manager on the application. The fixture adds the temporary root as a pak search path,
 * so "properties/trophy.lua" is found there. PlayASession wipes the folder except "properties",
 * restarts the store, resets the clock and runs a fixed create, select, save and shutdown
 * sequence. Two runs can then be compared as snapshots.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ShellTestSupport.h"
#include "foundation/PakInterface.h"
#include "game/shell/TCuravelProfile.h"
#include "game/shell/TProfileManager.h"
#include "game/shell/TTrophyManager.h"

namespace {

namespace fs = std::filesystem;

class TrophyManagerTest : public ShellTest::ShellProfileTest {
protected:
    void SetUp() override {
        ShellProfileTest::SetUp();
        ASSERT_TRUE(paks_.AddSearchPath(root_.string() + "/"));
    }

    // Both callbacks return fixed results, -1 and an empty pointer, so nothing outside the folder
    // differs between runs.
    std::shared_ptr<TTrophyManager> MakeTrophies() {
        return TTrophyManager::Create(
            application_, [] { return -1; },
            [](const std::shared_ptr<void>&, const std::shared_ptr<void>&) {
                return std::shared_ptr<void>();
            });
    }

    // A player made, played, switched away from and saved at shutdown; the
    // bytes of the files left behind.
    std::map<std::string, std::string> PlayASession() {
        // Removes the previous session's profiles but keeps "properties", where the definition
        // file of the second session lives.
        for (const auto& entry : fs::directory_iterator(root_))
            if (entry.path().filename() != "properties") fs::remove_all(entry.path());
        RestartStore();
        // Resetting the clock and stepping it by the same 10 seconds makes any times written into
        // the profiles match between sessions.
        now_ = 1700000000;
        auto list = TProfileManager::Create(application_, &TCuravelProfile::Create);
        application_->profiles = list;
        list->Init();
        list->CreateProfile(L"Ann");
        now_ += 10;
        list->CreateProfile(L"Bea");
        list->SelectProfile(L"Ann");
        now_ += 10;
        list->SaveCurrentProfile();
        list->Shutdown();
        application_->profiles.reset();
        std::map<std::string, std::string> files;
        for (const auto& file : Snapshot())
            if (file.first.rfind("properties", 0) != 0) files.insert(file);
        return files;
    }

    Engine::PakInterface paks_;
};

TEST_F(TrophyManagerTest, StartsTheSameWithAnyDefinitionFile) {
    for (const char* bytes : {"<none>", "", "trophies = { first = 1 }", "<folder>"}) {
        SCOPED_TRACE(bytes);
        std::error_code ignored;
        // The error_code form keeps the first round, which has no folder yet, from throwing.
        fs::remove_all(Path("properties"), ignored);
        if (std::string(bytes) == "<folder>")
            fs::create_directories(Path("properties/trophy.lua"));
        else if (std::string(bytes) != "<none>") {
            fs::create_directories(Path("properties"));
            WriteFile("properties/trophy.lua", bytes);
        }
        // Taken after the definition file is set up, so only writes by the manager itself can
        // change the snapshot.
        const auto before = Snapshot();
        const std::shared_ptr<TTrophyManager> trophies = MakeTrophies();
        ASSERT_TRUE(trophies);
        trophies->LoadFromProfile();
        trophies->StoreToProfile();
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(TrophyManagerTest, ProfilesAreSavedTheSameWithOrWithoutTrophies) {
    const auto without = PlayASession();
    fs::create_directories(Path("properties"));
    WriteFile("properties/trophy.lua", "return {}");
    application_->trophies = MakeTrophies();
    ASSERT_TRUE(application_->trophies);
    const auto with = PlayASession();
    EXPECT_EQ(with, without);
    // Both players must have been saved, so the equality above compares real profile files rather
    // than two empty sets.
    EXPECT_EQ(with.count("Profile_01.xml"), 1u);
    EXPECT_EQ(with.count("Profile_02.xml"), 1u);
}

}  // namespace
