/*
 * Checks the engine's matrix types under a row-vector convention: a point is multiplied on the
 * left, so translation sits in the last row and a product A * B applies A first, then B. The
 * Matrix3 tests cover translation, the in-place Translate and Scale calls, the sense of rotation
 * against Transform2D, and writable rows. The Matrix4 tests cover identity storage, row-major
 * Data(), the order of translation and scale, and a Z rotation that matches Matrix3.
 */
#include <gtest/gtest.h>

#include "foundation/Matrix3.h"
#include "foundation/Matrix4.h"
#include "foundation/Transform2D.h"

using Engine::Matrix3;
using Engine::Matrix4;
using Engine::Vector2;

namespace {

// Float approximation of pi, so the rotation checks compare within a tolerance rather than
// exactly.
constexpr float kPi = 3.14159265f;

void ExpectPointNear(const Vector2& actual, float x, float y, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
}

// Maps the row vector (x, y, z, 1).
void MapPoint4(const Matrix4& m, const float in[4], float out[4]) {
    // Sets out[j] to the sum over k of in[k] times Element(k, j), a row vector times the matrix;
    // with in[3] = 1, row 3 adds its translation to every output.
    for (int j = 0; j < 4; ++j) {
        out[j] = 0.0f;
        for (int k = 0; k < 4; ++k) out[j] += in[k] * m.Element(k, j);
    }
}

}  // namespace

TEST(Matrix3Test, TranslationMapsPointAndSitsInLastRow) {
    const Matrix3 t = Engine::TranslationMatrix3(5.0f, 7.0f);
    // Under the row-vector convention, the point (1, 1, 1) picks up row 2, so the result is (1 +
    // 5, 1 + 7).
    ExpectPointNear(t.TransformPoint(Vector2(1.0f, 1.0f)), 6.0f, 8.0f);
    EXPECT_FLOAT_EQ(t.Get(2, 0), 5.0f);
    EXPECT_FLOAT_EQ(t.Get(2, 1), 7.0f);
    EXPECT_FLOAT_EQ(t.GetTranslation().x, 5.0f);
    EXPECT_FLOAT_EQ(t.GetTranslation().y, 7.0f);
}

TEST(Matrix3Test, TranslateThenScaleAppliesTheTranslationFirst) {
    Matrix3 translateFirst;
    translateFirst.Translate(5.0f, 7.0f);
    translateFirst.Scale(2.0f, 3.0f);
    // Translate then Scale: (1, 1) moves to (6, 8), then scales to (12, 24).
    ExpectPointNear(translateFirst.TransformPoint(Vector2(1.0f, 1.0f)), 12.0f, 24.0f);

    Matrix3 scaleFirst;
    scaleFirst.Scale(2.0f, 3.0f);
    scaleFirst.Translate(5.0f, 7.0f);
    // Scale first: (1, 1) becomes (2, 3), then moves to (7, 10).
    ExpectPointNear(scaleFirst.TransformPoint(Vector2(1.0f, 1.0f)), 7.0f, 10.0f);

    // The product reads the same way: A * B applies A, then B.
    const Matrix3 product =
        Engine::TranslationMatrix3(5.0f, 7.0f) * Engine::RotationMatrix3(kPi / 2);
    // (1, 0) moves to (6, 7), then the quarter turn maps (x, y) to (-y, x), giving (-7, 6).
    ExpectPointNear(product.TransformPoint(Vector2(1.0f, 0.0f)), -7.0f, 6.0f);
    Matrix3 inPlace = Engine::TranslationMatrix3(5.0f, 7.0f);
    inPlace *= Engine::RotationMatrix3(kPi / 2);
    // The compound assignment multiplies on the right, so it matches the binary product.
    ExpectPointNear(inPlace.TransformPoint(Vector2(1.0f, 0.0f)), -7.0f, 6.0f);
}

TEST(Matrix3Test, RotationMatrixAndTransformRotationAreInverses) {
    // RotationMatrix3 turns +x towards +y; MakeRotation turns it the other way.
    ExpectPointNear(Engine::RotationMatrix3(kPi / 2).TransformPoint(Vector2(1.0f, 0.0f)), 0.0f,
                    1.0f);

    const float angles[] = {0.0f, 0.3f, kPi / 2, 2.0f, kPi, 4.5f, -1.0f};
    const Vector2 points[] = {{1.0f, 0.0f}, {3.0f, -4.0f}, {-2.5f, 7.0f}};
    for (float a : angles) {
        SCOPED_TRACE(a);
        Engine::Transform2D rotation;
        rotation.MakeRotation(a);
        Matrix3 asMatrix;
        rotation.ToMatrix3(asMatrix);
        // The product comes out as the identity to within 1e-6 for every angle, including zero,
        // negative angles and angles past pi, so MakeRotation is the opposite turn.
        const Matrix3 roundTrip = Engine::RotationMatrix3(a) * asMatrix;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(roundTrip.Get(i, j), i == j ? 1.0f : 0.0f, 1e-6f);
        }
        for (const Vector2& p : points) {
            const Vector2 there = Engine::RotationMatrix3(a).TransformPoint(p);
            // Rotating each point with RotationMatrix3 and then with the Transform2D brings it
            // back to where it started.
            ExpectPointNear(rotation.TransformPoint(there), p.x, p.y, 1e-5f);
        }
    }
}

