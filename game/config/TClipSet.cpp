/*
 * Shows or hides a list of named clips in the game screen's scene as an upgrade level is applied
 * or reverted.
 */
#include "game/config/TClipSet.h"

#include "game/config/GameLinks.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

std::shared_ptr<TClipSet> TClipSet::Create(const std::vector<std::string>& names) {
    auto set = std::make_shared<TClipSet>();
    // The new set hands its own weak pointer to SetTarget, so sets should come from Create rather
    // than bare construction.
    set->Assign(set, names);
    return set;
}

void TClipSet::Assign(const std::weak_ptr<TSet>& self, const std::vector<std::string>& names) {
    SetTarget(self);
    mNames = names;
}

void TClipSet::Apply(const std::shared_ptr<IGame>& game) {
    ShowAll(game, true);
}

void TClipSet::Revert(const std::shared_ptr<IGame>& game) {
    ShowAll(game, false);
}

std::shared_ptr<Engine::Clip> TClipSet::FindClip(const std::shared_ptr<IGame>& game,
                                                 const std::string& path) {
    const std::shared_ptr<Engine::Scene> scene = GetGameScene(game);
    if (!scene) return nullptr;
    const std::shared_ptr<Engine::Clip> root = scene->GetRootClip();
    // The scene is looked up on every call, so a screen replaced after Assign is still found.
    return root ? root->FindChild(path) : nullptr;
}

void TClipSet::ShowAll(const std::shared_ptr<IGame>& game, bool visible) const {
    for (const std::string& name : mNames)
        if (const auto clip = FindClip(game, name)) clip->Show(visible);
}
