#include "scene/KeyframeTarget.h"

#include <string>

#include "scene/Clip.h"
#include "scene/DottedPath.h"

namespace Engine {

std::shared_ptr<Clip> FindParentClipByPath(const std::shared_ptr<Clip>& clip) {
    if (!clip) return nullptr;
    std::string path = clip->GetPath();
    const size_t cut = path.rfind('.');
    if (cut == std::string::npos) return clip;
    path.resize(cut);

    // The path starts with the name of the tree's top clip.
    std::shared_ptr<Clip> top = clip;
    while (std::shared_ptr<Clip> parent = top->GetParent()) top = parent;
    PathComponents components;
    const int32_t count = SplitDottedPath(path, components);
    if (count <= 0 || top->GetName() != components[0]) return nullptr;
    if (count == 1) return top;
    return top->FindChildByNames(components.data() + 1, count - 1);
}

}  // namespace Engine
