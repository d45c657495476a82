#pragma once
// What the configuration needs of the running game: the level scene (its
// variables, active group mask and root clip), the level's store, and the
// application's level, stage, modes and profiles. The game interface
// provides all of it through its screen and application; until that
// interface exists, the store and the upgrades reach the game only here.
#include <memory>

namespace Engine {
class Scene;
}
class TConfig;
class TProfileManager;

class TConfigHost {
public:
    virtual ~TConfigHost() = default;

    // The level scene; empty when the screen has gone.
    virtual std::shared_ptr<Engine::Scene> GetScene() = 0;
    // The level's configuration store; may be empty.
    virtual std::shared_ptr<TConfig> GetConfig() = 0;

    virtual bool GetEndlessMode() = 0;
    virtual bool IsExpertMode() = 0;
    virtual int GetCurrentLevel() = 0;
    virtual int GetCurrentStage() = 0;
    // May be empty.
    virtual std::shared_ptr<TProfileManager> GetProfileManager() = 0;
};
