#pragma once
// The content of the clip at a dotted scene path, as the content class the
// caller expects.
#include <memory>
#include <string>

#include "scene/GetClipContentAt.h"

namespace Engine {

// Empty when there is no such clip, no content or a content of another class.
template <class T>
std::shared_ptr<T> GetNamedClipContent(const std::shared_ptr<Scene>& scene,
                                       const std::string& path) {
    return GetClipContentAtAs<T>(scene, path);
}

}  // namespace Engine
