#pragma once
// The common base of the two screens the player plays on: a particle manager
// drawn over the screen and every widget, sounds and particles addressed by
// name, the screen's elapsed time and the name of the level it plays.
// Destroying it saves the current player profile. Main thread only.
#include <memory>
#include <string>

#include "foundation/Vector2.h"
#include "game/shell/TMenuGame.h"

namespace Engine {
class Scene;
}

namespace Particles {
class ParticleManager;
class ParticleSystem;
}  // namespace Particles

class TGameBase : public TMenuGame {
public:
    // The factory of a bare game screen; the file is ignored.
    static std::shared_ptr<TMenuBase> Create(const std::shared_ptr<IGameApplication>& application,
                                             const std::string& screenFile);

    TGameBase();
    // Saves the current profile while the application and its profile
    // manager exist, then releases the particle manager.
    ~TGameBase() override;

    // Elapsed time := 0.
    void Init(const std::weak_ptr<TMenuBase>& self,
              const std::shared_ptr<IGameApplication>& application, const std::string& sceneFile,
              RecreateFunction recreate) override;
    // Creates the particle manager and hands it to the scene, so particle
    // elements of scene files loaded afterwards run in it.
    void Initialise() override;
    void TickTimed(float seconds) override;
    // Queues the overlay pass that draws the particles.
    void Render(Engine::Graphics& g) override;
    void RenderOverlay(Engine::Graphics& g) override;
    // Escape opens the in-game menu when the menu manager allows Escape.
    void OnKeyDown(int key) override;

    virtual void PlaySound(const std::string& name);
    // Fires the system of the particle controller at the dotted path.
    virtual void FireClipParticles(const std::shared_ptr<Engine::Scene>& scene,
                                   const std::string& clipPath);
    virtual void FireSceneParticles(const std::string& clipPath);
    // The system of a particle clip of that path (a copy of it), or a new
    // one of the particle resource of that id, spawned and fired at (x, y).
    virtual void SpawnParticles(const std::shared_ptr<Engine::Scene>& scene,
                                const std::string& name, float x, float y);
    virtual void SpawnParticlesAt(const std::shared_ptr<Engine::Scene>& scene,
                                  const std::string& name, const Engine::Vector2& point);
    virtual void SpawnSceneParticles(const std::string& name, float x, float y);
    virtual void SpawnSceneParticlesAt(const std::string& name, const Engine::Vector2& point);

    const std::string& GetLevelName() const { return mLevelName; }
    void SetLevelName(const std::string& name) { mLevelName = name; }
    float GetElapsedTime() const { return mElapsedTime; }
    // Empty before Initialise.
    const std::shared_ptr<Particles::ParticleManager>& GetParticleManager() const {
        return mParticleManager;
    }

private:
    std::string mLevelName;
    float mElapsedTime = 0.0f;
    std::shared_ptr<Particles::ParticleManager> mParticleManager;
};
