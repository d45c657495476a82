#pragma once
// Where the resource manager meets the particle library: loading a
// "Particle" record's description, the copies handed out by id, and the tap
// effect's view of a system.
#include <memory>
#include <string>

namespace Particles {
class ParticleSystem;
}

namespace Engine {

class ITapParticles;
class ResourceManager;

// A prototype named `id` read from the description at `path`, its sounds
// looked up quietly; empty when the description cannot be read. Its texture
// is bound when its copies are made, so that a released group's image is
// fetched again.
std::shared_ptr<Particles::ParticleSystem> LoadParticleDescription(ResourceManager& manager,
                                                                   const std::string& id,
                                                                   const std::string& path);
// A copy of the prototype with its texture resolved.
std::shared_ptr<Particles::ParticleSystem> CopyParticleSystem(
    ResourceManager& manager, const std::shared_ptr<Particles::ParticleSystem>& prototype);
std::shared_ptr<ITapParticles> ToTapParticles(
    const std::shared_ptr<Particles::ParticleSystem>& system);

}  // namespace Engine
