#pragma once
// One keyframe of a timeline: its frame, its interpolation code and any
// subset of the animated attributes, with the appliers that act on them.
// Built by the loader; the applier list is filled when the timeline is
// added to an animation and nothing changes afterwards.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/Vector2.h"

namespace Engine {

// The appliers in the order they run.
struct EKeyframeApplier {
    enum TYPE : uint8_t {
        Position = 0,
        Rotation = 1,
        Scale = 2,
        ImagePath = 3,
        Opacity = 4,
        Text = 5,
        TextColor = 6,
        Sound = 7,
        Show = 8,
    };
};

// Interpolation codes; any other value is linear.
struct EKeyframeInterpolation {
    enum TYPE : int32_t { Linear = 0, Hold = 1, Smooth = 2 };
};

struct TKeyframeAttributes {
    // Frame number (steps of 1/60 s).
    int32_t mTime = 0;
    int32_t mInterpolation = EKeyframeInterpolation::Linear;
    // Visibility of the pivot clip.
    std::optional<bool> mShow;
    // Scale of the pivot clip.
    std::optional<Vector2> mScale;
    // Where the target's anchor goes in the pivot clip's parent.
    std::optional<Vector2> mPosition;
    // The point, relative to the position, that rotation and scale act about.
    std::optional<Vector2> mPivot;
    // Radians.
    std::optional<float> mRotation;
    // 0..1, the pivot clip's alpha.
    std::optional<float> mOpacity;
    std::optional<std::string> mImagePath;
    // True starts the target's sound, false stops it.
    std::optional<bool> mState;
    std::optional<std::string> mFile;
    std::optional<float> mVolume;
    // A text key or the literal text.
    std::optional<std::string> mText;
    std::optional<Color> mTextColor;
    std::vector<EKeyframeApplier::TYPE> mAppliers;
};

}  // namespace Engine
