#pragma once
// The game's store: "SurgeryRoom…" and "Room…" are rooms, "Patient…" kinds
// of patient and "Department…" departments.
#include "game/config/TConfig.h"

class TCuravelConfig : public TConfig {
public:
    // A loaded store for the game's level scene.
    static std::shared_ptr<TCuravelConfig> Create(const std::shared_ptr<IGame>& game);

    bool IsCustomerName(const std::string& name) const override;
    std::shared_ptr<TCustomerConfig> CreateCustomerConfig(const std::string& name) override;
    bool IsRoomName(const std::string& name) const override;
    std::shared_ptr<TRoomConfig> CreateRoomConfig(const std::string& name) override;
    bool IsCustomName(const std::string& name) const override;
    std::shared_ptr<TBaseConfig> CreateCustomConfig(const std::string& name) override;
};
