#pragma once
// Characters for tests: made as a derived class's Create makes them, over
// a clip with "Anim..." children, and counting their animation changes.
#include <memory>
#include <string>
#include <vector>

#include "game/characters/TCharacter.h"
#include "scene/Clip.h"

namespace CharacterTest {

class CountingCharacter : public TCharacter {
public:
    void OnAnimationChanged() override { ++changes; }
    int changes = 0;
};

template <class T = CountingCharacter>
std::shared_ptr<T> Make(const std::shared_ptr<IGame>& owner, const std::shared_ptr<Engine::Clip>& clip,
                        const std::shared_ptr<TCharacterConfig>& config) {
    auto character = std::make_shared<T>();
    if (!character->Setup(character, owner, clip, config)) return nullptr;
    return character;
}

// A clip with one child of each name.
inline std::shared_ptr<Engine::Clip> ClipWith(const std::vector<std::string>& children,
                                              const std::string& name = "Walker") {
    auto clip = Engine::Clip::CreateNamed(name);
    for (const std::string& child : children) clip->AddChild(Engine::Clip::CreateNamed(child));
    return clip;
}

// The names of the visible children, in child order.
inline std::string Shown(const Engine::Clip& clip) {
    std::string shown;
    for (const auto& child : clip.GetChildren())
        if (child->IsVisible()) shown += (shown.empty() ? "" : " ") + child->GetName();
    return shown;
}

}  // namespace CharacterTest
