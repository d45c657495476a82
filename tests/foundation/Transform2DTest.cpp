/*
 * Tests Transform2D, a 3x3 affine matrix that also records its scales and rotation angle apart
 * from the matrix entries. Points map as row vectors, so the translation sits in the third row.
 * The tests build transforms with Make, Append and Set calls, combine them with Concatenate (this
 * transform first), invert them, compare records with SameDecomposition, and convert them to
 * renderer Matrix3 and Matrix4. Sample yields a transform with scale, rotation and translation all
 * set. kWrapCases pairs angles with the value the recorded rotation must wrap to in [0, 2 pi).
 */
#include "foundation/Transform2D.h"

#include <gtest/gtest.h>

#include <cmath>

using Engine::Matrix3;
using Engine::Matrix4;
using Engine::Transform2D;
using Engine::Vector2;

namespace {

// 2 pi rounded to float; it is the bound the recorded angle must stay below.
constexpr float kTwoPi = 6.2831855f;
// Pi rounded to float and widened to double, so that Radians(90.0) equals the angle
// MakeRotationDegrees(90) records, as the quarter-turn test compares exactly.
constexpr double kPiAsDouble = 3.1415927410125732;

float Radians(double degrees) {
    // Computed in double and rounded to float once.
    return static_cast<float>(degrees * kPiAsDouble / 180.0);
}

void ExpectPointNear(const Vector2& actual, float x, float y, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, x, tolerance);
    EXPECT_NEAR(actual.y, y, tolerance);
}

void ExpectMatrixNear(const Transform2D& t, const float (&expected)[3][3], float tolerance) {
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(t.m[i][j], expected[i][j], tolerance) << i << j;
    }
}

void ExpectIdentity(const Transform2D& t) {
    // Zero tolerance: every identity entry must be exact.
    ExpectMatrixNear(t, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0.0f);
    EXPECT_EQ(t.GetScale().x, 1.0f);
    EXPECT_EQ(t.GetScale().y, 1.0f);
    EXPECT_EQ(t.GetRotation(), 0.0f);
}

// A transform with every part set, for the operations that keep or drop parts.
Transform2D Sample() {
    Transform2D t;
    // Scale, then rotation, then translation, so points are scaled, turned and then moved.
    t.MakeScale(2.0f, 3.0f);
    t.AppendRotationDegrees(30.0f);
    t.AppendTranslation(7.0f, 8.0f);
    return t;
}

struct WrapCase {
    float angle;
    float expected;
};

// The wraps add or remove whole turns: -pi/2 gains one turn, -7 gains two, 7 loses one, and 100
// keeps its fmod remainder.
const WrapCase kWrapCases[] = {
    {0.0f, 0.0f},
    {1.0f, 1.0f},
    {-3.14159265f / 2, 3.0f * 3.14159265f / 2},
    {kTwoPi, 0.0f},
    {-kTwoPi, 0.0f},
    {7.0f, 7.0f - kTwoPi},
    {-7.0f, 2 * kTwoPi - 7.0f},
    {100.0f, std::fmod(100.0f, kTwoPi)},
    // Adding 2 pi to a tiny negative remainder rounds to 2 pi itself.
    {-1e-8f, 0.0f},
};

}  // namespace

TEST(Transform2DTest, IdentityFromEveryEntryPoint) {
    ExpectIdentity(Transform2D());
    ExpectIdentity(Engine::IdentityTransform);
    Transform2D t = Sample();
    t.SetIdentity();
    ExpectIdentity(t);
    Transform2D u = Sample();
    Engine::MakeIdentityTransform(u);
    ExpectIdentity(u);
    EXPECT_TRUE(u.IsUnscaledUnrotated());
}

TEST(Transform2DTest, ZeroClearsTheScalesToo) {
    Transform2D t = Sample();
    t.Zero();
    // Zero also clears the recorded scales, so the result does not count as unscaled.
    ExpectMatrixNear(t, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0.0f);
    EXPECT_EQ(t.GetScale().x, 0.0f);
    EXPECT_EQ(t.GetScale().y, 0.0f);
    EXPECT_EQ(t.GetRotation(), 0.0f);
    EXPECT_FALSE(t.IsUnscaledUnrotated());
}

