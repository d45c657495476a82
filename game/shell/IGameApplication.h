#pragma once
// What the game shell's profiles, profile list, trophies, content lookups
// and screens need of the game application. The application implements it;
// its text and sound operations are the application base's own.
#include <memory>
#include <string>

#include "game/shell/TGameProfile.h"
#include "game/shell/TProfileManager.h"

namespace Engine {
class ScreenManager;
class TCommandManager;
class Widget;
}  // namespace Engine

class IGame;
class TMenuManager;
class TProfileManager;
class TTrophyManager;

class IGameApplication {
public:
    virtual ~IGameApplication() = default;

    // Endless play keeps its own points and hearts.
    virtual bool GetEndlessMode() = 0;
    virtual int GetCurrentLevel() = 0;
    virtual int GetCurrentStage() = 0;
    // The current profile's expert-mode setting; false without a player.
    virtual bool IsExpertMode() {
        const std::shared_ptr<TProfileManager> profiles = GetProfileManager();
        const auto profile = std::dynamic_pointer_cast<TGameProfile>(
            profiles ? profiles->GetCurrentProfile() : nullptr);
        return profile && profile->GetExpertMode();
    }
    // The current stage's cutscene has been played.
    virtual bool IsCutsceneShown() = 0;
    virtual void SetCutsceneShown(bool /*shown*/) {}
    // The running game (the level session or the Clinic), held weakly;
    // empty when none runs.
    virtual std::shared_ptr<IGame> GetGame() const { return nullptr; }
    virtual void SetGame(const std::shared_ptr<IGame>& /*game*/) {}
    // The application's timed commands, run once per frame; empty where the
    // application has none.
    virtual std::shared_ptr<Engine::TCommandManager> GetCommandManager() const { return nullptr; }
    // Either may be empty.
    virtual std::shared_ptr<TTrophyManager> GetTrophyManager() = 0;
    virtual std::shared_ptr<TProfileManager> GetProfileManager() = 0;

    // The text of the id; the id itself when the table lacks it.
    virtual std::wstring GetText(const std::string& id) = 0;
    // False when the table lacks the id.
    virtual bool TryGetText(const std::string& id, std::wstring& text) = 0;
    // Reads a properties file into the text table.
    virtual bool LoadProperties(const std::string& fileName, bool reportErrors) = 0;

    // The main menu started a game that still runs.
    virtual bool GetGameStarted() const { return false; }
    // Where the stage continuation moves the player on.
    virtual void SetGameStarted(bool /*started*/) {}
    virtual void SetCurrentLevel(int /*level*/) {}
    virtual void SetCurrentStage(int /*stage*/) {}
    // The current stage's post-stage cutscene file; empty when none.
    virtual std::string GetPostCutsceneFile() { return std::string(); }
    // The game screen that "ID_NEXT" stands for.
    virtual int GetGameScreenId() = 0;
    virtual void SetGameScreenId(int id) = 0;
    // The current stage's pre-stage cutscene file; empty when none.
    virtual std::string GetCutsceneFile() = 0;
    // The exit request of "ID_CLOSE".
    virtual void OnExitRequested() = 0;
    // Shows or hides the screen when the framework's stack still holds it.
    virtual void SetScreenShown(Engine::Widget* screen, bool shown) = 0;
    // The framework's screen stack (the application base itself).
    virtual Engine::ScreenManager* GetScreenManager() = 0;
    // Empty before start and after stop.
    virtual std::shared_ptr<TMenuManager> GetMenuManager() = 0;
    // Finds the sound resource by name and plays it once.
    virtual void PlaySoundNamedSimple(const std::string& name) = 0;
};
