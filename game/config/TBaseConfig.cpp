/*
 * Reads the record name and keeps only what precedes a trailing "Cfg".
 */
#include "game/config/TBaseConfig.h"

#include "scene/sVar.h"

bool TBaseConfig::Load(const std::shared_ptr<Engine::sVar>& variable) {
    mName.clear();
    if (!variable) return false;
    variable->GetString("name", mName, "");
    const size_t cut = mName.rfind("Cfg");
    // "ElevatorCfg" becomes "Elevator". "CfgTable" fails, and mName then keeps the uncut text.
    if (cut == std::string::npos || cut + 3 != mName.size()) return false;
    mName.erase(cut);
    return true;
}
