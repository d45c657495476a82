/*
 * Resolves a dotted path in the scene and returns that clip's content, passing emptiness through
 * at each step.
 */
#include "scene/GetClipContentAt.h"

namespace Engine {

std::shared_ptr<TClipContent> GetClipContentAt(const std::shared_ptr<Scene>& scene,
                                               const std::string& path) {
    if (!scene) return nullptr;
    const std::shared_ptr<Clip> clip = scene->FindClip(path);
    return clip ? clip->GetContent() : nullptr;
}

}  // namespace Engine
