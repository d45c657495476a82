/*
 * Maps record names in the game's store to record types by prefix: each Is…Name answers whether a
 * name belongs to a kind, and the matching Create… builds the record for it. Create makes the
 * store and then calls Load with the store's own shared pointer and the game. Names that no branch
 * here takes fall through to the base store's factories.
 */
#include "game/config/TCuravelConfig.h"

#include "game/config/ConfigText.h"
#include "game/config/TCuravelDepartmentConfig.h"
#include "game/config/TCuravelPatientConfig.h"
#include "game/config/TCuravelRoomConfig.h"

using ConfigText::StartsWith;

std::shared_ptr<TCuravelConfig> TCuravelConfig::Create(const std::shared_ptr<IGame>& game) {
    auto store = std::make_shared<TCuravelConfig>();
    store->Load(store, game);
    return store;
}

bool TCuravelConfig::IsCustomerName(const std::string& name) const {
    return StartsWith(name, "Patient");
}

// Every customer name gets a patient record; the name itself is not looked at.
std::shared_ptr<TCustomerConfig> TCuravelConfig::CreateCustomerConfig(const std::string&) {
    return std::make_shared<TCuravelPatientConfig>();
}

bool TCuravelConfig::IsRoomName(const std::string& name) const {
    return StartsWith(name, "SurgeryRoom") || StartsWith(name, "Room");
}

std::shared_ptr<TRoomConfig> TCuravelConfig::CreateRoomConfig(const std::string& name) {
    if (StartsWith(name, "SurgeryRoom")) return std::make_shared<TRoomConfig>();
    if (StartsWith(name, "Room")) return std::make_shared<TCuravelRoomConfig>();
    return TConfig::CreateRoomConfig(name);
}

bool TCuravelConfig::IsCustomName(const std::string& name) const {
    return StartsWith(name, "Department");
}

std::shared_ptr<TBaseConfig> TCuravelConfig::CreateCustomConfig(const std::string& name) {
    if (StartsWith(name, "Department")) return std::make_shared<TCuravelDepartmentConfig>();
    return TConfig::CreateCustomConfig(name);
}
