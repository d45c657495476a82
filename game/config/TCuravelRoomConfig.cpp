/*
 * Reads a treatment room: its group mask, clip path, hit size, paired room and pose, then the room
 * record's own fields. The "Type" text becomes an ERoomType by searching a name table whose index
 * is the value.
 */
#include "game/config/TCuravelRoomConfig.h"

#include "game/config/ConfigText.h"
#include "game/shell/ClipHelpers.h"
#include "scene/sVar.h"

namespace {

// "Type" texts by value; an empty text is "Front".
const char* const kRoomTypeNames[] = {
    "Front",
    "FrontLeft",
    "FrontRight",
    "SkewLeft",
    "SkewRight",
    "SkewLeftPairLeft",
    "SkewLeftPairRight",
    "SkewRightPairLeft",
    "SkewRightPairRight",
};

bool RoomTypeFromText(const std::string& text, int& type) {
    if (text.empty()) {
        type = ERoomType::Front;
        return true;
    }
    // The table must follow ERoomType's order, since the matching index becomes the type:
    // "SkewRight" matches at 4, which is ERoomType::SkewRight.
    for (int value = 0; value <= ERoomType::SkewRightPairRight; ++value) {
        if (text == kRoomTypeNames[value]) {
            type = value;
            return true;
        }
    }
    return false;
}

}  // namespace

bool TCuravelRoomConfig::Load(const std::shared_ptr<Engine::sVar>& variable) {
    if (!variable) return false;
    std::string group;
    variable->GetString("Group", group, "");
    ParseBitMask(group, mGroupMask, 0xFFFFFFFFu);
    // The clip is required; GetString answers false when the field is absent.
    if (!variable->GetString("Clip", mClip, "")) return false;
    variable->GetInt("Width", mWidth, 0);
    variable->GetInt("Height", mHeight, 0);
    variable->GetInt("Pair", mPair, -1);
    std::string type;
    variable->GetString("Type", type, "");
    if (!RoomTypeFromText(type, mType)) return false;
    return TRoomConfig::Load(variable);
}
