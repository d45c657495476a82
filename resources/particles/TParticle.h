#pragma once
// One live particle of a particle system.
#include "foundation/Transform2D.h"
#include "resources/particles/ParticleColor.h"
#include "resources/particles/ParticleVector.h"

namespace Particles {

struct TParticle {
    // The emitter transform at birth, or the latest one passed on to it.
    Engine::Transform2D mTransform;
    ParticleVector mPos;       // in the description's coordinates
    ParticleVector mVelocity;  // pixels per step
    float mGravity = 0.0f;
    float mRadialAccel = 0.0f;
    float mTangentialAccel = 0.0f;
    float mSpin = 0.0f;
    float mSpinDelta = 0.0f;  // per second
    float mSize = 0.0f;
    float mSizeDelta = 0.0f;  // per second
    ParticleColor mColor;
    // The colour at the start of each colour period and its change per second.
    ParticleColor mKeyColors[3];
    ParticleColor mKeyColorDeltas[3];
    float mAge = 0.0f;
    float mLifespan = 0.0f;
};

}  // namespace Particles
