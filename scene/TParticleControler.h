#pragma once
// Drives a particle system from a clip: the system follows the clip's time,
// colour and placement. With move-particles set, live particles move along
// when the clip moves; without it only the emitter follows and particles
// stay where they were born.
#include <cstdint>
#include <memory>

#include "scene/TClipContent.h"

namespace Particles {
class ParticleSystem;
}

namespace Engine {

class TParticleControler : public TUpdatable {
public:
    TParticleControler(const std::shared_ptr<Particles::ParticleSystem>& system,
                       bool moveParticles);

    // A new controller with a copy of the system.
    std::unique_ptr<TClipContent> Clone() const override;
    // The system draws with its own transforms; the matrix is not passed.
    void Draw(Graphics& graphics, const Transform2D& matrix) override;
    void SetClipColor(const Color& color) override;
    void Update(float dt) override;
    void SetWorldMatrix(const Transform2D& matrix) override;

    // May be empty.
    const std::shared_ptr<Particles::ParticleSystem>& GetParticleSystem() const { return mSystem; }
    void SetMoveParticles(bool move) { mMoveParticles = move ? 1 : 0; }
    bool GetMoveParticles() const { return mMoveParticles != 0; }

private:
    std::shared_ptr<Particles::ParticleSystem> mSystem;
    uint8_t mMoveParticles;
};

}  // namespace Engine
