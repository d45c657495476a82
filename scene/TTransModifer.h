#pragma once
// A motion modifier: every update it computes a matrix from the time that
// has passed; the clip that carries it applies that matrix in its own
// coordinates, before its local transform, when it draws.
#include <memory>

#include "foundation/Transform2D.h"

namespace Engine {

class TTransModifer {
public:
    TTransModifer() = default;
    TTransModifer(const TTransModifer&) = default;
    TTransModifer& operator=(const TTransModifer&) = default;
    virtual ~TTransModifer() = default;

    // The matrix of the last update; the identity before the first.
    virtual const Transform2D& GetMatrix() const = 0;
    virtual void Update(float dt) = 0;
    virtual void Reset() = 0;
    // A copy of the whole object, running state included.
    virtual std::unique_ptr<TTransModifer> Clone() const = 0;
};

// Damping factors of the waver and scaler: [0, 1], with NaN taken as 0.
float ClampDamping(float value);
// One damping step of the waver and scaler, in hundredths of a second:
// amplitude x (1 - damping x dt / 0.01), snapped to 0 below 0.5. The factor
// is not clamped: a long frame with a strong damping flips the sign.
void DampAmplitude(float& amplitude, float damping, float dt);

}  // namespace Engine
