#include "resources/ParticleLink.h"

namespace Engine {

// Empty until the particle library joins the build (see the header).
std::shared_ptr<Particles::ParticleSystem> LoadParticleDescription(ResourceManager&,
                                                                   const std::string&,
                                                                   const std::string&) {
    return nullptr;
}

std::shared_ptr<Particles::ParticleSystem> CopyParticleSystem(
    ResourceManager&, const std::shared_ptr<Particles::ParticleSystem>&) {
    return nullptr;
}

std::shared_ptr<ITapParticles> ToTapParticles(const std::shared_ptr<Particles::ParticleSystem>&) {
    return nullptr;
}

}  // namespace Engine