TEST(Transform2DTest, RotationAngleWrapsIntoZeroToTwoPi) {
    for (const WrapCase& c : kWrapCases) {
        SCOPED_TRACE(c.angle);
        Transform2D t;
        t.MakeRotation(c.angle);
        // The value is compared with a tolerance, but the range bounds are checked exactly.
        EXPECT_NEAR(t.GetRotation(), c.expected, 1e-5f);
        EXPECT_GE(t.GetRotation(), 0.0f);
        EXPECT_LT(t.GetRotation(), kTwoPi);
        EXPECT_EQ(t.GetScale().x, 1.0f);
        EXPECT_EQ(t.GetScale().y, 1.0f);
    }
}

TEST(Transform2DTest, MakeRotationTurnsPlusXTowardMinusY) {
    Transform2D t;
    t.MakeRotation(0.5f);
    // Zero tolerance: the entries are exactly the float cos and sin of the angle, with -sin above
    // the diagonal.
    ExpectMatrixNear(
        t, {{std::cos(0.5f), -std::sin(0.5f), 0}, {std::sin(0.5f), std::cos(0.5f), 0}, {0, 0, 1}},
        0.0f);

    Transform2D quarter;
    quarter.MakeRotationDegrees(90.0f);
    EXPECT_EQ(quarter.GetRotation(), Radians(90.0));
    // A quarter turn sends +x to -y and +y to +x.
    ExpectPointNear(quarter.TransformPoint(Vector2(1, 0)), 0, -1, 1e-6f);
    ExpectPointNear(quarter.TransformPoint(Vector2(0, 1)), 1, 0, 1e-6f);
}

TEST(Transform2DTest, ConcatenatedAnglesWrap) {
    Transform2D a, b, result;
    a.MakeRotation(Radians(350.0));
    b.MakeRotation(Radians(20.0));
    a.Concatenate(b, result);
    // 350 + 20 = 370 degrees, which wraps to 10.
    EXPECT_NEAR(result.GetRotation(), Radians(10.0), 1e-5f);
    ExpectPointNear(result.TransformPoint(Vector2(1, 0)), std::cos(Radians(10.0)),
                    -std::sin(Radians(10.0)), 1e-5f);
    // The inputs are left alone.
    EXPECT_NEAR(a.GetRotation(), Radians(350.0), 1e-6f);
}

TEST(Transform2DTest, ConcatenateAppliesThisFirstAndMultipliesScales) {
    Transform2D move, scale, result;
    move.MakeTranslation(5, 0);
    scale.MakeScale(2, 3);
    move.Concatenate(scale, result);
    // Move first, then scale: (1,1) becomes (6,1) and then (12,3). In the reverse order below,
    // (1,1) becomes (2,3) and then (7,3).
    ExpectPointNear(result.TransformPoint(Vector2(1, 1)), 12, 3);
    EXPECT_EQ(result.GetScale().x, 2.0f);
    EXPECT_EQ(result.GetScale().y, 3.0f);

    scale.Concatenate(move, result);
    ExpectPointNear(result.TransformPoint(Vector2(1, 1)), 7, 3);

    Transform2D twice;
    scale.Concatenate(scale, twice);
    // Recorded scales multiply per axis: 2 * 2 and 3 * 3.
    EXPECT_EQ(twice.GetScale().x, 4.0f);
    EXPECT_EQ(twice.GetScale().y, 9.0f);
}

TEST(Transform2DTest, ConcatenateIntoOneOfItsInputsGivesTheSameProduct) {
    const Transform2D a = Sample();
    Transform2D b;
    b.MakeRotation(1.25f);
    b.SetTranslation(-3, 4);
    Transform2D expected;
    a.Concatenate(b, expected);

    // Writing the product into either input must match the separate-output result exactly, in both
    // the entries and the record.
    Transform2D intoThis = a;
    intoThis.Concatenate(b, intoThis);
    Transform2D intoOther = b;
    a.Concatenate(intoOther, intoOther);
    for (const Transform2D* t : {&intoThis, &intoOther}) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) EXPECT_EQ(t->m[i][j], expected.m[i][j]);
        }
        EXPECT_TRUE(t->SameDecomposition(expected));
    }
}

