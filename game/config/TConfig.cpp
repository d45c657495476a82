/*
 * Builds the level's configuration store from scene variables, then carries upgrade levels between
 * it and the player profile. Load walks the scene variables, sorting each "<name>Cfg" variable by
 * prefix into typed maps and the catch-all map. Records with upgrade levels are also filed for
 * saving. FinishLoading then sets each upgrade's level from the current profile, or resets it in
 * endless play. The destructor writes the levels back through the profile manager kept at load
 * time.
 */
#include "game/config/TConfig.h"

#include <exception>

#include "foundation/ConsolePrintf.h"
#include "foundation/Strings.h"
#include "game/config/ConfigText.h"
#include "game/config/GameLinks.h"
#include "game/config/TCharacterConfig.h"
#include "game/config/TCustomerConfig.h"
#include "game/config/TElevatorConfig.h"
#include "game/config/TItemConfig.h"
#include "game/config/TLevelConfig.h"
#include "game/config/TRoomConfig.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TProfile.h"
#include "game/shell/TProfileManager.h"
#include "scene/sVar.h"

namespace {

// A record that raises while it reads itself (a list value that is no
// number) is dropped like one that declines, with one warning.
bool LoadRecord(TBaseConfig& record, const std::string& variableName,
                const std::shared_ptr<Engine::sVar>& variable) {
    try {
        return record.Load(variable);
    } catch (const std::exception& error) {
        Engine::ConsolePrintf(3, "Configuration '%s' dropped: %s\n", variableName.c_str(),
                              error.what());
        return false;
    }
}

// The at most two characters after the prefix, as a whole integer.
bool ReadIndex(const std::string& name, size_t prefixLength, int& index) {
    // "Elevator3" reads "3" and gives 3, and "Elevator12x" reads "12" and gives 12. "ElevatorA" or
    // a bare "Elevator" fails, so the variable is skipped.
    return ConfigText::TryInt(name.substr(prefixLength, 2), index);
}

template <class Map, class Key, class Record>
void File(Map& map, const Key& key, const std::shared_ptr<Record>& record) {
    // emplace leaves an existing entry in place, so a later duplicate name is ignored.
    map.emplace(key, record);  // the first record under a key stays
}

}  // namespace

TConfig::~TConfig() {
    // A store that was never loaded writes nothing back.
    if (!mLoaded) return;
    try {
        SaveUpgradeLevels();
    } catch (const std::exception& error) {
        Engine::ConsolePrintf(3, "Upgrade levels not saved: %s\n", error.what());
    }
}

void TConfig::Load(const std::shared_ptr<TConfig>& self, const std::shared_ptr<IGame>& game) {
    mSelf = self;
    mGame = game;
    if (const std::shared_ptr<Engine::Scene> scene = GetGameScene(game))
        ReadVariables(scene->GetVariables());
    if (const std::shared_ptr<IGameApplication> application = GetGameApplication(game))
        mEndless = application->GetEndlessMode();
    // mLoaded is set even when FinishLoading returns early. The destructor then calls
    // SaveUpgradeLevels, which stops at once when no profile manager was kept.
    mLoaded = true;
    FinishLoading();
}

bool TConfig::IsCustomerName(const std::string&) const {
    return false;
}

std::shared_ptr<TCustomerConfig> TConfig::CreateCustomerConfig(const std::string&) {
    return nullptr;
}

bool TConfig::IsRoomName(const std::string& name) const {
    return ConfigText::StartsWith(name, "Room");
}

std::shared_ptr<TRoomConfig> TConfig::CreateRoomConfig(const std::string& name) {
    return ConfigText::StartsWith(name, "Room") ? std::make_shared<TRoomConfig>() : nullptr;
}

bool TConfig::IsCustomName(const std::string&) const {
    return false;
}

std::shared_ptr<TBaseConfig> TConfig::CreateCustomConfig(const std::string&) {
    return nullptr;
}

template <class T>
void TConfig::FileUpgrade(const std::string& name, const std::shared_ptr<T>& record) {
    // A record without levels is never filed as an upgrade, so its level is neither read from nor
    // written to the profile.
    if (!record->mLevels.empty()) File(mUpgrades, name, std::shared_ptr<TUpgradeConfig>(record));
}

void TConfig::FileRecord(const std::string& name, const std::shared_ptr<TBaseConfig>& record) {
    File(mAll, name, record);
}

