#pragma once
// A running game: the level session, or the Clinic screen for its own scene.
// The application keeps a weak pointer to the running one; menus, dialogs,
// objects and characters reach the game's configuration, nurse, tutorial and
// timed commands through it. Objects hold it weakly and lock it for each use.
#include <cstdint>
#include <memory>
#include <string>

class TMenuBase;
class TConfig;
class TPlayerCharacter;
class TTutorial;
class TElevator;
class TRequest;

namespace Engine {
class TCommandManager;
}

class IGame {
public:
    virtual ~IGame() = default;

    // The screen hosting the game; empty when it has gone.
    virtual std::shared_ptr<TMenuBase> GetScreen() = 0;
    virtual std::shared_ptr<TConfig> GetConfig() = 0;
    // The nurse; empty where there is none (the Clinic).
    virtual std::shared_ptr<TPlayerCharacter> GetNurse() = 0;
    // Empty when the screen has no tutorial.
    virtual std::shared_ptr<TTutorial> GetTutorial() = 0;
    virtual std::shared_ptr<Engine::TCommandManager> GetCommandManager() = 0;
    // The elevator of that shaft number; empty out of range.
    virtual std::shared_ptr<TElevator> GetObjectAt(int index) = 0;
    // Files a request under its holder's clip name.
    virtual void StoreObject(const std::string& key, const std::shared_ptr<TRequest>& request) = 0;
    virtual void DiscardObject(const std::shared_ptr<void>& object) = 0;
    virtual void ShowInGameMenu() = 0;
    virtual void Restart() = 0;
    virtual bool CanRestart() { return true; }
    virtual void AddPoints(int32_t points) = 0;
    virtual void AddHearts(int32_t hearts) = 0;
    virtual void OpenShop() = 0;
    virtual void FinishStage() = 0;
};
