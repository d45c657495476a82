#pragma once
// 2-D vector of single-precision floats, copied by value.

namespace Engine {

struct Vector2 {
    float x;
    float y;

    constexpr Vector2() : x(0.0f), y(0.0f) {}
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    void Clear() { x = y = 0.0f; }

    Vector2 operator+(const Vector2& v) const { return Vector2(x + v.x, y + v.y); }
    Vector2 Add(const Vector2& v) const { return *this + v; }
    // this - v
    Vector2 operator-(const Vector2& v) const { return Vector2(x - v.x, y - v.y); }
    Vector2 Subtract(const Vector2& v) const { return *this - v; }
    Vector2 operator*(float s) const { return Vector2(x * s, y * s); }
    Vector2 MultipliedBy(float s) const { return *this * s; }
    Vector2 DividedBy(float s) const { return Vector2(x / s, y / s); }
    Vector2 Negated() const { return Vector2(-x, -y); }

    // Component-wise, in place.
    void Scale(const Vector2& v) {
        x *= v.x;
        y *= v.y;
    }

    float Dot(const Vector2& v) const { return x * v.x + y * v.y; }
    float LengthSquared() const { return x * x + y * y; }
    float Length() const;
    float Magnitude() const { return Length(); }

    // A unit copy; the zero vector comes back unchanged.
    Vector2 Normalized() const;
    // In place; the zero vector stays zero rather than turning into NaNs.
    void Normalize();

    // Exact comparison.
    bool operator!=(const Vector2& v) const { return x != v.x || y != v.y; }
};

inline Vector2 ScaleVector(float s, const Vector2& v) {
    return v * s;
}

}  // namespace Engine
