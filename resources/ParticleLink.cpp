/*
 * Builds the manager's particle systems: a prototype loads from its description under its id, each
 * handout copies a prototype, and the tap effect gets the same object through an implicit upcast.
 */
#include "resources/ParticleLink.h"

#include "resources/ResourceManager.h"
#include "resources/particles/ParticleSystem.h"

namespace Engine {

std::shared_ptr<Particles::ParticleSystem> LoadParticleDescription(ResourceManager& manager,
                                                                   const std::string& id,
                                                                   const std::string& path) {
    auto system = std::make_shared<Particles::ParticleSystem>();
    system->SetName(id);
    // A system that fails to load is dropped, so no half-read prototype is returned.
    if (!system->Load(path, &manager)) return nullptr;
    return system;
}

std::shared_ptr<Particles::ParticleSystem> CopyParticleSystem(
    ResourceManager& manager, const std::shared_ptr<Particles::ParticleSystem>& prototype) {
    if (!prototype) return nullptr;
    auto copy = std::make_shared<Particles::ParticleSystem>(*prototype);
    // Copies already reporting a texture skip the lookup.
    if (!copy->IsTextured()) copy->ResolveTexture(&manager);
    return copy;
}

std::shared_ptr<ITapParticles> ToTapParticles(
    const std::shared_ptr<Particles::ParticleSystem>& system) {
    return system;
}

}  // namespace Engine
