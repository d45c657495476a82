/*
 * Length and normalization of Vector2; both normalizers leave the zero vector as it is.
 */
#include "foundation/Vector2.h"

#include <cmath>

namespace Engine {

float Vector2::Length() const {
    return std::sqrt(x * x + y * y);
}

Vector2 Vector2::Normalized() const {
    const float length = Length();
    if (length == 0.0f) return *this;
    return DividedBy(length);
}

void Vector2::Normalize() {
    const float lengthSquared = x * x + y * y;
    if (lengthSquared == 0.0f) return;
    // One division, then two multiplications: (3, 4) has squared length 25 and becomes (0.6, 0.8).
    const float inverse = 1.0f / std::sqrt(lengthSquared);
    x *= inverse;
    y *= inverse;
}

}  // namespace Engine
