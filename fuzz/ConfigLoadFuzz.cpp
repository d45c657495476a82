// Loads the input as a level scene into a game screen's scene, builds the
// game's configuration store from its variables, then asks every upgrade
// whether it is available and applies each of its levels under a few stage masks, and reads every
// record through its getters. Nothing may crash, hang or throw.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzPakInterface.h"
#include "game/config/TCharacterConfig.h"
#include "game/config/TCuravelConfig.h"
#include "game/config/TCustomerConfig.h"
#include "game/config/TElevatorConfig.h"
#include "game/config/TLevelConfig.h"
#include "game/config/TUpgrade.h"
#include "game/config/TUpgradeConfig.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TMenuBase.h"
#include "scene/Scene.h"
#include "tests/game/support/NullGame.h"

namespace {

// Fixed answers for everything else. `stage` and `expert` are fields so that the last loop can
// walk the level getters through each stage.
class FuzzApplication : public IGameApplication {
public:
    bool GetEndlessMode() override { return false; }
    int GetCurrentLevel() override { return 1; }
    int GetCurrentStage() override { return stage; }
    bool IsExpertMode() override { return expert; }
    bool IsCutsceneShown() override { return false; }
    std::shared_ptr<TTrophyManager> GetTrophyManager() override { return nullptr; }
    std::shared_ptr<TProfileManager> GetProfileManager() override { return nullptr; }
    std::wstring GetText(const std::string&) override { return std::wstring(); }
    bool TryGetText(const std::string&, std::wstring&) override { return false; }
    bool LoadProperties(const std::string&, bool) override { return false; }
    int GetGameScreenId() override { return 0; }
    void SetGameScreenId(int) override {}
    std::string GetCutsceneFile() override { return std::string(); }
    void OnExitRequested() override {}
    void SetScreenShown(Engine::Widget*, bool) override {}
    Engine::ScreenManager* GetScreenManager() override { return nullptr; }
    std::shared_ptr<TMenuManager> GetMenuManager() override { return nullptr; }
    void PlaySoundNamedSimple(const std::string&) override {}

    bool expert = false;
    int stage = 1;
};

// The game as the store reaches it: a plain screen holding the level scene.
class FuzzGame : public NullGame {
public:
    // The store built from this game reaches the loaded scene through this screen.
    std::shared_ptr<TMenuBase> GetScreen() override { return screen; }
    std::shared_ptr<TConfig> GetConfig() override { return config; }

    std::shared_ptr<TMenuBase> screen;
    std::shared_ptr<TConfig> config;
};

// Getter results are added into a volatile value so that the calls cannot be dropped as unused.
volatile float gSink = 0.0f;

// Levels run from -1 to the level count, covering one step below and one above the valid range,
// and never past 7. With two levels this gives -1, 0, 1 and 2. A long level list gives -1 to 7.
void ReadUpgrade(const std::shared_ptr<FuzzGame>& game, TUpgradeConfig& upgrade) {
    const int count = static_cast<int>(upgrade.mLevels.size());
    for (int level = -1; level <= count && level < 8; ++level) {
        upgrade.SetLevel(level);
        upgrade.IsAvailable(game);
        upgrade.Apply(game);
        gSink = gSink + static_cast<float>(upgrade.GetNextPrice() + upgrade.GetCurrentPrice());
        upgrade.GetNextUpgrade();
    }
    // The level is written straight into the field, bypassing SetLevel, so that Apply sees a level
    // three past the end.
    upgrade.mCurrentLevel = count + 3;  // a stored level out of range
    upgrade.Apply(game);
    // Called after the out-of-range Apply and before the same upgrade is read again under the next
    // mask.
    upgrade.ResetLevel();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::FuzzPakInterface pak;
    // The pak serves the input as "level.xml" until this function returns.
    pak.AddFile("level.xml", std::string(reinterpret_cast<const char*>(data), size));

    auto application = std::make_shared<FuzzApplication>();
    auto game = std::make_shared<FuzzGame>();
    game->screen = TMenuBase::CreatePlain(application, "");
    const std::shared_ptr<Engine::Scene> scene = game->screen->GetScene();
    // The scene is loaded under group mask 0x2. Later passes change the mask only for the upgrade
    // checks.
    scene->SetGroupMask(0x2u);
    scene->Load("level.xml");
    game->config = TCuravelConfig::Create(game);
    const std::shared_ptr<TConfig> store = game->config;

    // Every upgrade is read under three masks, the last with all bits set.
    for (const uint32_t mask : {0x2u, 0x400u, 0xFFFFFFFFu}) {
        scene->SetGroupMask(mask);
        for (const auto& upgrade : store->GetUpgrades()) ReadUpgrade(game, *upgrade.second);
    }
    // Every record name is asked of every typed getter, so lookups of the wrong kind are exercised
    // as well as the right one.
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
    // Stages 0 to 3, with expert mode on for stages 1 and 3, so each level getter sees both modes.
    for (int stage = 0; stage < 4; ++stage) {
        application->stage = stage;
        application->expert = stage % 2 != 0;
        if (const auto level = store->GetLevelConfig())
            gSink = gSink + level->GetGoalPoints(application) +
                    level->GetExpertPoints(application) + level->GetPatienceModifier(application);
    }
    // The store is released from the game before the locals go out of scope.
    game->config.reset();
    return 0;
}
