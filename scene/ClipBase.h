#pragma once
// The step between the transform and the clip in the class chain; it adds
// nothing.
#include "scene/TTransform.h"

namespace Engine {

class ClipBase : public TTransform {};

}  // namespace Engine
