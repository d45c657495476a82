#pragma once
// The short-lived particle effects of one screen: each is fired at a point
// when spawned, stepped and drawn with the others, and forgotten once it has
// stopped, its last particle has died, and it is neither endless nor paused.
// Systems are shared with the spawner; one removed here lives on while
// another holder keeps it. Main thread only.
#include <memory>

namespace Engine {
class Graphics;
}

namespace Particles {

class ParticleSystem;

class ParticleManager {
public:
    static constexpr int kMaxSystems = 100;

    ParticleManager();
    virtual ~ParticleManager();
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

    // Holds the system and fires it at once at (x, y); empty, keeping
    // nothing, when 100 systems are held or the system is empty.
    std::shared_ptr<ParticleSystem> SpawnAt(const std::shared_ptr<ParticleSystem>& system, float x,
                                            float y);
    void Update(float seconds);
    void Render(Engine::Graphics& g);
    // Renders; the value is not used.
    virtual void Draw(Engine::Graphics& g, float value);
    void KillAll();
    // Drops the first slot holding the system; later systems move down.
    void Remove(const ParticleSystem* system);

    int GetCount() const { return mCount; }
    // Held systems in spawn order, 0 .. GetCount() - 1.
    const std::shared_ptr<ParticleSystem>& GetSystem(int index) const { return mSlots[index]; }

private:
    std::shared_ptr<ParticleSystem> mSlots[kMaxSystems];
    int mCount = 0;
};

}  // namespace Particles
