/*
 * Advances a spin angle by speed times dt on each update and rebuilds a rotation matrix from it.
 * Damping scales the speed until it falls below the minimum or exceeds the maximum. There the
 * speed is pinned and damping is switched off.
 */
#include "scene/TRotator.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void TRotator::Update(float dt) {
    if (mEnabled == 0) return;
    // Rebuilt on each enabled update, so a zero angle leaves the identity.
    mMatrix.SetIdentity();
    if (dt > 0.0f) {
        if (mDamping != 0.0f && mSpeed != 0.0f) {
            // A damping of 0.5 with dt 0.1 multiplies the speed by 0.95.
            mSpeed *= 1.0f - mDamping * dt;
            // The threshold is at least 0.1, so a spin with a minimum speed of 0 does come to
            // rest.
            const float threshold = std::max(std::fabs(mMinSpeed), 0.1f);
            if (std::fabs(mSpeed) < threshold) {
                mSpeed = mMinSpeed;
                mDamping = 0.0f;
            }
            if (std::fabs(mMaxSpeed) < std::fabs(mSpeed)) {
                mSpeed = mMaxSpeed;
                mDamping = 0.0f;
            }
        }
        mAngle += mSpeed * dt;
    }
    if (mAngle != 0.0f) mMatrix.MakeRotationDegrees(mAngle);
}

void TRotator::Reset() {
    mAngle = 0.0f;
}

std::unique_ptr<TTransModifer> TRotator::Clone() const {
    return std::make_unique<TRotator>(*this);
}

void TRotator::SetRate(float damping) {
    if (std::isnan(damping)) {
        mDamping = 0.0f;
        return;
    }
    // With an upper bound of 1, the factor 1 - damping x dt stays non-negative for any dt up to 1.
    mDamping = std::max(-1000.0f, std::min(damping, 1.0f));
}

}  // namespace Engine
