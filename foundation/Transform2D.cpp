/*
 * Keeps a 3x3 row-vector matrix and a recorded scale and angle in step. Make* build one elementary
 * transform, and Concatenate multiplies matrices while combining the records. The Append methods
 * and SetAbsoluteRotation build such a step and concatenate it onto this object. Invert and the
 * conversions work on the matrix alone.
 */
#include "foundation/Transform2D.h"

#include <cmath>

namespace Engine {

const Transform2D IdentityTransform;

namespace {

// pi rounded to single precision, held as a double, for degree conversions.
constexpr double kPi = 3.1415927410125732;
// 2 pi in single precision for wrapping angles.
constexpr float kTwoPi = 6.2831855f;
// 0.001 rounded to single precision, held as a double.
constexpr double kDeterminantFloor = 0.0010000000474974513;

// Brings an angle into [0, 2 pi). A tiny negative remainder plus 2 pi rounds
// to 2 pi itself in single precision; that is the same turn as 0.
float WrapAngle(float angle) {
    float r = std::fmod(angle, kTwoPi);
    // fmod keeps the sign of the angle: -0.5 stays -0.5, then becomes 5.7831855.
    if (r < 0.0f) r += kTwoPi;
    if (r >= kTwoPi) r = 0.0f;
    return r;
}

float DegreesToRadians(float degrees) {
    // Computed in double, then rounded once to float.
    return static_cast<float>(degrees * kPi / 180.0);
}

}  // namespace

void Transform2D::SetIdentity() {
    *this = Transform2D();
}

void MakeIdentityTransform(Transform2D& out) {
    out.SetIdentity();
}

void Transform2D::Zero() {
    for (auto& row : m) {
        for (float& v : row) v = 0.0f;
    }
    // MakeRotation and MakeScale start from this, so every entry they do not set is 0.
    mScaleX = mScaleY = mAngle = 0.0f;
}

void Transform2D::MakeRotation(float angle) {
    Zero();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    m[0][0] = c;
    m[0][1] = -s;
    m[1][0] = s;
    m[1][1] = c;
    m[2][2] = 1.0f;
    mScaleX = mScaleY = 1.0f;
    mAngle = WrapAngle(angle);
}

void Transform2D::MakeRotationDegrees(float degrees) {
    MakeRotation(DegreesToRadians(degrees));
}

void Transform2D::MakeScale(float sx, float sy) {
    Zero();
    m[0][0] = sx;
    m[1][1] = sy;
    m[2][2] = 1.0f;
    mScaleX = sx;
    mScaleY = sy;
}

void Transform2D::MakeTranslation(float tx, float ty) {
    // Starts from identity, so a translation records scales 1 and angle 0.
    SetIdentity();
    m[2][0] = tx;
    m[2][1] = ty;
}

void Transform2D::Concatenate(const Transform2D& other, Transform2D& result) const {
    // Built in a temporary so that `result` may be this object or `other`.
    Transform2D product;
    product.Zero();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Row times column; with row vectors, a point mapped by the product is mapped by this
            // first and then by other.
            for (int k = 0; k < 3; ++k) product.m[i][j] += m[i][k] * other.m[k][j];
        }
    }
    product.mScaleX = mScaleX * other.mScaleX;
    product.mScaleY = mScaleY * other.mScaleY;
    product.mAngle = WrapAngle(mAngle + other.mAngle);
    result = product;
}

void Transform2D::AppendTranslation(float tx, float ty) {
    Transform2D step;
    step.MakeTranslation(tx, ty);
    // The step goes on the right, so it applies after the existing transform, translation
    // included.
    Concatenate(step, *this);
}

void Transform2D::AppendRotationDegrees(float degrees) {
    Transform2D step;
    step.MakeRotationDegrees(degrees);
    Concatenate(step, *this);
}

void Transform2D::AppendScale(float sx, float sy) {
    Transform2D step;
    step.MakeScale(sx, sy);
    Concatenate(step, *this);
}

void Transform2D::SetAbsoluteRotation(float angle) {
    const float tx = m[2][0];
    const float ty = m[2][1];
    // The translation is cleared so the rotation turns only the linear part, then restored
    // unchanged.
    m[2][0] = 0.0f;
    m[2][1] = 0.0f;
    Transform2D step;
    // The recorded angles add back to the target: angle 0.5 over 1 gives a step of -0.5, wrapped
    // to 5.7831855, and 1 + 5.7831855 wraps to about 0.5.
    step.MakeRotation(angle - mAngle);
    Concatenate(step, *this);
    m[2][0] = tx;
    m[2][1] = ty;
}

void Transform2D::SetAbsoluteRotationDegrees(float degrees) {
    SetAbsoluteRotation(DegreesToRadians(degrees));
}

void Transform2D::Invert() {
    const float m00 = m[0][0], m01 = m[0][1], m02 = m[0][2];
    const float m10 = m[1][0], m11 = m[1][1], m12 = m[1][2];
    const float m20 = m[2][0], m21 = m[2][1], m22 = m[2][2];

    // The cofactors of row 0 give the determinant; each new entry is an adjugate entry over it.
    // MakeScale(2, 4) has determinant 8, so m00 becomes 4 / 8 = 0.5 and m11 becomes 2 / 8 = 0.25.
    const float c00 = m11 * m22 - m12 * m21;
    const float c01 = m12 * m20 - m10 * m22;
    const float c02 = m10 * m21 - m11 * m20;
    float det = m00 * c00 + m01 * c01 + m02 * c02;
    // A (near-)singular matrix is divided by the floor rather than by zero;
    // the all-zero matrix therefore inverts to itself.
    if (std::fabs(static_cast<double>(det)) < kDeterminantFloor) {
        det = static_cast<float>(kDeterminantFloor);
    }

    m[0][0] = c00 / det;
    m[0][1] = (m02 * m21 - m01 * m22) / det;
    m[0][2] = (m01 * m12 - m02 * m11) / det;
    m[1][0] = c01 / det;
    m[1][1] = (m00 * m22 - m02 * m20) / det;
    m[1][2] = (m02 * m10 - m00 * m12) / det;
    m[2][0] = c02 / det;
    m[2][1] = (m01 * m20 - m00 * m21) / det;
    m[2][2] = (m00 * m11 - m01 * m10) / det;
}

Vector2 Transform2D::TransformPoint(const Vector2& p) const {
    // The point is the row (x, y, 1); column 2 is ignored, so there is no projective divide.
    return Vector2(p.x * m[0][0] + p.y * m[1][0] + m[2][0],
                   p.x * m[0][1] + p.y * m[1][1] + m[2][1]);
}

bool Transform2D::IsUnscaledUnrotated() const {
    return mScaleX == 1.0f && mScaleY == 1.0f && mAngle == 0.0f;
}

bool Transform2D::SameDecomposition(const Transform2D& other) const {
    return m[2][0] == other.m[2][0] && m[2][1] == other.m[2][1] && mAngle == other.mAngle &&
           mScaleX == other.mScaleX && mScaleY == other.mScaleY;
}

void Transform2D::ToMatrix3(Matrix3& out) const {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) out.m[i][j] = m[i][j];
    }
}

void Transform2D::ToMatrix4(Matrix4& out) const {
    // Starts from a default Matrix4, and only the 2-D linear and translation entries are copied
    // over it.
    out = Matrix4();
    out.m[0][0] = m[0][0];
    out.m[0][1] = m[0][1];
    out.m[1][0] = m[1][0];
    out.m[1][1] = m[1][1];
    out.m[3][0] = m[2][0];
    out.m[3][1] = m[2][1];
}

}  // namespace Engine
