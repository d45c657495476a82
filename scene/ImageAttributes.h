#pragma once
// The attributes of the content elements of a scene file ("Image",
// "ImageEx", "text", "FilledRect", "Frame", "particle"), as read from their
// start tags; absent or empty attributes keep the defaults.
#include <cstdint>
#include <string>

#include "foundation/Vector2.h"
#include "scene/ClipAttributes.h"

namespace Engine {

struct ImageAttributes : ClipAttributes {
    int32_t mAlign = 0;   // "align": 1 "left", 2 "right", 0 centred
    int32_t mVAlign = 0;  // "valign": 1 "top", 2 "bottom", 0 centred
    bool mCell = false;   // read, used by no element
    bool mRow = false;
    bool mColorGiven = false;  // "color" present and converted; else the colour is white
    bool mReversed = false;
    bool mPaused = false;
    bool mFiltering = true;
    bool mUseAlpha = true;
    std::string mPath;  // image id, or particle resource id
    int mStartCell = 0;
    float mUPan = 0.0f;
    float mVPan = 0.0f;
    bool mAdditive = false;
    float mWidth = 0.0f;  // text box
    float mHeight = 0.0f;

    // Half a cell (scaled) towards the aligned edge: an image is drawn
    // centred on its clip's origin, so "left" puts its left edge there.
    Vector2 GetCellAlignOffset(float cellWidth, float cellHeight) const;
    // The same for a box of the element's own width and height.
    Vector2 GetBoxAlignOffset() const;
};

// "width" and "height" default to 1.
struct RectAttributes : ImageAttributes {};

struct FrameAttributes : RectAttributes {
    std::string mBorderImage;  // "borderIm"
    std::string mCornerImage;  // "cornerIm"
};

struct TextAttributes : ImageAttributes {
    std::string mText;                   // "sText"
    std::string mFont = "FONT_DEFAULT";  // "sFont"
    int mWordWrap = 0;                   // "WordWrap"
};

struct ParticleAttributes : ImageAttributes {
    bool mInfinite = false;      // "bInfinite"
    bool mMoveParticles = true;  // "bMoveParticles"
    bool mOptional = false;      // "optional"
    float mDelay = 0.0f;         // "delay", seconds
};

}  // namespace Engine
