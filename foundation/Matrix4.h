#pragma once
// 4x4 single-precision matrix, row-major, translation in row 3; the form the
// renderers take for world, view and projection.

namespace Engine {

struct Matrix4 {
    float m[4][4];

    // The identity.
    constexpr Matrix4()
        : m{{1.0f, 0.0f, 0.0f, 0.0f},
            {0.0f, 1.0f, 0.0f, 0.0f},
            {0.0f, 0.0f, 1.0f, 0.0f},
            {0.0f, 0.0f, 0.0f, 1.0f}} {}

    float& Element(int row, int column);
    const float& Element(int row, int column) const;
    // The sixteen floats, row after row.
    float* Data() { return &m[0][0]; }
    const float* Data() const { return &m[0][0]; }

    // this * other
    Matrix4 operator*(const Matrix4& other) const;
    Matrix4& operator*=(const Matrix4& other);

    // Rows (cos a, sin a, 0, 0), (-sin a, cos a, 0, 0), (0, 0, 1, 0), (0, 0, 0, 1).
    void SetRotationZ(float angle);
};

// diag(sx, sy, sz, 1)
Matrix4 ScaleMatrix4(float sx, float sy, float sz);
// Identity with row 3 = (tx, ty, tz, 1).
Matrix4 TranslationMatrix4(float tx, float ty, float tz);
Matrix4 RotationMatrix4Z(float angle);

// Shared identity, constant-initialised so it is ready before any other
// static object runs; the null renderer hands it out for its matrices.
extern const Matrix4 IdentityMatrix4;

}  // namespace Engine
