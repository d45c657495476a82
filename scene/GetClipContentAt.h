#pragma once
// The content of the clip at a dotted scene path.
#include <memory>
#include <string>

#include "scene/Clip.h"
#include "scene/Scene.h"

namespace Engine {

// Empty when there is no scene, no clip at the path or no content.
std::shared_ptr<TClipContent> GetClipContentAt(const std::shared_ptr<Scene>& scene,
                                               const std::string& path);

// The content as T (a run-time type test); empty when it is of another class.
template <class T>
std::shared_ptr<T> GetClipContentAtAs(const std::shared_ptr<Scene>& scene,
                                      const std::string& path) {
    return std::dynamic_pointer_cast<T>(GetClipContentAt(scene, path));
}

}  // namespace Engine
