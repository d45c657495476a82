#include "scene/TWaver.h"

#include <cmath>

namespace Engine {

void TWaver::Update(float dt) {
    if (mEnabled == 0) return;
    mMatrix.SetIdentity();
    float tx = 0.0f;
    float ty = 0.0f;
    if (mXDamping != 0.0f && mXAmplitude != 0.0f) DampAmplitude(mXAmplitude, mXDamping, dt);
    if (mYDamping != 0.0f && mYAmplitude != 0.0f) DampAmplitude(mYAmplitude, mYDamping, dt);
    if (mRotDamping != 0.0f && mRotAmplitude != 0.0f) DampAmplitude(mRotAmplitude, mRotDamping, dt);
    mTime += dt;
    if (mXSpeed != 0.0f && mXAmplitude != 0.0f) tx = std::sin(mXSpeed * mTime) * mXAmplitude;
    if (mYSpeed != 0.0f && mYAmplitude != 0.0f) ty = std::sin(mYSpeed * mTime) * mYAmplitude;
    Transform2D step;
    if (mRotSpeed != 0.0f && mRotAmplitude != 0.0f) {
        step.MakeRotationDegrees(mRotAmplitude * std::sin(mRotSpeed * mTime));
        mMatrix.Concatenate(step, mMatrix);
    }
    // The offset is applied after the tilt, so it is not turned by it.
    if (tx != 0.0f || ty != 0.0f) {
        step.MakeTranslation(tx, ty);
        mMatrix.Concatenate(step, mMatrix);
    }
    if (mSettled && mXAmplitude == 0.0f && mYAmplitude == 0.0f && mRotAmplitude == 0.0f) {
        // Cleared before it runs, so a callback may set a new one (kept) or
        // release what owns this waver without pulling itself from under it.
        std::function<void()> settled = std::move(mSettled);
        mSettled = nullptr;
        settled();
    }
}

void TWaver::Reset() {
    mTime = 0.0f;
}

std::unique_ptr<TTransModifer> TWaver::Clone() const {
    return std::make_unique<TWaver>(*this);
}

}  // namespace Engine
