#pragma once
// The level scene and the application as the game reaches them: through its
// screen. Each answers empty when the game, its screen or the thing asked
// for has gone.
#include <memory>

class IGame;
class IGameApplication;

namespace Engine {
class Scene;
}

std::shared_ptr<Engine::Scene> GetGameScene(const std::shared_ptr<IGame>& game);
std::shared_ptr<IGameApplication> GetGameApplication(const std::shared_ptr<IGame>& game);
