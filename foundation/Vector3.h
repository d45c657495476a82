#pragma once
// 3-D vector of single-precision floats, copied by value.
#include <cassert>
#include <cmath>

namespace Engine {

struct Vector3 {
    float x;
    float y;
    float z;

    constexpr Vector3() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void Clear() { x = y = z = 0.0f; }
    void Assign(const Vector3& v) { *this = v; }

    // this - v
    Vector3 Subtract(const Vector3& v) const { return Vector3(x - v.x, y - v.y, z - v.z); }
    float Dot(const Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
    Vector3 Cross(const Vector3& v) const {
        return Vector3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }

    // 0, 1, 2 give x, y, z.
    float& ComponentAt(int index) {
        assert(index >= 0 && index < 3);
        return index == 0 ? x : (index == 1 ? y : z);
    }
    const float& ComponentAt(int index) const {
        assert(index >= 0 && index < 3);
        return index == 0 ? x : (index == 1 ? y : z);
    }

    // In place; the zero vector stays zero rather than turning into NaNs.
    void Normalize() {
        const float lengthSquared = x * x + y * y + z * z;
        if (lengthSquared == 0.0f) return;
        const float inverse = 1.0f / std::sqrt(lengthSquared);
        x *= inverse;
        y *= inverse;
        z *= inverse;
    }
};

}  // namespace Engine