TEST(Matrix3Test, RowGivesAssignableElements) {
    Matrix3 m;
    m.Row(2)[0] = 4.0f;
    m.Row(2)[1] = -3.0f;
    m.Row(0)[1] = 0.5f;
    EXPECT_FLOAT_EQ(m.Get(2, 0), 4.0f);
    EXPECT_FLOAT_EQ(m.Get(0, 1), 0.5f);
    // The default matrix is the identity, so (2, 1, 1) maps to x = 2 + 4 = 6 and y = 2 * 0.5 + 1 -
    // 3 = -1.
    ExpectPointNear(m.TransformPoint(Vector2(2.0f, 1.0f)), 6.0f, -1.0f);
}

TEST(Matrix4Test, DefaultAndSharedIdentity) {
    const Matrix4 fresh;
    for (int i = 0; i < 16; ++i) {
        // Indices 0, 5, 10 and 15 are the diagonal of the 16 stored floats.
        const float expected = (i % 5 == 0) ? 1.0f : 0.0f;
        EXPECT_EQ(fresh.Data()[i], expected) << i;
        EXPECT_EQ(Engine::IdentityMatrix4.Data()[i], expected) << i;
    }
}

TEST(Matrix4Test, TranslationSitsInRowThreeAndProductsApplyLeftFirst) {
    const Matrix4 t = Engine::TranslationMatrix4(1.0f, 2.0f, 3.0f);
    // Translation fills Data()[12..14], which is row 3 of the row-major storage, as Element(3, 0)
    // below confirms.
    EXPECT_EQ(t.Data()[12], 1.0f);
    EXPECT_EQ(t.Data()[13], 2.0f);
    EXPECT_EQ(t.Data()[14], 3.0f);
    EXPECT_EQ(t.Data()[15], 1.0f);

    const float point[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float out[4];
    // Translate then scale: (1, 1, 1) moves to (2, 3, 4), then scales to (4, 9, 16).
    MapPoint4(t * Engine::ScaleMatrix4(2.0f, 3.0f, 4.0f), point, out);
    EXPECT_FLOAT_EQ(out[0], 4.0f);
    EXPECT_FLOAT_EQ(out[1], 9.0f);
    EXPECT_FLOAT_EQ(out[2], 16.0f);
    EXPECT_FLOAT_EQ(out[3], 1.0f);

    Matrix4 scaleFirst = Engine::ScaleMatrix4(2.0f, 3.0f, 4.0f);
    // Scale then translate: (2, 3, 4) plus (1, 2, 3) gives (3, 5, 7).
    scaleFirst *= t;
    MapPoint4(scaleFirst, point, out);
    EXPECT_FLOAT_EQ(out[0], 3.0f);
    EXPECT_FLOAT_EQ(out[1], 5.0f);
    EXPECT_FLOAT_EQ(out[2], 7.0f);

    Matrix4 m;
    m.Element(3, 0) = 9.0f;
    EXPECT_EQ(m.Data()[12], 9.0f);
}

TEST(Matrix4Test, RotationZMatchesTheMatrix3Sense) {
    const float a = 0.7f;
    const Matrix4 r = Engine::RotationMatrix4Z(a);
    const Matrix3 r3 = Engine::RotationMatrix3(a);
    Matrix4 set = Engine::TranslationMatrix4(5.0f, 5.0f, 5.0f);
    // SetRotationZ replaces the whole matrix, so the expectations below require the translation
    // row to return to (0, 0, 0, 1).
    set.SetRotationZ(a);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float expected = (i == j) ? 1.0f : 0.0f;
            // Only the upper-left 2 by 2 block comes from the Matrix3 rotation; every other
            // element is the identity's.
            if (i < 2 && j < 2) expected = r3.Get(i, j);
            EXPECT_FLOAT_EQ(r.Element(i, j), expected) << i << "," << j;
            EXPECT_FLOAT_EQ(set.Element(i, j), expected) << i << "," << j;
        }
    }
}
