#pragma once
// Where the keyframe appliers find the pivot clip of a timeline's target.
#include <memory>

namespace Engine {

class Clip;

// The clip at the clip's path cut before its last ".", looked up afresh in
// the clip's scene (so the first clip of a duplicated name along the path
// wins), or from the top of the clip's tree when it has no scene; a path
// without "." gives the clip itself. Empty when the lookup finds nothing.
std::shared_ptr<Clip> FindParentClipByPath(const std::shared_ptr<Clip>& clip);

}  // namespace Engine
