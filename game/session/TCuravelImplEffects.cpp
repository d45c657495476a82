// Movable effects: a copy of a library symbol that appears, flies in a
// straight line, hides and goes, all by timed commands.
#include <string>

#include "game/characters/TCustomer.h"
#include "game/characters/TPatience.h"
#include "game/session/TCuravelImpl.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TCommandManager.h"

namespace {

// The step between the phases of an effect.
const float kPhaseStep = 0.2f;
// Subtracted from the y of the sending character's clip in StartMovableEffectToPatience, so that
// kind of effect starts 60 units off the character's own position.
const float kAboveCharacter = 60.0f;

// The copies' numbers, one counter per way of starting an effect, for the
// whole process.
int gEffectsToPoint = 0;
// Each counter is passed by reference to CopyMovableEffect, which post-increments it only when a
// copy was made, so the names run MovableEffect0, MovableEffect1, and so on, separately per
// counter.
int gEffectsToPatience = 0;

// The character must not be null because it is dereferenced here. A character without a clip gives
// (0, 0), so its effect starts at the world origin.
Engine::Vector2 ClipPosition(const std::shared_ptr<TCharacter>& character, float up) {
    const auto clip = character->GetClip();
    if (!clip) return Engine::Vector2(0.0f, 0.0f);
    const Engine::Vector2 at = clip->GetWorldPositionV();
    return Engine::Vector2(at.x, at.y - up);
}

}  // namespace

// Splits the target point into coordinates. The flight still starts at the source character's own
// clip position.
void TCuravelImpl::LaunchMovableEffect(float duration, const std::shared_ptr<TCharacter>& from,
                                       const Engine::Vector2& to, const std::string& effect) {
    StartMovableEffect(duration, from, to.x, to.y, effect);
}

void TCuravelImpl::LaunchMovableEffectOnClip(float duration,
                                             const std::shared_ptr<TCharacter>& from,
                                             const std::shared_ptr<TCharacter>& to,
                                             const std::string& effect) {
    // The cast yields null when `to` is not a TCustomer, and the callee then returns without an
    // effect.
    StartMovableEffectToPatience(duration, from, std::dynamic_pointer_cast<TCustomer>(to), effect);
}

void TCuravelImpl::StartMovableEffect(float duration, const std::shared_ptr<TCharacter>& owner,
                                      float endX, float endY, const std::string& symbol) {
    // The end point is absolute world coordinates. Only the start depends on the owner.
    if (!owner) return;
    const ClipPtr copy = CopyMovableEffect(symbol, gEffectsToPoint);
    if (!copy) return;
    RunMovableEffect(copy, ClipPosition(owner, 0.0f), Engine::Vector2(endX, endY), duration);
}

void TCuravelImpl::StartMovableEffectToPatience(float duration,
                                                const std::shared_ptr<TCharacter>& from,
                                                const std::shared_ptr<TCustomer>& to,
                                                const std::string& symbol) {
    if (!from || !to) return;
    const std::shared_ptr<TPatience> patience = to->GetPatience();
    // The flight ends at the world position of the customer's patience clip, as read now; it does
    // not follow the clip if it moves later.
    const ClipPtr hearts = patience ? patience->GetClip() : nullptr;
    if (!hearts) return;
    const ClipPtr copy = CopyMovableEffect(symbol, gEffectsToPatience);
    if (!copy) return;
    RunMovableEffect(copy, ClipPosition(from, kAboveCharacter), hearts->GetWorldPositionV(),
                     duration);
}

// Finds the library symbol "_library." + symbol and adds a copy of it under the "MovableEffects"
// child of the root. It returns null when the scene, the symbol, the layer or mCommands is
// missing. The mCommands check is here because RunMovableEffect uses it without checking.
TCuravelImpl::ClipPtr TCuravelImpl::CopyMovableEffect(const std::string& symbol, int& counter) {
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const ClipPtr source = scene ? scene->FindClip("_library." + symbol) : nullptr;
    const ClipPtr root = scene ? scene->GetRootClip() : nullptr;
    const ClipPtr layer = root ? root->FindChild("MovableEffects") : nullptr;
    if (!source || !layer || !mCommands) return nullptr;
    const ClipPtr copy = layer->AddChildClip(source);
    // Renamed at once, so the next copy of the symbol is taken too.
    if (copy) copy->SetName("MovableEffect" + std::to_string(counter++));
    return copy;
}

// Queues four commands whose last arguments are 0.2, 0.2, duration + 0.2 and duration + 0.4. For a
// 1-second flight that is show and start moving at 0.2, hide at 1.2, and remove at 1.4. The copy
// is captured by value in every command, so it stays alive until the last one has run.
void TCuravelImpl::RunMovableEffect(const ClipPtr& copy, const Engine::Vector2& start,
                                    const Engine::Vector2& end, float duration) {
    const std::weak_ptr<TCuravelImpl> weak = mSelf;
    mCommands->AddCommand([copy] { copy->Show(true); }, 0.0f, kPhaseStep);
    mCommands->AddCommand(
        [weak, copy, start, end, duration] {
            // The weak pointer makes the move a no-op if the session is gone by the time the
            // command fires.
            if (const auto session = weak.lock())
                session->StartClipMove(copy, start, end, duration);
        },
        0.0f, kPhaseStep);
    mCommands->AddCommand([copy] { copy->Show(false); }, 0.0f, duration + kPhaseStep);
    // The emptied copy goes too: endless play would pile one up per effect.
    mCommands->AddCommand(
        [copy] {
            copy->RemoveAllChildren();
            if (const ClipPtr parent = copy->GetParent()) parent->RemoveChild(copy);
        },
        0.0f, duration + 2.0f * kPhaseStep);
}
