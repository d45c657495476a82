/*
 * Reaches the level scene and the application from a game by way of its current screen.
 */
#include "game/config/GameLinks.h"

#include "game/shell/IGame.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TMenuBase.h"

std::shared_ptr<Engine::Scene> GetGameScene(const std::shared_ptr<IGame>& game) {
    // A game without a screen yields empty for both, even when the application itself still
    // exists.
    const std::shared_ptr<TMenuBase> screen = game ? game->GetScreen() : nullptr;
    return screen ? screen->GetScene() : nullptr;
}

std::shared_ptr<IGameApplication> GetGameApplication(const std::shared_ptr<IGame>& game) {
    const std::shared_ptr<TMenuBase> screen = game ? game->GetScreen() : nullptr;
    return screen ? screen->GetApplication() : nullptr;
}
