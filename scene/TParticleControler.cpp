/*
 * Forwards the clip's time, colour, world matrix and drawing to a particle system. Each call does
 * nothing when no system is held.
 */
#include "scene/TParticleControler.h"

#include "resources/particles/ParticleSystem.h"

namespace Engine {

TParticleControler::TParticleControler(const std::shared_ptr<Particles::ParticleSystem>& system,
                                       bool moveParticles)
    : mSystem(system), mMoveParticles(moveParticles ? 1 : 0) {}

std::unique_ptr<TClipContent> TParticleControler::Clone() const {
    std::shared_ptr<Particles::ParticleSystem> copy;
    // The copy lets the two controllers run on their own. An empty system stays empty in the
    // clone.
    if (mSystem) copy = std::make_shared<Particles::ParticleSystem>(*mSystem);
    return std::make_unique<TParticleControler>(copy, mMoveParticles != 0);
}

void TParticleControler::Draw(Graphics& graphics, const Transform2D&) {
    if (mSystem) mSystem->Render(graphics);
}

void TParticleControler::SetClipColor(const Color& color) {
    // The colour is passed as separate channels.
    if (mSystem) mSystem->SetClipColor(color.r, color.g, color.b, color.a);
}

void TParticleControler::Update(float dt) {
    if (mSystem) mSystem->Update(dt);
}

void TParticleControler::SetWorldMatrix(const Transform2D& matrix) {
    // Passes the inverse of the move-particles flag. When that flag is off, true is passed.
    if (mSystem) mSystem->SetTransform(matrix, mMoveParticles == 0);
}

}  // namespace Engine
