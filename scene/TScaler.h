#pragma once
// A pulsing scale: 1 + amplitude x sin(speed x time) on each axis. A damped
// amplitude shrinks every update and snaps to 0 (for good) below 0.5.
#include <cstdint>

#include "scene/TTransModifer.h"

namespace Engine {

class TScaler : public TTransModifer {
public:
    const Transform2D& GetMatrix() const override { return mMatrix; }
    void Update(float dt) override;
    // Time and both amplitudes to 0: the pulse stops for good.
    void Reset() override;
    std::unique_ptr<TTransModifer> Clone() const override;

    void SetXDamping(float damping) { mXDamping = ClampDamping(damping); }
    void SetYDamping(float damping) { mYDamping = ClampDamping(damping); }
    float GetXDamping() const { return mXDamping; }
    float GetYDamping() const { return mYDamping; }
    // Radians per second.
    void SetXSpeed(float speed) { mXSpeed = speed; }
    void SetYSpeed(float speed) { mYSpeed = speed; }
    void SetXAmplitude(float amplitude) { mXAmplitude = amplitude; }
    void SetYAmplitude(float amplitude) { mYAmplitude = amplitude; }
    float GetXAmplitude() const { return mXAmplitude; }
    float GetYAmplitude() const { return mYAmplitude; }
    float GetTime() const { return mTime; }
    void SetEnabled(bool enabled) { mEnabled = enabled ? 1 : 0; }
    bool IsEnabled() const { return mEnabled != 0; }

private:
    float mXDamping = 0.0f;
    float mXSpeed = 0.0f;
    float mXAmplitude = 0.0f;
    float mYDamping = 0.0f;
    float mYSpeed = 0.0f;
    float mYAmplitude = 0.0f;
    float mTime = 0.0f;
    uint8_t mEnabled = 1;
    Transform2D mMatrix;
};

}  // namespace Engine
