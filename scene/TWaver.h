#pragma once
// A swaying offset and tilt: sin waves on x, y and the angle. Damped
// amplitudes decay to 0 and stay there; once all three are 0 the settled
// callback runs once.
#include <cstdint>
#include <functional>

#include "scene/TTransModifer.h"

namespace Engine {

class TWaver : public TTransModifer {
public:
    const Transform2D& GetMatrix() const override { return mMatrix; }
    void Update(float dt) override;
    // Restarts the wave phase only.
    void Reset() override;
    std::unique_ptr<TTransModifer> Clone() const override;

    void SetXDamping(float damping) { mXDamping = ClampDamping(damping); }
    void SetYDamping(float damping) { mYDamping = ClampDamping(damping); }
    void SetRotDamping(float damping) { mRotDamping = ClampDamping(damping); }
    float GetXDamping() const { return mXDamping; }
    float GetYDamping() const { return mYDamping; }
    float GetRotDamping() const { return mRotDamping; }
    // Pixels; radians per second.
    void SetXWave(float amplitude, float speed) {
        mXAmplitude = amplitude;
        mXSpeed = speed;
    }
    void SetYWave(float amplitude, float speed) {
        mYAmplitude = amplitude;
        mYSpeed = speed;
    }
    // Degrees; radians per second.
    void SetRotationWave(float amplitude, float speed) {
        mRotAmplitude = amplitude;
        mRotSpeed = speed;
    }
    float GetXAmplitude() const { return mXAmplitude; }
    float GetYAmplitude() const { return mYAmplitude; }
    float GetRotationAmplitude() const { return mRotAmplitude; }
    float GetTime() const { return mTime; }
    void SetEnabled(bool enabled) { mEnabled = enabled ? 1 : 0; }
    bool IsEnabled() const { return mEnabled != 0; }
    void SetSettledCallback(std::function<void()> callback) { mSettled = std::move(callback); }

private:
    float mXAmplitude = 0.0f;
    float mXSpeed = 0.0f;
    float mYAmplitude = 0.0f;
    float mYSpeed = 0.0f;
    float mRotAmplitude = 0.0f;
    float mRotSpeed = 0.0f;
    float mYDamping = 0.0f;
    float mXDamping = 0.0f;
    float mRotDamping = 0.0f;
    float mTime = 0.0f;
    uint8_t mEnabled = 1;
    Transform2D mMatrix;
    std::function<void()> mSettled;
};

}  // namespace Engine
