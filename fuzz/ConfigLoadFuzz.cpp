// Loads the input as a level scene, builds the game's configuration store
// from its variables, then asks every upgrade whether it is available and
// applies each of its levels under a few stage masks, and reads every record
// through its getters. Nothing may crash, hang or throw.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzPakInterface.h"
#include "game/config/TCharacterConfig.h"
#include "game/config/TConfigHost.h"
#include "game/config/TCuravelConfig.h"
#include "game/config/TCustomerConfig.h"
#include "game/config/TElevatorConfig.h"
#include "game/config/TLevelConfig.h"
#include "game/config/TUpgrade.h"
#include "game/config/TUpgradeConfig.h"
#include "scene/Scene.h"

namespace {

class FuzzHost : public TConfigHost {
public:
    std::shared_ptr<Engine::Scene> GetScene() override { return scene; }
    std::shared_ptr<TConfig> GetConfig() override { return config; }
    bool GetEndlessMode() override { return false; }
    bool IsExpertMode() override { return expert; }
    int GetCurrentLevel() override { return 1; }
    int GetCurrentStage() override { return stage; }
    std::shared_ptr<TProfileManager> GetProfileManager() override { return nullptr; }

    std::shared_ptr<Engine::Scene> scene;
    std::shared_ptr<TConfig> config;
    bool expert = false;
    int stage = 1;
};

volatile float gSink = 0.0f;

void ReadUpgrade(const std::shared_ptr<FuzzHost>& host, TUpgradeConfig& upgrade) {
    const int count = static_cast<int>(upgrade.mLevels.size());
    for (int level = -1; level <= count && level < 8; ++level) {
        upgrade.SetLevel(level);
        upgrade.IsAvailable(host);
        upgrade.Apply(host);
        gSink = gSink + static_cast<float>(upgrade.GetNextPrice() + upgrade.GetCurrentPrice());
        upgrade.GetNextUpgrade();
    }
    upgrade.mCurrentLevel = count + 3;  // a stored level out of range
    upgrade.Apply(host);
    upgrade.ResetLevel();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::FuzzPakInterface pak;
    pak.AddFile("level.xml", std::string(reinterpret_cast<const char*>(data), size));

    auto host = std::make_shared<FuzzHost>();
    host->scene = Engine::Scene::Create();
    host->scene->SetGroupMask(0x2u);
    host->scene->Load("level.xml");
    host->config = TCuravelConfig::Create(host);
    const std::shared_ptr<TConfig> store = host->config;

    for (const uint32_t mask : {0x2u, 0x400u, 0xFFFFFFFFu}) {
        host->scene->SetGroupMask(mask);
        for (const auto& upgrade : store->GetUpgrades()) ReadUpgrade(host, *upgrade.second);
    }
    for (const auto& entry : store->GetAllConfigs()) {
        const std::string& name = entry.first;
        store->GetCustomConfig(name);
        store->GetItemConfig(name);
        store->GetRoomConfig(name);
        if (const auto character = store->GetCharacterConfig(name))
            gSink = gSink + character->GetSpeed();
        if (const auto customer = store->GetCustomerConfig(name))
            gSink = gSink + static_cast<float>(customer->mRequests.size());
    }
    for (const auto& elevator : store->GetElevatorConfigs()) {
        store->GetElevatorConfig(elevator.first);
        gSink = gSink + elevator.second->GetLiftSpeed() + elevator.second->GetDoorSpeed();
    }
    for (int stage = 0; stage < 4; ++stage) {
        host->stage = stage;
        host->expert = stage % 2 != 0;
        if (const auto level = store->GetLevelConfig())
            gSink = gSink + level->GetGoalPoints(host) + level->GetExpertPoints(host) +
                    level->GetPatienceModifier(host);
    }
    host->config.reset();
    return 0;
}
