#include "scene/KeyframeTarget.h"

#include <string>

#include "scene/Clip.h"
#include "scene/DottedPath.h"
#include "scene/Scene.h"

namespace Engine {

namespace {

// The lookup of the path's components, in the scene or, for a clip of no
// scene, from the top of its own tree.
std::shared_ptr<Clip> FindByNames(const Clip& clip, const char* const* names, int32_t count) {
    if (count <= 0) return nullptr;
    if (const std::shared_ptr<Scene> scene = clip.GetScene())
        return scene->FindClipByNames(names, count);
    std::shared_ptr<Clip> top = clip.GetParent();
    if (!top) return nullptr;
    while (std::shared_ptr<Clip> parent = top->GetParent()) top = parent;
    if (top->GetName() != names[0]) return nullptr;
    if (count == 1) return top;
    return top->FindChildByNames(names + 1, count - 1);
}

// The path written out, cut and split again: for names that hold a dot or
// are empty, which change how the path splits.
std::shared_ptr<Clip> FindByPathText(const std::shared_ptr<Clip>& clip) {
    std::string path = clip->GetPath();
    const size_t cut = path.rfind('.');
    if (cut == std::string::npos) return clip;
    path.resize(cut);
    PathComponents components;
    const int32_t count = SplitDottedPath(path, components);
    return FindByNames(*clip, components.data(), count);
}

bool SplitsAsItself(const std::string& name) {
    return !name.empty() && name.find('.') == std::string::npos;
}

}  // namespace

std::shared_ptr<Clip> FindParentClipByPath(const std::shared_ptr<Clip>& clip) {
    if (!clip) return nullptr;
    // The components are the ancestors' names: gathered without writing the
    // path out. Ancestors are owned by their parents and do not change
    // during the lookup.
    if (!SplitsAsItself(clip->GetName())) return FindByPathText(clip);
    const char* reversed[kMaxPathComponents];
    int32_t count = 0;
    for (const Clip* up = clip->GetParent().get(); up != nullptr; up = up->GetParent().get()) {
        if (count == kMaxPathComponents || !SplitsAsItself(up->GetName()))
            return FindByPathText(clip);
        reversed[count++] = up->GetName().c_str();
    }
    if (count == 0) return clip;
    const char* names[kMaxPathComponents];
    for (int32_t i = 0; i < count; ++i) names[i] = reversed[count - 1 - i];
    return FindByNames(*clip, names, count);
}

}  // namespace Engine
