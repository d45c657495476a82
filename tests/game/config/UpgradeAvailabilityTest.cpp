// Which upgrades the shops may offer, and the clips that applying a level
// shows, on a level scene read by the scene loader.
#include <gtest/gtest.h>

#include <string>

#include "ConfigTestSupport.h"
#include "game/config/TCuravelConfig.h"
#include "game/config/TUpgradeConfig.h"
#include "scene/Clip.h"

namespace {

class UpgradeAvailability : public ConfigTest::WarningTest {
protected:
    void SetUp() override {
        WarningTest::SetUp();
        game_ = ConfigTest::MakeGame(ConfigTest::LoadFixture("UpgradeScene.xml"));
        game_->config = TCuravelConfig::Create(game_);
    }
    void TearDown() override {
        game_->config.reset();
        WarningTest::TearDown();
    }

    std::shared_ptr<TUpgradeConfig> Upgrade(const std::string& name) const {
        const auto& upgrades = game_->config->GetUpgrades();
        const auto found = upgrades.find(name);
        EXPECT_NE(found, upgrades.end()) << name;
        return found != upgrades.end() ? found->second : nullptr;
    }
    bool Available(const std::string& name) const { return Upgrade(name)->IsAvailable(game_); }
    bool Shown(const std::string& path) const {
        const auto clip = game_->screen->GetScene()->GetRootClip()->FindChild(path);
        EXPECT_TRUE(clip) << path;
        return clip && clip->IsVisible();
    }

    std::shared_ptr<GameTest::FakeCuravel> game_;
};

TEST_F(UpgradeAvailability, ADependencyMustBeAvailableAndBought) {
    EXPECT_TRUE(Available("Base"));
    EXPECT_FALSE(Available("Decor"));  // Base not bought
    Upgrade("Base")->SetLevel(0);
    EXPECT_TRUE(Available("Decor"));
    Upgrade("Base")->SetLevel(-1);
    EXPECT_FALSE(Available("Decor"));
    EXPECT_FALSE(Available("NoDependency"));  // names no upgrade
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(UpgradeAvailability, EveryClipOfEveryLevelMustExist) {
    // The second level's clip exists; the first level's does not.
    EXPECT_FALSE(Available("MissingClip"));
    // ...even when its dependency is bought.
    Upgrade("Base")->SetLevel(0);
    Upgrade("Decor")->mDependency = "Base";
    Upgrade("Decor")->mLevels.push_back(Upgrade("MissingClip")->mLevels.front());
    EXPECT_FALSE(Available("Decor"));
}

TEST_F(UpgradeAvailability, EveryLevelMustShareABitWithTheScenesGroupMask) {
    struct Case {
        uint32_t sceneMask;
        bool available;
    };
    // The levels are meant for the stages {1} and {1, 2}.
    const Case cases[] = {{0x2u, true},  {0x6u, true},    {0x4u, false},
                          {0x1u, false}, {0x400u, false}, {0xFFFFFFFFu, true}};
    for (const Case& c : cases) {
        game_->screen->GetScene()->SetGroupMask(c.sceneMask);
        EXPECT_EQ(Available("StageTwo"), c.available) << std::hex << c.sceneMask;
    }
}

TEST_F(UpgradeAvailability, DependencyCyclesAreUnavailableWithOneWarning) {
    for (const char* name : {"Self", "PairA", "PairB", "TriA", "TriB", "TriC", "AfterCycle"}) {
        console_->lines.clear();
        // Buying everything does not break a cycle.
        for (const auto& upgrade : game_->config->GetUpgrades()) upgrade.second->SetLevel(0);
        EXPECT_FALSE(Available(name)) << name;
        EXPECT_EQ(Warnings(), 1) << name;
        EXPECT_EQ(WarningsAbout("cycle"), 1) << name;
    }
}

TEST_F(UpgradeAvailability, WithoutGameStoreOrSceneNothingIsAvailable) {
    EXPECT_FALSE(Upgrade("Base")->IsAvailable(nullptr));
    const auto store = game_->config;
    game_->config.reset();
    EXPECT_FALSE(store->GetUpgrades().at("Base")->IsAvailable(game_));
    game_->config = store;
    game_->screen->SetScene(nullptr);
    EXPECT_FALSE(Available("Base"));
}

TEST_F(UpgradeAvailability, ApplyShowsOnlyTheClipsOfTheCurrentLevel) {
    const auto decor = Upgrade("Decor");
    struct Case {
        int level;
        bool plant;
        bool lamp;
    };
    // Both levels name the plant: it stays visible at either.
    const Case cases[] = {
        {-1, false, false}, {0, true, false}, {1, true, true}, {0, true, false}, {5, false, false}};
    for (const Case& c : cases) {
        decor->SetLevel(c.level);
        decor->Apply(game_);
        EXPECT_EQ(Shown("Decor.Plant"), c.plant) << c.level;
        EXPECT_EQ(Shown("Decor.Lamp"), c.lamp) << c.level;
    }
    // A stored level out of range applies nothing after hiding everything.
    decor->SetLevel(1);
    decor->Apply(game_);
    decor->mCurrentLevel = 7;
    decor->Apply(game_);
    EXPECT_FALSE(Shown("Decor.Plant"));
    // Without a game nothing changes.
    decor->SetLevel(1);
    decor->Apply(nullptr);
    EXPECT_FALSE(Shown("Decor.Lamp"));
}

TEST_F(UpgradeAvailability, ApplySkipsMissingClips) {
    const auto upgrade = Upgrade("MissingClip");
    upgrade->SetLevel(0);  // names only the missing clip
    upgrade->Apply(game_);
    EXPECT_TRUE(Shown("Decor.Plant"));
    EXPECT_FALSE(Shown("Decor.Lamp"));  // hidden by the revert of level 1
    upgrade->SetLevel(1);
    upgrade->Apply(game_);
    EXPECT_TRUE(Shown("Decor.Lamp"));
}

}  // namespace
