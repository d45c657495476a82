#pragma once
// The attributes every clip element of a scene file shares, as read from its
// start tag (defaults for absent or empty attributes).
#include <cstdint>
#include <string>

#include "foundation/Vector2.h"

namespace Engine {

struct EScreenAnchor {
    enum TYPE : int32_t { Center = 0, Start = 1, End = 2 };
};

// All platform bits a "platform" attribute can name.
constexpr uint32_t kAllPlatforms = 1083;

struct ClipAttributes {
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mRotation = 0.0f;  // degrees
    float mX = 0.0f;
    float mY = 0.0f;
    bool mFlipV = false;
    bool mFlipH = false;
    bool mDrawCenter = false;
    bool mVisible = true;
    bool mDrawAbsolute = false;
    bool mAbsoluteSize = false;
    int mCenterColor = static_cast<int>(0xff000000u);
    int mColor = static_cast<int>(0xffffffffu);
    uint32_t mGroupMask = 0xFFFFFFFFu;
    uint32_t mPlatformMask = kAllPlatforms;
    EScreenAnchor::TYPE mScreenAlign = EScreenAnchor::Start;   // left
    EScreenAnchor::TYPE mScreenVAlign = EScreenAnchor::Start;  // top
    std::string mId;
    std::string mName;

    // Half or all of the application's screen size for a centre or right
    // (bottom) anchor; 0 for the default one.
    Vector2 GetScreenAlignOffset() const;
};

}  // namespace Engine
