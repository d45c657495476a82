// Upgrade levels between the store and the current player profile: read
// after loading, written back when the store goes away.
#include <gtest/gtest.h>

#include <string>

#include "ConfigTestSupport.h"
#include "game/config/TCuravelConfig.h"
#include "game/config/TLevelConfig.h"
#include "game/config/TUpgradeConfig.h"
#include "game/shell/ShellTestSupport.h"
#include "game/shell/TProfile.h"
#include "game/shell/TProfileManager.h"

namespace {

constexpr int kMissing = -99;

// Each test gets its own profile manager, whose factory makes a TProfile and attaches it with its
// own pointer, the owner and the name. The same list is handed to both applications so that the
// store and the test see the same current player. Level 1 and stage 3 differ on purpose, so the
// tests can tell which number the profile keys follow and which the level record follows.
class ConfigProfile : public ShellTest::ShellProfileTest {
protected:
    void SetUp() override {
        ShellProfileTest::SetUp();
        list_ = TProfileManager::Create(
            application_,
            [](const std::shared_ptr<IGameApplication>& owner, const std::wstring& name) {
                auto profile = std::make_shared<TProfile>();
                profile->Attach(profile, owner, name);
                return profile;
            });
        application_->profiles = list_;
        game_ = ConfigTest::MakeGame(ConfigTest::LoadFixture("ConfigStore.xml"));
        // MakeGame builds its own TestApplication, separate from application_, so the list has to
        // be set on that one as well.
        game_->application->profiles = list_;
        game_->application->level = 1;
        game_->application->stage = 3;
    }
    void TearDown() override {
        // The game goes first, while the profile list is still alive, and both go before the base
        // fixture tears down.
        game_.reset();
        list_.reset();
        ShellProfileTest::TearDown();
    }

    // This creates Ann only when no player is current, and then returns whoever is current. It
    // relies on CreateProfile making the new player current.
    std::shared_ptr<TProfile> Ann() {
        if (!list_->GetCurrentProfile()) {
            EXPECT_TRUE(list_->CreateProfile(L"Ann"));
        }
        return list_->GetCurrentProfile();
    }
    // A new store is built and installed as the game's config. The stored levels are read during
    // this call, so any profile values must be set before it.
    std::shared_ptr<TConfig> Load() {
        game_->config = TCuravelConfig::Create(game_);
        return game_->config;
    }
    // Destroys the store: the game held the only reference.
    void Unload() { game_->config.reset(); }
    // This reads the raw mCurrentLevel field rather than GetLevel, because the two differ for a
    // stored level beyond the ones an upgrade has (7 stays 7, while GetLevel reports -1). at()
    // throws for a name the store lacks.
    int Level(const std::string& name) const {
        return game_->config->GetUpgrades().at(name)->mCurrentLevel;
    }
    // Returns kMissing both when the key was never stored and when no player is current. This
    // keeps "absent" apart from -1 (not owned) and 0 (first level).
    int Stored(const std::string& key) const {
        const auto profile = list_->GetCurrentProfile();
        return profile ? profile->GetInt(key, kMissing) : kMissing;
    }
    // Scans the text of every snapshot file for a substring, to show that a write reached the
    // saved profile and not just memory.
    bool OnDisk(const std::string& text) const {
        for (const auto& file : Snapshot())
            if (file.second.find(text) != std::string::npos) return true;
        return false;
    }

