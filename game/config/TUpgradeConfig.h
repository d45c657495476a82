#pragma once
// A record that can be upgraded: its list of levels, read from
// "GlobalUpgrades" or "Upgrades", and the level the player has bought.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/config/TBaseConfig.h"

class IGame;
class TUpgrade;

class TUpgradeConfig : public TBaseConfig {
public:
    // Reads the levels. A "value" that is no float raises
    // boost::bad_lexical_cast; an entry whose price is no integer is skipped.
    bool Load(const std::shared_ptr<Engine::sVar>& variable) override;

    // Level bookkeeping: an index is valid inside [0, number of levels).
    int ValidateLevel(int index) const;
    int GetLevel() const { return ValidateLevel(mCurrentLevel); }
    // Stores the validated index: an invalid one un-buys every level.
    int SetLevel(int index);
    // Level 0 when the first level's price is negative (owned from the
    // start), else none.
    void ResetLevel();
    int GetNextLevel() const { return ValidateLevel(mCurrentLevel + 1); }
    int GetNextPrice() const;
    int GetCurrentPrice() const;
    std::shared_ptr<TUpgrade> GetNextUpgrade() const;
    std::shared_ptr<TUpgrade> GetCurrentUpgrade() const;

    // Hides the clips of every level, then shows those of the current one.
    void Apply(const std::shared_ptr<IGame>& game);
    // Offered only when the dependency is available and bought, every clip
    // of every level exists, and every level is meant for the current stage.
    // A dependency cycle answers false with one warning.
    bool IsAvailable(const std::shared_ptr<IGame>& game);

    // The stored level, unchecked (a profile may hold any number).
    int mCurrentLevel = -1;
    std::vector<std::shared_ptr<TUpgrade>> mLevels;
    std::shared_ptr<Engine::sVar> mSource;
    std::string mDependency;
    bool mGlobal = false;
    std::string mIcon;
    std::string mTitle;
    std::string mHint;

    // The first value of the current level's value set; false, leaving
    // `value` alone, when there is no current level or it holds no value.
    bool TryFirstValueOfCurrentLevel(float& value) const;

protected:
    // As above, with 1.0 when there is none.
    float FirstValueOfCurrentLevel() const;

private:
    bool IsAvailable(const std::shared_ptr<IGame>& game, std::set<const TUpgradeConfig*>& chain);
    void ReadLevels(const std::string& list);
    void ReadLevel(const std::string& entry);
};
