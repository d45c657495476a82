#pragma once
// A level session reduced to what the world objects and characters call: a
// game screen over a given scene (without an application it plays no
// sound), the configuration store, the command manager and the elevators
// by number. Shared by the world tests, the level objects fuzz target and
// the crowd benchmark; it needs no test framework.
#include <map>
#include <memory>
#include <string>

#include "game/config/TConfig.h"
#include "game/shell/TGameBase.h"
#include "game/world/TElevator.h"
#include "scene/Scene.h"
#include "scene/TCommandManager.h"
#include "tests/game/support/NullGame.h"

namespace WorldTest {

class SceneScreen : public TGameBase {
public:
    std::shared_ptr<Engine::Scene> GetScene() const override { return scene; }
    std::shared_ptr<Engine::Scene> scene;
};

class FakeGame : public NullGame {
public:
    std::shared_ptr<TMenuBase> GetScreen() override { return screen; }
    std::shared_ptr<TConfig> GetConfig() override { return config; }
    std::shared_ptr<Engine::TCommandManager> GetCommandManager() override { return commands; }
    std::shared_ptr<TElevator> GetObjectAt(int index) override {
        const auto found = elevators.find(index);
        return found == elevators.end() ? nullptr : found->second;
    }

    std::shared_ptr<SceneScreen> screen = std::make_shared<SceneScreen>();
    std::shared_ptr<TConfig> config = std::make_shared<TConfig>();
    std::shared_ptr<Engine::TCommandManager> commands = std::make_shared<Engine::TCommandManager>();
    std::map<int, std::shared_ptr<TElevator>> elevators;
};

// The game over a scene: its variables make the configuration store, and
// every "ElevatorShaft" symbol an elevator under its number (the first of a
// number wins).
inline std::shared_ptr<FakeGame> MakeGame(const std::shared_ptr<Engine::Scene>& scene) {
    auto game = std::make_shared<FakeGame>();
    game->screen->scene = scene;
    game->config->ReadVariables(scene->GetVariables());
    for (const auto& symbol : scene->GetVariables()) {
        if (symbol.first.compare(0, 13, "ElevatorShaft") != 0) continue;
        auto elevator = TElevator::Create(symbol.first, game);
        game->elevators.emplace(elevator->GetNumber(), elevator);
    }
    return game;
}

}  // namespace WorldTest