TEST(Transform2DTest, AppendTranslationMovesAfterTheRotation) {
    Transform2D t;
    t.MakeRotationDegrees(90.0f);
    const Vector2 before = t.TransformPoint(Vector2(3, 2));
    t.AppendTranslation(5, 0);
    const Vector2 after = t.TransformPoint(Vector2(3, 2));
    // The point moves by exactly (5, 0) along the world axes, not along the rotated x axis.
    EXPECT_NEAR(after.x - before.x, 5.0f, 1e-5f);
    EXPECT_NEAR(after.y - before.y, 0.0f, 1e-5f);
    EXPECT_EQ(t.GetRotation(), Radians(90.0));
    EXPECT_EQ(t.GetScale().x, 1.0f);
    EXPECT_EQ(t.GetScale().y, 1.0f);
}

TEST(Transform2DTest, AppendScaleAndRotationKeepTheRecordInStep) {
    Transform2D t;
    t.AppendScale(2, 3);
    t.AppendRotationDegrees(30);
    t.AppendScale(0.5f, 4);
    t.AppendRotationDegrees(45);
    // Scales multiply per axis (2 * 0.5 and 3 * 4), and angles add (30 + 45).
    EXPECT_FLOAT_EQ(t.GetScale().x, 1.0f);
    EXPECT_FLOAT_EQ(t.GetScale().y, 12.0f);
    EXPECT_NEAR(t.GetRotation(), Radians(75.0), 1e-6f);
    EXPECT_FALSE(t.IsUnscaledUnrotated());
}

TEST(Transform2DTest, SetAbsoluteRotationKeepsTranslationAndScale) {
    Transform2D t = Sample();
    t.SetAbsoluteRotationDegrees(90.0f);
    EXPECT_NEAR(t.GetRotation(), Radians(90.0), 1e-6f);
    EXPECT_FLOAT_EQ(t.GetScale().x, 2.0f);
    EXPECT_FLOAT_EQ(t.GetScale().y, 3.0f);
    EXPECT_EQ(t.GetTranslation().x, 7.0f);
    EXPECT_EQ(t.GetTranslation().y, 8.0f);
    // Scaled to (2, 0), turned a quarter, moved by (7, 8).
    ExpectPointNear(t.TransformPoint(Vector2(1, 0)), 7, 6);
    // (0,1) is scaled to (0,3), the quarter turn sends it to (3,0), and the translation gives
    // (10,8).
    ExpectPointNear(t.TransformPoint(Vector2(0, 1)), 10, 8);

    // Turning back below the current angle wraps through 2 pi.
    t.SetAbsoluteRotation(0.25f);
    EXPECT_NEAR(t.GetRotation(), 0.25f, 1e-6f);
    // The origin still maps to the translation, so setting the angle left the translation in
    // place.
    ExpectPointNear(t.TransformPoint(Vector2(0, 0)), 7, 8);
}

TEST(Transform2DTest, InvertUndoesTheMapping) {
    const Transform2D samples[] = {Sample(), Transform2D()};
    const Vector2 points[] = {{0, 0}, {1, 0}, {-4, 9.5f}};
    for (const Transform2D& s : samples) {
        Transform2D inverse = s;
        inverse.Invert();
        for (const Vector2& p : points) {
            // Both the full sample and the identity must send each point back to where it started.
            ExpectPointNear(inverse.TransformPoint(s.TransformPoint(p)), p.x, p.y);
        }
    }

    // A rotation inverts to the rotation the other way, i.e. RotationMatrix3.
    Transform2D r;
    r.MakeRotation(0.8f);
    r.Invert();
    Matrix3 asMatrix;
    r.ToMatrix3(asMatrix);
    // The inverse of MakeRotation(a) equals RotationMatrix3(a), so the two turn in opposite
    // senses.
    const Matrix3 other = Engine::RotationMatrix3(0.8f);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(asMatrix.Get(i, j), other.Get(i, j), 1e-6f);
    }
}

