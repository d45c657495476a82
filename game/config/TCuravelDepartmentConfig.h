#pragma once
// A department: the treatment rooms it owns and the points of a combo.
#include <vector>

#include "game/config/TBaseConfig.h"

class TCuravelDepartmentConfig : public TBaseConfig {
public:
    // False without "Rooms", with no token, or with a room number that is
    // no integer.
    bool Load(const std::shared_ptr<Engine::sVar>& variable) override;

    std::vector<int> mRooms;
    int mPoints = 0;
};
