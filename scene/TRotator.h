#pragma once
// A steady or slowing spin. The damping is a per-second factor: positive
// slows the spin until it holds at the minimum speed, negative speeds it up
// until the maximum speed.
#include <limits>

#include "scene/TTransModifer.h"

namespace Engine {

class TRotator : public TTransModifer {
public:
    const Transform2D& GetMatrix() const override { return mMatrix; }
    void Update(float dt) override;
    // Angle back to 0.
    void Reset() override;
    std::unique_ptr<TTransModifer> Clone() const override;

    // The damping, clamped to [-1000, 1]; NaN is taken as 0.
    void SetRate(float damping);
    float GetRate() const { return mDamping; }
    // Degrees per second.
    void SetSpeed(float speed) { mSpeed = speed; }
    float GetSpeed() const { return mSpeed; }
    void SetMinSpeed(float speed) { mMinSpeed = speed; }
    float GetMinSpeed() const { return mMinSpeed; }
    void SetMaxSpeed(float speed) { mMaxSpeed = speed; }
    float GetMaxSpeed() const { return mMaxSpeed; }
    // Degrees, not wrapped.
    float GetAngle() const { return mAngle; }
    void SetEnabled(bool enabled) { mEnabled = enabled ? 1 : 0; }
    bool IsEnabled() const { return mEnabled != 0; }

private:
    float mDamping = 0.0f;
    float mSpeed = 0.0f;
    float mMinSpeed = 0.0f;
    float mMaxSpeed = std::numeric_limits<float>::max();
    float mAngle = 0.0f;
    uint8_t mEnabled = 1;
    Transform2D mMatrix;
};

}  // namespace Engine
