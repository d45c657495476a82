#pragma once
// A treatment room: where its clip lies, its hit size, its pair, the pose
// of its patient and the stages it is used in.
#include <cstdint>
#include <string>

#include "game/config/TRoomConfig.h"

// The pose in which a patient is shown in the room.
struct ERoomType {
    enum TYPE {
        Front = 0,
        FrontLeft = 1,
        FrontRight = 2,
        SkewLeft = 3,
        SkewRight = 4,
        SkewLeftPairLeft = 5,
        SkewLeftPairRight = 6,
        SkewRightPairLeft = 7,
        SkewRightPairRight = 8,
    };
};

class TCuravelRoomConfig : public TRoomConfig {
public:
    // False without a "Clip" field or with a "Type" outside the table; then
    // the room record's own reading decides.
    bool Load(const std::shared_ptr<Engine::sVar>& variable) override;

    uint32_t mGroupMask = 0xFFFFFFFFu;
    // The room index of the paired room, -1 for none; the session may clear it.
    int mPair = -1;
    int mType = ERoomType::Front;
    std::string mClip;  // below the scene's root clip
    int mWidth = 0;
    int mHeight = 0;
};
