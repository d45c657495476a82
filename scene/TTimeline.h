#pragma once
// A timeline drives the clip named by its Id (the child Id of the animation
// clip's child "PIVOT_" + Id) through its keyframes, which are taken to be
// in ascending order of time.
#include <string>
#include <vector>

#include "scene/TKeyframeAttributes.h"

namespace Engine {

struct TTimeline {
    std::string mId;
    std::vector<TKeyframeAttributes> mKeyframes;
};

}  // namespace Engine
