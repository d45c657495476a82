// The store's walk over a level scene's variables: which names become which
// records, under which keys and in which maps; and records that raise while
// they read themselves.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "game/config/TCharacterConfig.h"
#include "game/config/TCuravelConfig.h"
#include "game/config/TCuravelDepartmentConfig.h"
#include "game/config/TCuravelPatientConfig.h"
#include "game/config/TCuravelRoomConfig.h"
#include "game/config/TElevatorConfig.h"
#include "game/config/TItemConfig.h"
#include "game/config/TLevelConfig.h"

namespace {

// Keys are collected in the map's own iteration order, and the expected lists are written sorted
// to match.
template <class Map>
std::vector<typename Map::key_type> Keys(const Map& map) {
    std::vector<typename Map::key_type> keys;
    for (const auto& entry : map) keys.push_back(entry.first);
    return keys;
}

// Every test runs with the debug console captured, so warnings can be counted.
class ConfigStore : public ConfigTest::WarningTest {
protected:
    // With game set, the store is built through TCuravelConfig::Create. Otherwise a base TConfig
    // is built and loaded with its own pointer and the game, so the two walks can be compared.
    // Either way the store is installed as the game's config.
    std::shared_ptr<TConfig> Load(const std::string& fixture, bool game = true) {
        game_ = ConfigTest::MakeGame(ConfigTest::LoadFixture(fixture));
        std::shared_ptr<TConfig> store;
        if (game) {
            store = TCuravelConfig::Create(game_);
        } else {
            store = std::make_shared<TConfig>();
            store->Load(store, game_);
        }
        game_->config = store;
        return store;
    }

