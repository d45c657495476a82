/*
 * An item record reads nothing beyond its upgrade levels.
 */
#include "game/config/TItemConfig.h"

bool TItemConfig::Load(const std::shared_ptr<Engine::sVar>& variable) {
    return TUpgradeConfig::Load(variable);
}
