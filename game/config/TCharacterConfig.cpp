/*
 * Loads a character record: the upgrade data first, then its base speed.
 */
#include "game/config/TCharacterConfig.h"

#include "scene/sVar.h"

bool TCharacterConfig::Load(const std::shared_ptr<Engine::sVar>& variable) {
    if (!TUpgradeConfig::Load(variable)) return false;
    // The speed is read only after the upgrade part is accepted; it defaults to 1.0 when absent.
    variable->GetFloat("Speed", mSpeed, 1.0f);
    return true;
}
