/*
 * Reads a department: the base fields, a combo point count defaulting to 0, and a comma-separated
 * "Rooms" list of integer room numbers kept in order in mRooms.
 */
#include "game/config/TCuravelDepartmentConfig.h"

#include <string>

#include "foundation/Strings.h"
#include "game/config/ConfigText.h"
#include "scene/sVar.h"

bool TCuravelDepartmentConfig::Load(const std::shared_ptr<Engine::sVar>& variable) {
    if (!TBaseConfig::Load(variable)) return false;
    variable->GetInt("Points", mPoints, 0);
    std::string text;
    variable->GetString("Rooms", text, "");
    if (text.empty()) return false;
    std::vector<std::string> tokens;
    Engine::SplitString(text, tokens, ",", true);
    if (tokens.empty()) return false;
    mRooms.clear();
    for (const std::string& token : tokens) {
        int room = 0;
        // mRooms is already cleared, so a bad token leaves only the rooms before it: "3,x,5" fails
        // holding {3}.
        if (!ConfigText::TryInt(token, room)) return false;
        mRooms.push_back(room);
    }
    return true;
}
