#pragma once
// The game application a test plays: level, stage, endless and expert flags,
// the profile list, the running game and the application's timed commands
// are plain fields the test sets and reads.
#include <memory>

#include "game/shell/ShellTestSupport.h"
#include "scene/TCommandManager.h"

namespace GameTest {

class TestApplication : public ShellTest::FakeGameApplication {
public:
    bool IsExpertMode() override { return expert; }
    void SetCutsceneShown(bool shown) override { cutsceneShown = shown; }
    std::shared_ptr<IGame> GetGame() const override { return game.lock(); }
    void SetGame(const std::shared_ptr<IGame>& running) override { game = running; }
    std::shared_ptr<Engine::TCommandManager> GetCommandManager() const override {
        return commands;
    }

    bool expert = false;
    std::weak_ptr<IGame> game;
    std::shared_ptr<Engine::TCommandManager> commands = std::make_shared<Engine::TCommandManager>();
};

}  // namespace GameTest