    std::shared_ptr<TProfileManager> list_;
    std::shared_ptr<GameTest::FakeCuravel> game_;
};

// Per-level upgrades are keyed "Level_" plus the application's level number as two digits, then
// the upgrade name. Global ones use "Common." instead. A key with the stage's number, such as
// Level_03, is not read.
TEST_F(ConfigProfile, StoredLevelsAreReadAndWrittenUnderTheLevelsKeys) {
    const auto profile = Ann();
    profile->SetInt("Level_01.Cart", 0);
    profile->SetInt("Level_01.Elevator1", 7);  // more than it has: kept as stored
    profile->SetInt("Level_03.Room05", 0);     // the stage's number, not the level's
    profile->SetInt("Common.SurgeryRoom", 0);  // not global
    Load();
    EXPECT_EQ(game_->config->GetLevelName(), "Level_01");
    EXPECT_EQ(Level("Cart"), 0);
    EXPECT_EQ(Level("Elevator1"), 7);
    EXPECT_EQ(game_->config->GetUpgrades().at("Elevator1")->GetLevel(), -1);
    EXPECT_EQ(Level("Room05"), -1);
    EXPECT_EQ(Level("SurgeryRoom"), -1);
    EXPECT_EQ(Level("Nurse"), 0);  // not stored: owned from the start (price -1)
    // The level record is still the stage's.
    EXPECT_EQ(game_->config->GetLevelConfig()->GetName(), "Level03");

    // Unloading writes back every per-level upgrade. Room05 becomes 0. Cart, set to 4 with fewer
    // levels than that, is written as -1. Elevator1 keeps its 7. SurgeryRoom, which was never
    // stored, is written as -1. Nurse goes to Common only.
    game_->config->GetUpgrades().at("Room05")->SetLevel(0);
    game_->config->GetUpgrades().at("Nurse")->SetLevel(1);
    game_->config->GetUpgrades().at("Cart")->SetLevel(4);  // un-buys
    Unload();
    EXPECT_EQ(Stored("Level_01.Room05"), 0);
    EXPECT_EQ(Stored("Level_01.Cart"), -1);
    EXPECT_EQ(Stored("Level_01.Elevator1"), 7);
    EXPECT_EQ(Stored("Level_01.SurgeryRoom"), -1);
    EXPECT_EQ(Stored("Common.Nurse"), 1);
    EXPECT_EQ(Stored("Level_01.Nurse"), kMissing);
    EXPECT_TRUE(OnDisk("Level_01.Room05"));
    EXPECT_TRUE(OnDisk("Common.Nurse"));
}

// In endless play, stored levels are ignored: Cart reads -1 despite the stored 0, and Nurse gets
// its starting 0. Nothing is written back, so the stored values survive and Room05 is never added.
TEST_F(ConfigProfile, EndlessPlayStartsFromResetLevelsAndWritesNone) {
    const auto profile = Ann();
    profile->SetInt("Level_01.Cart", 0);
    profile->SetInt("Common.Nurse", 1);
    game_->application->endless = true;
    Load();
    EXPECT_EQ(Level("Cart"), -1);
    EXPECT_EQ(Level("Nurse"), 0);
    game_->config->GetUpgrades().at("Cart")->SetLevel(0);
    game_->config->GetUpgrades().at("Room05")->SetLevel(0);
    Unload();
    EXPECT_EQ(Stored("Level_01.Cart"), 0);
    EXPECT_EQ(Stored("Common.Nurse"), 1);
    EXPECT_EQ(Stored("Level_01.Room05"), kMissing);
}

// The first pass has no profile manager at all; the second has a manager with no current player.
TEST_F(ConfigProfile, WithoutAPlayerNothingIsReadOrWritten) {
    // No profile manager at all, then one without a current player.
    for (const bool withList : {false, true}) {
        game_->application->profiles = withList ? list_ : nullptr;
        Load();
        // Nurse would start at 0 with a player. -1 shows that no reset ran at all.
        EXPECT_EQ(Level("Nurse"), -1) << withList;  // not even reset
        EXPECT_EQ(game_->config->GetLevelName(), "") << withList;
        game_->config->GetUpgrades().at("Cart")->SetLevel(0);
        // A player chosen later is not written to.
        Ann();
        Unload();
        EXPECT_EQ(Stored("Level_01.Cart"), kMissing) << withList;
        // Deleting Ann leaves the second pass without a current player, as its case requires.
        list_->DeleteCurrentProfile();
    }
}

// The store is built directly and only reads variables, without being loaded through the game.
// Destroying it writes nothing, either under the level's key or under a Level_00 key.
TEST_F(ConfigProfile, AStoreThatWasNeverLoadedSavesNothing) {
    Ann();
    auto store = std::make_shared<TCuravelConfig>();
    store->ReadVariables(game_->screen->GetScene()->GetVariables());
    store->GetUpgrades().at("Cart")->SetLevel(0);
    store.reset();
    EXPECT_EQ(Stored("Level_01.Cart"), kMissing);
    EXPECT_EQ(Stored("Level_00.Cart"), kMissing);
}

}  // namespace
