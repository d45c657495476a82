/*
 * Forwards requests from a session pointer to its screen, command manager or scene. Each step down
 * the chain is checked, so a missing link drops the request or returns null. Sound and particles
 * go through GameScreen, which yields null for a null owner and for a screen that is not a
 * TGameBase.
 */
#include "game/world/VehicleSteps.h"

#include "game/shell/IGame.h"
#include "game/shell/TGameBase.h"
#include "scene/Scene.h"
#include "scene/TCommandManager.h"

namespace VehicleSteps {

namespace {

std::shared_ptr<TGameBase> GameScreen(const std::shared_ptr<IGame>& owner) {
    return owner ? std::dynamic_pointer_cast<TGameBase>(owner->GetScreen()) : nullptr;
}

}  // namespace

void PlaySound(const std::shared_ptr<IGame>& owner, const std::string& name) {
    if (const auto screen = GameScreen(owner)) screen->PlaySound(name);
}

void FireParticles(const std::shared_ptr<IGame>& owner, const std::string& path) {
    if (const auto screen = GameScreen(owner)) screen->FireSceneParticles(path);
}

void RunLater(const std::shared_ptr<IGame>& owner, std::function<void()> step, float delay) {
    const auto commands = owner ? owner->GetCommandManager() : nullptr;
    // The step is queued with 0 as the second argument and `delay` as the third; without a command
    // manager it is dropped and never runs.
    if (commands) commands->AddCommand(std::move(step), 0.0f, delay);
}

std::shared_ptr<Engine::Clip> FindSceneClip(const std::shared_ptr<IGame>& owner,
                                            const std::string& path) {
    const auto screen = owner ? owner->GetScreen() : nullptr;
    const auto scene = screen ? screen->GetScene() : nullptr;
    // Clip lookup needs only a screen with a scene, not a game screen.
    return scene ? scene->FindClip(path) : nullptr;
}

}  // namespace VehicleSteps
