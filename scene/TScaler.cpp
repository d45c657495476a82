/*
 * Rebuilds the scale matrix on each enabled update: each damped amplitude shrinks first, time
 * advances, then each axis scales by 1 plus a sine of time. A disabled scaler returns before the
 * reset, so it keeps its last matrix.
 */
#include "scene/TScaler.h"

#include <cmath>

namespace Engine {

void TScaler::Update(float dt) {
    if (mEnabled == 0) return;
    mMatrix.SetIdentity();
    float sx = 1.0f;
    float sy = 1.0f;
    if (mXDamping != 0.0f) DampAmplitude(mXAmplitude, mXDamping, dt);
    if (mYDamping != 0.0f) DampAmplitude(mYAmplitude, mYDamping, dt);
    mTime += dt;
    if (mXAmplitude != 0.0f && mXSpeed != 0.0f) sx = std::sin(mTime * mXSpeed) * mXAmplitude + 1.0f;
    if (mYAmplitude != 0.0f && mYSpeed != 0.0f) sy = std::sin(mTime * mYSpeed) * mYAmplitude + 1.0f;
    // With both factors at 1 the matrix stays identity, as after Reset zeroes both amplitudes.
    if (sx != 1.0f || sy != 1.0f) mMatrix.MakeScale(sx, sy);
}

void TScaler::Reset() {
    mTime = 0.0f;
    mXAmplitude = 0.0f;
    mYAmplitude = 0.0f;
}

std::unique_ptr<TTransModifer> TScaler::Clone() const {
    return std::make_unique<TScaler>(*this);
}

}  // namespace Engine
