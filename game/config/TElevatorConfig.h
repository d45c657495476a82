#pragma once
// The elevator's configuration: lift and door speeds and upgrade levels.
#include "game/config/TUpgradeConfig.h"

class TElevatorConfig : public TUpgradeConfig {
public:
    bool Load(const std::shared_ptr<Engine::sVar>& variable) override;

    // The first value of the current level's value set; 1.0 without one.
    float GetUpgradeValue() const { return FirstValueOfCurrentLevel(); }
    // Both computed on every call.
    float GetLiftSpeed() const { return mLiftSpeed * GetUpgradeValue(); }
    float GetDoorSpeed() const { return mDoorSpeed * GetUpgradeValue(); }

    float mLiftSpeed = 280.0f;
    float mDoorSpeed = 200.0f;
};
