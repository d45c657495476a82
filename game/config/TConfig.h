#pragma once
// The configuration store of a level: every scene variable whose name ends
// in "Cfg" becomes a typed record, filed by name. Upgrade levels come from
// the current player profile after loading and go back to it when the store
// is destroyed. Six virtual operations let the game decide which names are
// rooms, customers and records of its own. Main thread only.
#include <map>
#include <memory>
#include <string>

#include "scene/Scene.h"

class TBaseConfig;
class TCharacterConfig;
class IGame;
class TCustomerConfig;
class TElevatorConfig;
class TItemConfig;
class TLevelConfig;
class TProfileManager;
class TRoomConfig;
class TUpgradeConfig;

class TConfig {
public:
    template <class T>
    using ConfigMap = std::map<std::string, std::shared_ptr<T>>;

    TConfig() = default;
    TConfig(const TConfig&) = delete;
    TConfig& operator=(const TConfig&) = delete;
    // Writes the upgrade levels back when the store was loaded; never throws.
    virtual ~TConfig();

    // Walks the variables of the game screen's scene, then reads the upgrade
    // levels from the application's current profile. Called once; no
    // exception leaves it.
    virtual void Load(const std::shared_ptr<TConfig>& self, const std::shared_ptr<IGame>& game);

    virtual bool IsCustomerName(const std::string& name) const;
    virtual std::shared_ptr<TCustomerConfig> CreateCustomerConfig(const std::string& name);
    virtual bool IsRoomName(const std::string& name) const;
    virtual std::shared_ptr<TRoomConfig> CreateRoomConfig(const std::string& name);
    virtual bool IsCustomName(const std::string& name) const;
    virtual std::shared_ptr<TBaseConfig> CreateCustomConfig(const std::string& name);

    // Builds and files a record for every variable named "<name>Cfg", in
    // name order. A record that fails to read is dropped; one that raises a
    // conversion error is dropped with a warning naming the variable.
    void ReadVariables(const Engine::Scene::VariableTable& variables);

    std::shared_ptr<IGame> GetGame() const { return mGame.lock(); }
    std::shared_ptr<TElevatorConfig> GetElevatorConfig(int index) const;
    std::shared_ptr<TCharacterConfig> GetCharacterConfig(const std::string& name) const;
    // Empty when the record of that name is no customer.
    std::shared_ptr<TCustomerConfig> GetCustomerConfig(const std::string& name) const;
    std::shared_ptr<TItemConfig> GetItemConfig(const std::string& name) const;
    std::shared_ptr<TRoomConfig> GetRoomConfig(const std::string& name) const;
    // Any record by name; the caller casts it to the class it expects.
    std::shared_ptr<TBaseConfig> GetCustomConfig(const std::string& name) const;
    // The record of the application's current stage, "Level_%02d".
    std::shared_ptr<TLevelConfig> GetLevelConfig() const;

    const std::map<int, std::shared_ptr<TElevatorConfig>>& GetElevatorConfigs() const {
        return mElevators;
    }
    const ConfigMap<TCharacterConfig>& GetCharacterConfigs() const { return mCharacters; }
    const ConfigMap<TItemConfig>& GetItemConfigs() const { return mItems; }
    const ConfigMap<TLevelConfig>& GetLevelConfigs() const { return mLevels; }
    ConfigMap<TUpgradeConfig>& GetUpgrades() { return mUpgrades; }
    const ConfigMap<TUpgradeConfig>& GetUpgrades() const { return mUpgrades; }
    const ConfigMap<TBaseConfig>& GetAllConfigs() const { return mAll; }
    const ConfigMap<TRoomConfig>& GetRoomConfigs() const { return mRooms; }
    bool IsLoaded() const { return mLoaded; }
    bool IsEndless() const { return mEndless; }
    const std::string& GetLevelName() const { return mLevelName; }

    // "Common.<key>" for a global upgrade, else "<level name>.<key>".
    std::string GetProfileKey(const std::string& key, const TUpgradeConfig& upgrade) const;
    void FinishLoading();
    void SaveUpgradeLevels();

private:
    void FileRecord(const std::string& name, const std::shared_ptr<TBaseConfig>& record);
    template <class T>
    void FileUpgrade(const std::string& name, const std::shared_ptr<T>& record);

    std::weak_ptr<TConfig> mSelf;
    std::weak_ptr<IGame> mGame;
    std::weak_ptr<TProfileManager> mProfileManager;
    std::string mLevelName;
    std::map<int, std::shared_ptr<TElevatorConfig>> mElevators;
    ConfigMap<TCharacterConfig> mCharacters;
    ConfigMap<TItemConfig> mItems;
    ConfigMap<TLevelConfig> mLevels;
    ConfigMap<TRoomConfig> mRooms;
    ConfigMap<TUpgradeConfig> mUpgrades;
    ConfigMap<TBaseConfig> mAll;
    bool mEndless = false;
    bool mLoaded = false;
};
