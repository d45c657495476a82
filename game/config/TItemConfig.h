#pragma once
// An item's configuration: only its upgrade levels.
#include "game/config/TUpgradeConfig.h"

class TItemConfig : public TUpgradeConfig {
public:
    bool Load(const std::shared_ptr<Engine::sVar>& variable) override;
};
