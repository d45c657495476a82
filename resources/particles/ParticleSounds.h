#pragma once
// Where particle systems find the sound manager they play their start and
// end sounds through. By default it is the locator's; tests put their own
// lookup in place.
#include <functional>
#include <memory>

namespace Engine {
class SoundManager;
}

namespace Particles {

using SoundManagerLookup = std::function<std::shared_ptr<Engine::SoundManager>()>;

// Empty when there is none.
std::shared_ptr<Engine::SoundManager> GetParticleSoundManager();
// An empty lookup restores the locator's.
void SetParticleSoundManagerLookup(SoundManagerLookup lookup);

}  // namespace Particles
