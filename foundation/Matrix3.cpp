/*
 * Row-vector 3x3 arithmetic: products, point transforms and builders for translation and rotation.
 * Scale and Translate multiply on the right, so they take effect after whatever the matrix already
 * does.
 */
#include "foundation/Matrix3.h"

#include <cassert>
#include <cmath>

namespace Engine {

float Matrix3::Get(int row, int column) const {
    // The bounds check runs only in builds with assertions on.
    assert(row >= 0 && row < 3 && column >= 0 && column < 3);
    return m[row][column];
}

Matrix3::RowType& Matrix3::Row(int i) {
    assert(i >= 0 && i < 3);
    return m[i];
}

const Matrix3::RowType& Matrix3::Row(int i) const {
    assert(i >= 0 && i < 3);
    return m[i];
}

Vector2 Matrix3::TransformPoint(const Vector2& p) const {
    // The point is treated as (x, y, 1) times the matrix; with translation (5, 0) and no rotation,
    // (1, 2) maps to (6, 2).
    return Vector2(p.x * m[0][0] + p.y * m[1][0] + m[2][0],
                   p.x * m[0][1] + p.y * m[1][1] + m[2][1]);
}

Matrix3 Matrix3::operator*(const Matrix3& other) const {
    Matrix3 out;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Each element is row i of this matrix dotted with column j of other.
            out.m[i][j] =
                m[i][0] * other.m[0][j] + m[i][1] * other.m[1][j] + m[i][2] * other.m[2][j];
        }
    }
    return out;
}

Matrix3& Matrix3::operator*=(const Matrix3& other) {
    *this = *this * other;
    return *this;
}

void Matrix3::Scale(float sx, float sy) {
    // Starts from the identity, so only the two diagonal scale entries differ.
    Matrix3 scale;
    scale.m[0][0] = sx;
    scale.m[1][1] = sy;
    *this *= scale;
}

void Matrix3::Translate(float tx, float ty) {
    *this *= TranslationMatrix3(tx, ty);
}

Matrix3 TranslationMatrix3(float tx, float ty) {
    Matrix3 out;
    out.m[2][0] = tx;
    out.m[2][1] = ty;
    return out;
}

Matrix3 RotationMatrix3(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix3 out;
    out.m[0][0] = c;
    out.m[0][1] = s;
    out.m[1][0] = -s;
    out.m[1][1] = c;
    return out;
}

}  // namespace Engine
