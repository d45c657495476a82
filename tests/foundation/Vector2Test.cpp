/*
 * Checks Vector2 normalizing, arithmetic and exact inequality, and Vector3 cross and dot products,
 * subtraction, indexed component access and normalizing. Most expectations are small hand-computed
 * values, and float fields are compared with EXPECT_FLOAT_EQ.
 */
#include "foundation/Vector2.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/Vector3.h"

using Engine::Vector2;
using Engine::Vector3;

namespace {

// Pairs an input with the vector that both Normalized and Normalize must give for it. A zero input
// is expected to come back as zero.
struct NormalizeCase {
    Vector2 in;
    Vector2 expected;
};

// Each input divided by its length: (3,4) has length 5, which gives (0.6,0.8). (-0.5,1.2) has
// length 1.3, which gives (-5/13,12/13).
const NormalizeCase kNormalizeCases[] = {
    {{0.0f, 0.0f}, {0.0f, 0.0f}},
    {{3.0f, 4.0f}, {0.6f, 0.8f}},
    {{-5.0f, 0.0f}, {-1.0f, 0.0f}},
    {{-0.5f, 1.2f}, {-5.0f / 13.0f, 12.0f / 13.0f}},
};

}  // namespace

TEST(Vector2Test, NormalizedAndNormalizeGiveUnitVectorsAndKeepZero) {
    for (const NormalizeCase& c : kNormalizeCases) {
        // Tags any failure with the input, since all cases run inside one test.
        SCOPED_TRACE(testing::Message() << "(" << c.in.x << ", " << c.in.y << ")");
        const Vector2 copy = c.in.Normalized();
        EXPECT_FLOAT_EQ(copy.x, c.expected.x);
        EXPECT_FLOAT_EQ(copy.y, c.expected.y);

        // Works on a copy so the in-place call is checked against the same expectation as the
        // returned copy.
        Vector2 inPlace = c.in;
        inPlace.Normalize();
        EXPECT_FLOAT_EQ(inPlace.x, c.expected.x);
        EXPECT_FLOAT_EQ(inPlace.y, c.expected.y);
    }
}

TEST(Vector2Test, OperandOrderAndScaling) {
    const Vector2 a(5.0f, 7.0f);
    const Vector2 b(2.0f, 3.0f);
    // Equality goes through operator!= only, so each check passes when != reports false for equal
    // components.
    EXPECT_FALSE(a.Subtract(b) != Vector2(3.0f, 4.0f));
    EXPECT_FALSE((a - b) != a.Subtract(b));
    EXPECT_FALSE(a.Add(b) != Vector2(7.0f, 10.0f));
    // The scalar comes first: 2 * (5,7) = (10,14).
    EXPECT_FALSE(Engine::ScaleVector(2.0f, a) != Vector2(10.0f, 14.0f));
    EXPECT_FALSE(a.DividedBy(2.0f) != Vector2(2.5f, 3.5f));
    EXPECT_FALSE(a.Negated() != Vector2(-5.0f, -7.0f));
    // 5*2 + 7*3 = 31.
    EXPECT_FLOAT_EQ(a.Dot(b), 31.0f);
    EXPECT_FLOAT_EQ(Vector2(3.0f, 4.0f).Length(), 5.0f);
    EXPECT_FLOAT_EQ(Vector2(3.0f, 4.0f).Magnitude(), 5.0f);
    EXPECT_FLOAT_EQ(Vector2(3.0f, 4.0f).LengthSquared(), 25.0f);

    Vector2 scaled = a;
    // Scale multiplies per component: (5*2, 7*3) = (10,21).
    scaled.Scale(b);
    EXPECT_FALSE(scaled != Vector2(10.0f, 21.0f));
}

TEST(Vector2Test, InequalityIsExact) {
    // nextafter yields the adjacent float, so != must compare without any tolerance.
    EXPECT_TRUE(Vector2(1.0f, 2.0f) != Vector2(1.0f, std::nextafter(2.0f, 3.0f)));
    EXPECT_TRUE(Vector2(1.0f, 2.0f) != Vector2(std::nextafter(1.0f, 0.0f), 2.0f));
    // IEEE +0 and -0 compare equal, and a NaN component never equals itself.
    EXPECT_FALSE(Vector2(0.0f, 0.0f) != Vector2(-0.0f, -0.0f));
    const float nan = std::nanf("");
    EXPECT_TRUE(Vector2(nan, 0.0f) != Vector2(nan, 0.0f));
}

TEST(Vector3Test, CrossIsRightHandedAndComponentsAreAssignable) {
    const Vector3 x(1.0f, 0.0f, 0.0f);
    const Vector3 y(0.0f, 1.0f, 0.0f);
    // x cross y must be +z, and swapping the operands must give -z.
    const Vector3 z = x.Cross(y);
    EXPECT_FLOAT_EQ(z.x, 0.0f);
    EXPECT_FLOAT_EQ(z.y, 0.0f);
    EXPECT_FLOAT_EQ(z.z, 1.0f);
    const Vector3 minusZ = y.Cross(x);
    EXPECT_FLOAT_EQ(minusZ.z, -1.0f);

    const Vector3 d = Vector3(5.0f, 7.0f, 9.0f).Subtract(Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_FLOAT_EQ(d.x, 4.0f);
    EXPECT_FLOAT_EQ(d.y, 5.0f);
    EXPECT_FLOAT_EQ(d.z, 6.0f);
    // (4,5,6) dot (1,1,1) = 15.
    EXPECT_FLOAT_EQ(d.Dot(Vector3(1.0f, 1.0f, 1.0f)), 15.0f);

    Vector3 v;
    // ComponentAt must return a reference that can be assigned, with indices 0, 1, 2 reaching x,
    // y, z.
    v.ComponentAt(0) = 1.0f;
    v.ComponentAt(1) = 2.0f;
    v.ComponentAt(2) = 3.0f;
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.y, 2.0f);
    EXPECT_FLOAT_EQ(v.z, 3.0f);
}

TEST(Vector3Test, NormalizeGivesUnitLengthAndKeepsZero) {
    Vector3 v(2.0f, 3.0f, 6.0f);
    v.Normalize();
    EXPECT_FLOAT_EQ(v.x, 2.0f / 7.0f);
    EXPECT_FLOAT_EQ(v.y, 3.0f / 7.0f);
    EXPECT_FLOAT_EQ(v.z, 6.0f / 7.0f);

    Vector3 zero;
    zero.Normalize();
    // Exact comparison, so a zero-length vector must not pick up NaN from Normalize.
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
}
