#pragma once
// A game application with no profile list, no menus and no texts, playing
// level 1, stage 1: enough to open a stage's game screen outside a test
// (the level build fuzz target and benchmark). It keeps the running game,
// the cutscene flag and timed commands. Needs no test framework.
#include <memory>
#include <string>

#include "foundation/Strings.h"
#include "game/shell/IGameApplication.h"
#include "scene/TCommandManager.h"

namespace SessionSupport {

class BareApplication : public IGameApplication {
public:
    bool GetEndlessMode() override { return false; }
    int GetCurrentLevel() override { return 1; }
    int GetCurrentStage() override { return 1; }
    bool IsCutsceneShown() override { return cutsceneShown; }
    void SetCutsceneShown(bool shown) override { cutsceneShown = shown; }
    std::shared_ptr<IGame> GetGame() const override { return game.lock(); }
    void SetGame(const std::shared_ptr<IGame>& running) override { game = running; }
    std::shared_ptr<Engine::TCommandManager> GetCommandManager() const override {
        return commands;
    }
    std::shared_ptr<TTrophyManager> GetTrophyManager() override { return nullptr; }
    std::shared_ptr<TProfileManager> GetProfileManager() override { return nullptr; }
    std::wstring GetText(const std::string& id) override { return Engine::WidenString(id); }
    bool TryGetText(const std::string&, std::wstring&) override { return false; }
    bool LoadProperties(const std::string&, bool) override { return false; }
    int GetGameScreenId() override { return 0x10001; }
    void SetGameScreenId(int) override {}
    std::string GetCutsceneFile() override { return std::string(); }
    void OnExitRequested() override {}
    void SetScreenShown(Engine::Widget*, bool) override {}
    Engine::ScreenManager* GetScreenManager() override { return nullptr; }
    std::shared_ptr<TMenuManager> GetMenuManager() override { return nullptr; }
    void PlaySoundNamedSimple(const std::string&) override {}

    bool cutsceneShown = false;
    std::weak_ptr<IGame> game;
    std::shared_ptr<Engine::TCommandManager> commands = std::make_shared<Engine::TCommandManager>();
};

}  // namespace SessionSupport
