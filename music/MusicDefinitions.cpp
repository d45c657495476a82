// Music groups from a definitions scene: under "_root", one clip per group;
// a group clip's children are its tracks and its flags, told by their names.

#include "foundation/NoCaseCompare.h"
#include "foundation/SaturatingCast.h"
#include "music/MusicInterface.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace Engine {

namespace {

// Spellings as the definitions files use them, compared exactly; another
// spelling names a track.
bool IsInOrderFlag(const std::string& name) {
    return name == "InOrder" || name == "inorder" || name == "Inorder";
}

bool IsNoFadeFlag(const std::string& name) {
    return name == "NoFade" || name == "nofade" || name == "Nofade";
}

// A positive position as a play count, truncated; huge ones saturate.
int32_t PlayCount(float position) {
    return SaturatingCast<int32_t>(position);
}

}  // namespace

void MusicInterface::AddGroupTrackFromClip(MusicGroup& group, const Clip& trackClip) {
    const int32_t id = LoadGroupTrack(trackClip.GetName());
    if (id == -1) return;
    MusicGroupEntry entry{id, 1, 1};
    const Vector2 position = trackClip.GetPositionV();
    if (position.x > 0.0f) entry.mMinPlays = PlayCount(position.x);
    if (position.y > 0.0f) entry.mMaxPlays = PlayCount(position.y);
    if (entry.mMinPlays <= 0) entry.mMinPlays = 1;
    if (entry.mMaxPlays < entry.mMinPlays) entry.mMaxPlays = entry.mMinPlays;
    group.mEntries.push_back(entry);
}

void MusicInterface::ParseGroupClip(const Clip& groupClip) {
    MusicGroup group;
    group.mName = groupClip.GetName();
    for (const Clip::ClipPtr& child : groupClip.GetChildren()) {
        if (!child) continue;
        const std::string& name = child->GetName();
        if (IsInOrderFlag(name))
            group.mRandomOrder = false;
        else if (IsNoFadeFlag(name))
            group.mFade = false;
        else if (CompareNoCase(name, "MakePause") == 0)
            group.mPause = true;
        else
            AddGroupTrackFromClip(group, *child);
    }
    mGroups[group.mName] = std::move(group);
}

void MusicInterface::LoadDefinitions(const std::string& path) {
    std::shared_ptr<Scene> scene = Scene::Create();
    if (!scene->Load(path)) return;
    const Clip::ClipPtr root = scene->FindClip("_root");
    if (!root) return;
    // Held: loading a track never touches the scene, but the list is the
    // root's own.
    const Clip::ClipList groups = root->GetChildren();
    for (const Clip::ClipPtr& group : groups)
        if (group) ParseGroupClip(*group);
}

}  // namespace Engine
