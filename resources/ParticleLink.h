#pragma once
// Where the resource manager meets the particle library. The particle system
// is not part of this build yet: until it is, these give empty results, so a
// "Particle" record is declared but its description counts as unreadable.
//
// TO BE WIRED with the particle library:
//  - LoadParticleDescription: a default-constructed Particles::ParticleSystem
//    named `id`, ParticleSystem::Load(path) with texture binding off, then
//    its sounds through ResourceManager::GetSoundIdQuietly and its texture:
//    the record FindImageRes(GetTexturePath()) gives, when that record's
//    image exists and its texture is current. Empty when Load fails.
//  - CopyParticleSystem: a copy-constructed system; when it has no texture,
//    ParticleSystem::ResolveTexture.
//  - ToTapParticles: the system as the tap effect's ITapParticles.
#include <memory>
#include <string>

namespace Particles {
class ParticleSystem;
}

namespace Engine {

class ITapParticles;
class ResourceManager;

std::shared_ptr<Particles::ParticleSystem> LoadParticleDescription(ResourceManager& manager,
                                                                   const std::string& id,
                                                                   const std::string& path);
std::shared_ptr<Particles::ParticleSystem> CopyParticleSystem(
    ResourceManager& manager, const std::shared_ptr<Particles::ParticleSystem>& prototype);
std::shared_ptr<ITapParticles> ToTapParticles(
    const std::shared_ptr<Particles::ParticleSystem>& system);

}  // namespace Engine