TEST(Transform2DTest, InvertOfNearSingularMatricesUsesThePositiveFloor) {
    Transform2D zero;
    zero.Zero();
    // An all-zero matrix stays all zero after inversion instead of becoming infinite or NaN.
    zero.Invert();
    ExpectMatrixNear(zero, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0.0f);

    // Determinant -0.0005: divided by +0.001, so the signs come out as below.
    Transform2D tiny;
    tiny.m[0][0] = -0.0005f;
    tiny.Invert();
    // The cofactors on the diagonal are 1, -0.0005 and -0.0005; dividing each by the floor of
    // +0.001 gives 1000, -0.5 and -0.5.
    ExpectMatrixNear(tiny, {{1000, 0, 0}, {0, -0.5f, 0}, {0, 0, -0.5f}}, 1e-3f);

    // Just above the floor divides by the true determinant.
    Transform2D small;
    small.MakeScale(0.002f, 1.0f);
    small.Invert();
    // A determinant of 0.002 is above the floor, so m[0][0] becomes 1 / 0.002 = 500.
    EXPECT_NEAR(small.m[0][0], 500.0f, 1e-2f);
    EXPECT_NEAR(small.m[1][1], 1.0f, 1e-6f);
}

TEST(Transform2DTest, InvertKeepsTheRecordedScalesAndAngle) {
    Transform2D t = Sample();
    const float angle = t.GetRotation();
    t.Invert();
    EXPECT_EQ(t.GetScale().x, 2.0f);
    EXPECT_EQ(t.GetScale().y, 3.0f);
    // Invert changes only the matrix entries; the record keeps the forward transform's scales and
    // angle.
    EXPECT_EQ(t.GetRotation(), angle);
}

TEST(Transform2DTest, SameDecompositionIgnoresTheLinearEntries) {
    const Transform2D base = Sample();
    Transform2D sheared = base;
    sheared.m[0][1] += 0.5f;
    sheared.m[1][0] -= 0.25f;
    // SameDecomposition compares the translation, the recorded scales and the angle, so changing
    // only the 2x2 entries still compares equal.
    EXPECT_TRUE(base.SameDecomposition(sheared));

    Transform2D moved = base;
    moved.SetTranslation(Vector2(7, 8.5f));
    EXPECT_FALSE(base.SameDecomposition(moved));

    Transform2D scaled = base;
    scaled.AppendScale(1, 1.5f);
    // The translation is restored so that only the recorded scale differs.
    scaled.SetTranslation(base.GetTranslation());
    EXPECT_FALSE(base.SameDecomposition(scaled));

    Transform2D turned = base;
    turned.SetAbsoluteRotationDegrees(31);
    EXPECT_FALSE(base.SameDecomposition(turned));
}

TEST(Transform2DTest, UnscaledUnrotatedNeedsExactValues) {
    Transform2D t;
    t.MakeTranslation(40, 50);
    EXPECT_TRUE(t.IsUnscaledUnrotated());
    // A full turn wraps to 0, so it counts as unrotated.
    t.MakeRotation(kTwoPi);
    EXPECT_TRUE(t.IsUnscaledUnrotated());
    t.MakeScale(1.0f, std::nextafter(1.0f, 2.0f));
    // One float step above 1 is enough to fail, because the check is exact.
    EXPECT_FALSE(t.IsUnscaledUnrotated());
    t.MakeRotation(1e-7f);
    EXPECT_FALSE(t.IsUnscaledUnrotated());
}

TEST(Transform2DTest, ConvertsToRendererMatrices) {
    Transform2D t = Sample();
    t.m[0][2] = 0.25f;  // third column is carried over by ToMatrix3 only
    Matrix3 m3;
    t.ToMatrix3(m3);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_EQ(m3.Get(i, j), t.m[i][j]);
    }

    Matrix4 m4 = Engine::ScaleMatrix4(9, 9, 9);
    // Filling m4 beforehand with a scale and a stray element shows that ToMatrix4 overwrites all
    // sixteen entries.
    m4.Element(2, 3) = 5;
    t.ToMatrix4(m4);
    // The 2x2 part and the translation row go to rows 0, 1 and 3, and the z row and column come
    // out as identity.
    const float expected[4][4] = {{t.m[0][0], t.m[0][1], 0, 0},
                                  {t.m[1][0], t.m[1][1], 0, 0},
                                  {0, 0, 1, 0},
                                  {t.m[2][0], t.m[2][1], 0, 1}};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) EXPECT_EQ(m4.Element(i, j), expected[i][j]) << i << j;
    }
}
