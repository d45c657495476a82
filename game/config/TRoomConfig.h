#pragma once
// A room's configuration: its upgrade levels and the room index taken from
// the digits of its name.
#include "game/config/TUpgradeConfig.h"

class TRoomConfig : public TUpgradeConfig {
public:
    // False for a name that begins with a digit or whose digits do not
    // convert; a name without digits has the index -1.
    bool Load(const std::shared_ptr<Engine::sVar>& variable) override;

    int mRoomIndex = -1;
};
