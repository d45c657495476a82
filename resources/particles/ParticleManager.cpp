/*
 * Holds up to kMaxSystems shared particle systems packed at the front of a fixed slot array in
 * spawn order. SpawnAt appends a system and fires it, Update steps each one and removes the
 * finished ones, and Render draws them in slot order. Slots past mCount are always empty.
 */
#include "resources/particles/ParticleManager.h"

#include "resources/particles/ParticleSystem.h"

namespace Particles {

namespace {

// Stopped, empty, not endless and not paused.
bool IsFinished(const ParticleSystem& system) {
    // Age -2 is the stopped state. A stopped system keeps its slot until its live particles have
    // died.
    return system.GetAge() == -2.0f && system.GetParticleCount() == 0 && !system.IsInfinite() &&
           !system.IsPaused();
}

}  // namespace

ParticleManager::ParticleManager() = default;

ParticleManager::~ParticleManager() = default;

std::shared_ptr<ParticleSystem> ParticleManager::SpawnAt(
    const std::shared_ptr<ParticleSystem>& system, float x, float y) {
    if (!system || mCount >= kMaxSystems) return nullptr;
    mSlots[mCount] = system;
    system->FireAt(x, y, 0.0f);
    ++mCount;
    return system;
}

void ParticleManager::Update(float seconds) {
    // i advances only when the system stays, because Remove moves the next system down into slot
    // i.
    for (int i = 0; i < mCount;) {
        // Held here while the slot may be emptied by Remove.
        const std::shared_ptr<ParticleSystem> system = mSlots[i];
        system->Update(seconds);
        if (IsFinished(*system)) {
            Remove(system.get());
            continue;
        }
        ++i;
    }
}

void ParticleManager::Render(Engine::Graphics& g) {
    for (int i = 0; i < mCount; ++i) mSlots[i]->Render(g);
}

void ParticleManager::Draw(Engine::Graphics& g, float) {
    Render(g);
}

void ParticleManager::KillAll() {
    for (int i = 0; i < mCount; ++i) mSlots[i].reset();
    mCount = 0;
}

void ParticleManager::Remove(const ParticleSystem* system) {
    for (int i = 0; i < mCount; ++i) {
        if (mSlots[i].get() != system) continue;
        for (int j = i; j + 1 < mCount; ++j) mSlots[j] = std::move(mSlots[j + 1]);
        mSlots[mCount - 1].reset();
        --mCount;
        return;
    }
}

}  // namespace Particles
