/*
 * 4x4 row-major arithmetic with the same row-vector rule as Matrix3: in a product the left matrix
 * applies first, and the builders put translation in row 3.
 */
#include "foundation/Matrix4.h"

#include <cassert>
#include <cmath>

namespace Engine {

const Matrix4 IdentityMatrix4;

float& Matrix4::Element(int row, int column) {
    assert(row >= 0 && row < 4 && column >= 0 && column < 4);
    return m[row][column];
}

const float& Matrix4::Element(int row, int column) const {
    assert(row >= 0 && row < 4 && column >= 0 && column < 4);
    return m[row][column];
}

Matrix4 Matrix4::operator*(const Matrix4& other) const {
    Matrix4 out;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // Row i of this matrix dotted with column j of other.
            out.m[i][j] = m[i][0] * other.m[0][j] + m[i][1] * other.m[1][j] +
                          m[i][2] * other.m[2][j] + m[i][3] * other.m[3][j];
        }
    }
    return out;
}

Matrix4& Matrix4::operator*=(const Matrix4& other) {
    *this = *this * other;
    return *this;
}

void Matrix4::SetRotationZ(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *this = Matrix4();
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
}

Matrix4 ScaleMatrix4(float sx, float sy, float sz) {
    Matrix4 out;
    out.m[0][0] = sx;
    out.m[1][1] = sy;
    out.m[2][2] = sz;
    return out;
}

Matrix4 TranslationMatrix4(float tx, float ty, float tz) {
    Matrix4 out;
    out.m[3][0] = tx;
    out.m[3][1] = ty;
    out.m[3][2] = tz;
    return out;
}

Matrix4 RotationMatrix4Z(float angle) {
    Matrix4 out;
    // Reuses SetRotationZ so both rotation paths build the same matrix.
    out.SetRotationZ(angle);
    return out;
}

}  // namespace Engine
