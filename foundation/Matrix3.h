#pragma once
// 3x3 single-precision matrix, row-major. Points are row vectors with the
// translation in row 2, so A * B applies A first and B second.
#include "foundation/Vector2.h"

namespace Engine {

struct Matrix3 {
    using RowType = float[3];

    float m[3][3];

    // The identity.
    constexpr Matrix3() : m{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}} {}

    float Get(int row, int column) const;
    RowType& Row(int i);
    const RowType& Row(int i) const;

    Vector2 GetTranslation() const { return Vector2(m[2][0], m[2][1]); }
    // x' = x*m00 + y*m10 + m20, y' = x*m01 + y*m11 + m21
    Vector2 TransformPoint(const Vector2& p) const;

    // this * other
    Matrix3 operator*(const Matrix3& other) const;
    Matrix3& operator*=(const Matrix3& other);

    // this = this * diag(sx, sy, 1)
    void Scale(float sx, float sy);
    // this = this * TranslationMatrix3(tx, ty)
    void Translate(float tx, float ty);
};

// Rows (1, 0, 0), (0, 1, 0), (tx, ty, 1).
Matrix3 TranslationMatrix3(float tx, float ty);
// Rows (cos a, sin a, 0), (-sin a, cos a, 0), (0, 0, 1). Turns the opposite
// way from Transform2D::MakeRotation with the same angle.
Matrix3 RotationMatrix3(float angle);

}  // namespace Engine
