/*
 * Keeps the replaceable lookup in a function-local static, built on first use, and falls back to
 * the system locator's sound manager whenever that lookup is empty.
 */
#include "resources/particles/ParticleSounds.h"

#include "app/SoundManager.h"
#include "app/System.h"

namespace Particles {

namespace {

SoundManagerLookup& Lookup() {
    static SoundManagerLookup lookup;
    return lookup;
}

}  // namespace

std::shared_ptr<Engine::SoundManager> GetParticleSoundManager() {
    if (Lookup()) return Lookup()();
    return Engine::System::GetSoundManager();
}

void SetParticleSoundManagerLookup(SoundManagerLookup lookup) {
    Lookup() = std::move(lookup);
}

}  // namespace Particles
