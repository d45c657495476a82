#pragma once
// A walking figure's configuration: its speed and upgrade levels.
#include "game/config/TUpgradeConfig.h"

class TCharacterConfig : public TUpgradeConfig {
public:
    bool Load(const std::shared_ptr<Engine::sVar>& variable) override;

    // The first value of the current level's value set; 1.0 without one.
    float GetUpgradeValue() const { return FirstValueOfCurrentLevel(); }
    // Computed on every call, so a bought or reverted level counts at once.
    float GetSpeed() const { return mSpeed * GetUpgradeValue(); }

    float mSpeed = 1.0f;
};
