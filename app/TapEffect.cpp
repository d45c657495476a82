/*
 * Runs a particle effect at a tap. OnTap asks the resource manager for a fresh system under
 * mParticleId, provided it implements ITapParticleSource, and fires it at the tap. Update and Draw
 * step and draw whichever system is current.
 */
#include "app/TapEffect.h"

#include "app/IResourceManager.h"
#include "app/ITapParticles.h"
#include "app/System.h"

namespace Engine {

TapEffect::TapEffect() = default;

TapEffect::~TapEffect() = default;

void TapEffect::OnTap(float x, float y) {
    const std::shared_ptr<IResourceManager> resources = System::GetResourceManager();
    auto* source = dynamic_cast<ITapParticleSource*>(resources.get());
    mParticles = source ? source->CreateTapParticles(mParticleId) : nullptr;
    // The old system is already dropped here, and the last tap position stays unchanged.
    if (!mParticles) return;
    mLastTap = Vector2(x, y);
    mParticles->FireAt(x, y, 0.0f);
}

void TapEffect::Update(float seconds) {
    if (mParticles) mParticles->Update(seconds);
}

void TapEffect::Draw(Graphics& g) {
    if (mParticles) mParticles->Draw(g);
}

}  // namespace Engine