    std::shared_ptr<GameTest::FakeCuravel> game_;
};

// The "Cfg" suffix is stripped for the keys. Levels are keyed "Level_" plus the stage as two
// digits. Elevators are keyed by number in their own map but by name in the map of all records.
TEST_F(ConfigStore, EveryRecordIsFiledUnderItsKeyInItsMaps) {
    const auto store = Load("ConfigStore.xml");
    EXPECT_TRUE(store->IsLoaded());

    using Names = std::vector<std::string>;
    // Level1Cfg, LevelXCfg, LevelCfg, ElevatorCfg, "Cfg", the plain
    // ItemPlainCfg and "Speed" are not here.
    EXPECT_EQ(Keys(store->GetAllConfigs()),
              (Names{"Cart", "DepartmentXray", "Elevator1", "Elevator2", "Level_01", "Level_03",
                     "Level_12", "Nurse", "PatientKid", "PatientOldMan", "Posters", "Room05",
                     "SurgeryRoom"}));
    EXPECT_EQ(Keys(store->GetElevatorConfigs()), (std::vector<int>{1, 2}));
    EXPECT_EQ(Keys(store->GetCharacterConfigs()), (Names{"Nurse", "PatientKid", "PatientOldMan"}));
    EXPECT_EQ(Keys(store->GetItemConfigs()), (Names{"Cart", "Posters"}));
    EXPECT_EQ(Keys(store->GetLevelConfigs()), (Names{"Level_01", "Level_03", "Level_12"}));
    EXPECT_EQ(Keys(store->GetRoomConfigs()), (Names{"Room05", "SurgeryRoom"}));
    // Only records with levels; never a level or a department.
    EXPECT_EQ(Keys(store->GetUpgrades()),
              (Names{"Cart", "Elevator1", "Nurse", "Room05", "SurgeryRoom"}));

    // One object whatever the map.
    EXPECT_EQ(store->GetItemConfig("Cart"), store->GetCustomConfig("Cart"));
    // The same object is returned whichever map or getter is used.
    EXPECT_EQ(store->GetItemConfig("Cart"), store->GetUpgrades().at("Cart"));
    EXPECT_EQ(store->GetElevatorConfig(1), store->GetCustomConfig("Elevator1"));
    // The lower variable name wins: Level01Cfg over Level1Cfg.
    EXPECT_FLOAT_EQ(store->GetLevelConfigs().at("Level_01")->mTime, 120.0f);
    EXPECT_EQ(store->GetLevelConfigs().at("Level_01")->GetName(), "Level01");
    // Level123Cfg is stage 12.
    EXPECT_FLOAT_EQ(store->GetLevelConfigs().at("Level_12")->mTime, 12.0f);
}

// The game store makes a TCuravelRoomConfig for Room names. SurgeryRoom is filed as a room of
// another class. Departments and patients get the game's own record classes.
TEST_F(ConfigStore, TheGameDecidesTheClassOfRoomsCustomersAndDepartments) {
    const auto store = Load("ConfigStore.xml");
    EXPECT_TRUE(std::dynamic_pointer_cast<TCuravelRoomConfig>(store->GetRoomConfig("Room05")));
    const auto surgery = store->GetRoomConfig("SurgeryRoom");
    ASSERT_TRUE(surgery);
    EXPECT_FALSE(std::dynamic_pointer_cast<TCuravelRoomConfig>(surgery));
    EXPECT_TRUE(std::dynamic_pointer_cast<TCuravelDepartmentConfig>(
        store->GetCustomConfig("DepartmentXray")));
    EXPECT_TRUE(std::dynamic_pointer_cast<TCuravelPatientConfig>(
        store->GetCustomerConfig("PatientOldMan")));
    // A character is no customer.
    EXPECT_TRUE(store->GetCharacterConfig("Nurse"));
    EXPECT_FALSE(store->GetCustomerConfig("Nurse"));
    EXPECT_TRUE(store->GetUpgrades().at("Nurse")->mGlobal);

    // The base store knows "Room" names only, as plain rooms.
    const auto base = Load("ConfigStore.xml", false);
    using Names = std::vector<std::string>;
    EXPECT_EQ(Keys(base->GetRoomConfigs()), (Names{"Room05"}));
    EXPECT_FALSE(std::dynamic_pointer_cast<TCuravelRoomConfig>(base->GetRoomConfig("Room05")));
    EXPECT_FALSE(base->GetCustomConfig("DepartmentXray"));
    EXPECT_FALSE(base->GetCustomConfig("PatientKid"));
    EXPECT_FALSE(base->GetCustomConfig("SurgeryRoom"));
    EXPECT_TRUE(base->GetCustomConfig("Nurse"));
}

// Each getter returns an empty pointer for an absent name or number rather than throwing.
// ItemPlainCfg is absent because it is a plain variable with no fields.
TEST_F(ConfigStore, GettersOfMissingNamesAreEmpty) {
    const auto store = Load("ConfigStore.xml");
    EXPECT_FALSE(store->GetElevatorConfig(0));
    EXPECT_FALSE(store->GetElevatorConfig(3));
    EXPECT_FALSE(store->GetCharacterConfig("Paramedic"));
    EXPECT_FALSE(store->GetCustomerConfig("PatientNobody"));
    EXPECT_FALSE(store->GetItemConfig("Plain"));
    EXPECT_FALSE(store->GetRoomConfig("Room06"));
    EXPECT_FALSE(store->GetCustomConfig("LevelX"));
    EXPECT_FALSE(store->GetCustomConfig(""));
}

// The level record follows the application's stage and ignores its level number. Stages without a
// record, here 2 and 0, give none, and stage 12 finds Level123.
TEST_F(ConfigStore, TheLevelRecordIsTheCurrentStages) {
    const auto store = Load("ConfigStore.xml");
    struct Case {
        int stage;
        const char* name;  // null: none
    };
    for (const Case& c : {Case{1, "Level01"}, Case{3, "Level03"}, Case{12, "Level123"},
                          Case{2, nullptr}, Case{0, nullptr}}) {
        game_->application->stage = c.stage;
        game_->application->level = 7;  // never asked here
        const auto level = store->GetLevelConfig();
        if (!c.name) {
            EXPECT_FALSE(level) << c.stage;
            continue;
        }
        ASSERT_TRUE(level) << c.stage;
        EXPECT_EQ(level->GetName(), c.name);
    }
    // Once the game has gone, no stage is current.
    const auto keep = store;
    game_.reset();
    EXPECT_FALSE(keep->GetLevelConfig());
}

// An empty scene, a missing scene, a missing screen and a null game each leave a loaded store with
// empty maps.
TEST_F(ConfigStore, AStoreWithoutConfigurationsIsEmptyAndLoaded) {
    game_ = ConfigTest::MakeGame(Engine::Scene::Create());
    const auto store = TCuravelConfig::Create(game_);
    EXPECT_TRUE(store->IsLoaded());
    EXPECT_TRUE(store->GetAllConfigs().empty());
    EXPECT_FALSE(store->GetLevelConfig());
    EXPECT_FALSE(store->GetCharacterConfig("Nurse"));

    // Without a scene, a screen or a game, nothing is read either.
    game_->screen->SetScene(nullptr);
    EXPECT_TRUE(TCuravelConfig::Create(game_)->GetAllConfigs().empty());
    game_->screen.reset();
    EXPECT_TRUE(TCuravelConfig::Create(game_)->GetAllConfigs().empty());
    const auto orphan = TCuravelConfig::Create(nullptr);
    EXPECT_TRUE(orphan->IsLoaded());
    EXPECT_FALSE(orphan->GetGame());
}

// Each record whose reading throws is left out of every map, Elevator1 included. Each one produces
// exactly one warning that quotes its variable name, while the good records are kept.
TEST_F(ConfigStore, RecordsThatRaiseAreDroppedWithOneWarningNamingTheVariable) {
    const auto store = Load("BadConversions.xml");
    using Names = std::vector<std::string>;
    EXPECT_EQ(Keys(store->GetAllConfigs()), (Names{"Good", "Level_01", "PatientOldMan"}));
    EXPECT_FALSE(store->GetElevatorConfig(1));
    EXPECT_EQ(Warnings(), 3);
    EXPECT_EQ(WarningsAbout("'ItemLampCfg'"), 1);
    EXPECT_EQ(WarningsAbout("'Elevator1Cfg'"), 1);
    EXPECT_EQ(WarningsAbout("'PatientKidCfg'"), 1);
}

}  // namespace