void TConfig::ReadVariables(const Engine::Scene::VariableTable& variables) {
    for (const auto& entry : variables) {
        const std::string& variableName = entry.first;
        const std::shared_ptr<Engine::sVar>& variable = entry.second;
        const size_t length = variableName.size();
        // "ItemPillsCfg" passes and gives name "ItemPills"; "Cfg" alone gives an empty name.
        if (length < 3 || variableName.compare(length - 3, 3, "Cfg") != 0) continue;
        std::string name = variableName.substr(0, length - 3);

        // Custom names are checked before the prefixes, so a subclass can claim names starting
        // with "Elevator", "Item" or the others.
        if (IsCustomName(name)) {
            const auto record = CreateCustomConfig(name);
            if (!record || !LoadRecord(*record, variableName, variable)) continue;
            FileRecord(name, record);
            // A custom record is filed as an upgrade whenever it is a TUpgradeConfig, even with no
            // levels, unlike the records below.
            if (auto upgrade = std::dynamic_pointer_cast<TUpgradeConfig>(record))
                File(mUpgrades, name, upgrade);
        } else if (ConfigText::StartsWith(name, "Elevator")) {
            int index = 0;
            if (!ReadIndex(name, 8, index)) continue;
            const auto record = std::make_shared<TElevatorConfig>();
            if (!LoadRecord(*record, variableName, variable)) continue;
            File(mElevators, index, record);
            FileUpgrade(name, record);
            FileRecord(name, record);
        } else if (ConfigText::StartsWith(name, "Character")) {
            // "CharacterNurse" is filed as "Nurse".
            name.erase(0, 9);
            const auto record = std::make_shared<TCharacterConfig>();
            if (!LoadRecord(*record, variableName, variable)) continue;
            File(mCharacters, name, record);
            FileUpgrade(name, record);
            FileRecord(name, record);
        } else if (ConfigText::StartsWith(name, "Item")) {
            name.erase(0, 4);
            const auto record = std::make_shared<TItemConfig>();
            if (!LoadRecord(*record, variableName, variable)) continue;
            File(mItems, name, record);
            FileUpgrade(name, record);
            FileRecord(name, record);
        } else if (ConfigText::StartsWith(name, "Level")) {
            int stage = 0;
            if (!ReadIndex(name, 5, stage)) continue;
            // "Level3" and "Level03" both become "Level_03", the key GetLevelConfig builds from
            // the current stage.
            name = Engine::StringPrintf("Level_%02d", stage);
            const auto record = std::make_shared<TLevelConfig>();
            if (!LoadRecord(*record, variableName, variable)) continue;
            File(mLevels, name, record);
            FileRecord(name, record);
        } else {
            // A name may be both a room and a customer; each is tried.
            if (IsRoomName(name)) {
                const auto record = CreateRoomConfig(name);
                if (record && LoadRecord(*record, variableName, variable)) {
                    File(mRooms, name, record);
                    FileUpgrade(name, record);
                    FileRecord(name, record);
                }
            }
            if (IsCustomerName(name)) {
                const auto record = CreateCustomerConfig(name);
                if (record && LoadRecord(*record, variableName, variable)) {
                    // Customers share the character map; GetCustomerConfig tells them apart with a
                    // cast.
                    File(mCharacters, name, std::shared_ptr<TCharacterConfig>(record));
                    FileUpgrade(name, record);
                    FileRecord(name, record);
                }
            }
        }
    }
}

namespace {

template <class Map>
typename Map::mapped_type Find(const Map& map, const typename Map::key_type& key) {
    const auto found = map.find(key);
    // Empty for a key that is not in the map.
    return found != map.end() ? found->second : nullptr;
}

}  // namespace

std::shared_ptr<TElevatorConfig> TConfig::GetElevatorConfig(int index) const {
    return Find(mElevators, index);
}

std::shared_ptr<TCharacterConfig> TConfig::GetCharacterConfig(const std::string& name) const {
    return Find(mCharacters, name);
}

std::shared_ptr<TCustomerConfig> TConfig::GetCustomerConfig(const std::string& name) const {
    return std::dynamic_pointer_cast<TCustomerConfig>(Find(mCharacters, name));
}

std::shared_ptr<TItemConfig> TConfig::GetItemConfig(const std::string& name) const {
    return Find(mItems, name);
}

std::shared_ptr<TRoomConfig> TConfig::GetRoomConfig(const std::string& name) const {
    return Find(mRooms, name);
}

std::shared_ptr<TBaseConfig> TConfig::GetCustomConfig(const std::string& name) const {
    return Find(mAll, name);
}

std::shared_ptr<TLevelConfig> TConfig::GetLevelConfig() const {
    const std::shared_ptr<IGameApplication> application = GetGameApplication(GetGame());
    if (!application) return nullptr;
    // The lookup is by stage, not by level, unlike mLevelName.
    return Find(mLevels, Engine::StringPrintf("Level_%02d", application->GetCurrentStage()));
}

std::string TConfig::GetProfileKey(const std::string& key, const TUpgradeConfig& upgrade) const {
    // A global upgrade "Nurse" uses "Common.Nurse"; otherwise level 3 uses "Level_03.Nurse".
    return (upgrade.mGlobal ? std::string("Common") : mLevelName) + "." + key;
}

void TConfig::FinishLoading() {
    const std::shared_ptr<IGameApplication> application = GetGameApplication(GetGame());
    if (!application) return;
    const std::shared_ptr<TProfileManager> profiles = application->GetProfileManager();
    const std::shared_ptr<TProfile> profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    // Without a player, levels keep their constructed value and nothing is
    // saved later.
    if (!profile) return;
    // The manager is held weakly, so levels are saved only if it outlives the store.
    mProfileManager = profiles;
    mLevelName = Engine::StringPrintf("Level_%02d", application->GetCurrentLevel());
    if (mEndless) {
        // In endless play every level is reset, and the stored levels are not read.
        for (const auto& upgrade : mUpgrades) upgrade.second->ResetLevel();
        profiles->SaveCurrentProfile();
        return;
    }
    for (const auto& upgrade : mUpgrades) {
        upgrade.second->ResetLevel();
        // Stored unchecked: the level getters validate it when read.
        upgrade.second->mCurrentLevel = profile->GetInt(
            GetProfileKey(upgrade.first, *upgrade.second), upgrade.second->mCurrentLevel);
    }
}

void TConfig::SaveUpgradeLevels() {
    const std::shared_ptr<TProfileManager> profiles = mProfileManager.lock();
    // This is also the path when FinishLoading found no profile, since it kept no manager then.
    if (!profiles) return;
    // Endless play never writes levels back.
    if (mEndless) {
        profiles->SaveCurrentProfile();
        return;
    }
    const std::shared_ptr<TProfile> profile = profiles->GetCurrentProfile();
    if (!profile) return;
    // Every filed upgrade is written, unchanged ones included, before a single profile save.
    for (const auto& upgrade : mUpgrades)
        profile->SetInt(GetProfileKey(upgrade.first, *upgrade.second),
                        upgrade.second->mCurrentLevel);
    profiles->SaveCurrentProfile();
}
