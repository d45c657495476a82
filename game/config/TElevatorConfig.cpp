/*
 * Reads base lift and door speeds after the upgrade levels; a level value of 1.5 turns a lift
 * speed of 280 into 420.
 */
#include "game/config/TElevatorConfig.h"

#include "scene/sVar.h"

bool TElevatorConfig::Load(const std::shared_ptr<Engine::sVar>& variable) {
    if (!TUpgradeConfig::Load(variable)) return false;
    variable->GetFloat("LiftSpeed", mLiftSpeed, 280.0f);
    variable->GetFloat("DoorSpeed", mDoorSpeed, 200.0f);
    return true;
}
