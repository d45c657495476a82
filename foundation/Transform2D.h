#pragma once
// 2-D transform: a 3x3 matrix (row vectors, translation in row 2, so A x B
// applies A first) with a recorded decomposition beside it: scale x, scale y
// and the rotation angle in radians, kept in [0, 2 pi). The decomposition is
// bookkeeping that the operations keep in step; nothing derives it from the
// matrix.
#include "foundation/Matrix3.h"
#include "foundation/Matrix4.h"
#include "foundation/Vector2.h"

namespace Engine {

class Transform2D {
public:
    // m[row][column]
    float m[3][3];

    // Identity, scales 1 and 1, angle 0.
    constexpr Transform2D()
        : m{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
          mScaleX(1.0f),
          mScaleY(1.0f),
          mAngle(0.0f) {}

    void SetIdentity();
    // Every float 0, the recorded scales included.
    void Zero();
    void Assign(const Transform2D& other) { *this = other; }

    // m00 = cos a, m01 = -sin a, m10 = sin a, m11 = cos a; angle wrapped.
    void MakeRotation(float angle);
    void MakeRotationDegrees(float degrees);
    void MakeScale(float sx, float sy);
    void MakeTranslation(float tx, float ty);

    // result = this x other: scales multiplied, angles added and wrapped.
    // This object is not changed.
    void Concatenate(const Transform2D& other, Transform2D& result) const;
    void AppendTranslation(float tx, float ty);
    void AppendRotationDegrees(float degrees);
    void AppendScale(float sx, float sy);

    // Turns the linear part about the origin so that the recorded angle
    // becomes `angle` (wrapped); the translation stays.
    void SetAbsoluteRotation(float angle);
    void SetAbsoluteRotationDegrees(float degrees);

    // Inverts the matrix in place; a determinant of magnitude below 0.001 is
    // taken as +0.001. The recorded scales and angle are left as they were.
    void Invert();

    Vector2 TransformPoint(const Vector2& p) const;
    Vector2 GetTranslation() const { return Vector2(m[2][0], m[2][1]); }
    void SetTranslation(float tx, float ty) {
        m[2][0] = tx;
        m[2][1] = ty;
    }
    void SetTranslation(const Vector2& t) { SetTranslation(t.x, t.y); }

    float GetRotation() const { return mAngle; }
    Vector2 GetScale() const { return Vector2(mScaleX, mScaleY); }

    // Scales exactly 1 and angle exactly 0.
    bool IsUnscaledUnrotated() const;
    // Translation, scales and angle exactly equal; the linear entries are not
    // compared.
    bool SameDecomposition(const Transform2D& other) const;

    void ToMatrix3(Matrix3& out) const;
    // Rows (m00, m01, 0, 0), (m10, m11, 0, 0), (0, 0, 1, 0), (m20, m21, 0, 1).
    void ToMatrix4(Matrix4& out) const;

private:
    float mScaleX;
    float mScaleY;
    float mAngle;
};

void MakeIdentityTransform(Transform2D& out);

// Shared identity, constant-initialised so it is ready before any other
// static object runs.
extern const Transform2D IdentityTransform;

}  // namespace Engine
