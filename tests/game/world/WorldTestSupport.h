#pragma once
// A level as the world objects and characters see it: a game screen that
// holds the level scene and records sounds and particle bursts, a game with the level's configuration store, its
// command manager and its elevators, and the console lines.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/config/ConfigTestSupport.h"
#include "game/config/TConfig.h"
#include "game/shell/IGame.h"
#include "game/support/FixtureScenes.h"
#include "game/shell/TGameBase.h"
#include "game/world/TElevator.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TCommandManager.h"

namespace WorldTest {

// A game screen over a given scene that records its sounds and bursts.
class SceneScreen : public TGameBase {
public:
    std::shared_ptr<Engine::Scene> GetScene() const override { return scene; }
    void PlaySound(const std::string& name) override { sounds.push_back(name); }
    void FireSceneParticles(const std::string& path) override { particles.push_back(path); }

    std::shared_ptr<Engine::Scene> scene;
    std::vector<std::string> sounds;
    std::vector<std::string> particles;
};

class FakeGame : public IGame {
public:
    std::shared_ptr<TMenuBase> GetScreen() override { return screen; }
    std::shared_ptr<TConfig> GetConfig() override { return config; }
    std::shared_ptr<TPlayerCharacter> GetNurse() override { return nullptr; }
    std::shared_ptr<TTutorial> GetTutorial() override { return nullptr; }
    std::shared_ptr<Engine::TCommandManager> GetCommandManager() override { return commands; }
    std::shared_ptr<TElevator> GetObjectAt(int index) override {
        const auto found = elevators.find(index);
        return found == elevators.end() ? nullptr : found->second;
    }
    void StoreObject(const std::string&, const std::shared_ptr<TRequest>&) override {}
    void DiscardObject(const std::shared_ptr<void>&) override {}
    void ShowInGameMenu() override {}
    void Restart() override {}
    void AddPoints(int32_t) override {}
    void AddHearts(int32_t) override {}
    void OpenShop() override {}
    void FinishStage() override {}

    std::shared_ptr<SceneScreen> screen = std::make_shared<SceneScreen>();
    std::shared_ptr<TConfig> config = std::make_shared<TConfig>();
    std::shared_ptr<Engine::TCommandManager> commands = std::make_shared<Engine::TCommandManager>();
    std::map<int, std::shared_ptr<TElevator>> elevators;
};

using GameTest::LoadFixtureScene;

// The game over a scene: its variables make the configuration store, and
// every "ElevatorShaft" symbol an elevator under its number.
inline std::shared_ptr<FakeGame> MakeGame(const std::shared_ptr<Engine::Scene>& scene) {
    auto game = std::make_shared<FakeGame>();
    game->screen->scene = scene;
    game->config->ReadVariables(scene->GetVariables());
    for (const auto& symbol : scene->GetVariables()) {
        if (symbol.first.compare(0, 13, "ElevatorShaft") != 0) continue;
        auto elevator = TElevator::Create(symbol.first, game);
        game->elevators[elevator->GetNumber()] = elevator;
    }
    return game;
}

// Console lines while it lives.
class ConsoleScope {
public:
    ConsoleScope() : capture(ConfigTest::ConsoleCapture::Install()) {}
    ~ConsoleScope() { capture->Uninstall(); }
    int Warnings() const {
        int count = 0;
        for (const auto& line : capture->lines) count += line.first == 3;
        return count;
    }
    std::shared_ptr<ConfigTest::ConsoleCapture> capture;
};

}  // namespace WorldTest
