/*
 * Checks FloatRect: overlap and intersection of rectangle pairs in both orders, scaling, and the
 * axis-aligned bounds of a rectangle under a 2D transform. Each rectangle is x, y, width and
 * height.
 */
#include "foundation/FloatRect.h"

#include <gtest/gtest.h>

#include "foundation/Transform2D.h"

using Engine::FloatRect;

namespace {

void ExpectRect(const FloatRect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

struct PairCase {
    const char* name;
    FloatRect a;
    FloatRect b;
    bool overlap;
    FloatRect intersection;
};

// Overlap is strict: rectangles that only share an edge or a corner do not overlap, yet their
// intersection is the shared line or point, with zero width or height. Rectangles wholly apart
// intersect in the all-zero rectangle. A zero-size rectangle inside another counts as overlapping.
const PairCase kPairCases[] = {
    {"share the right edge", {0, 0, 10, 10}, {10, 0, 10, 10}, false, {10, 0, 0, 10}},
    {"share the bottom edge", {0, 0, 10, 10}, {0, 10, 10, 10}, false, {0, 10, 10, 0}},
    {"share one corner", {0, 0, 10, 10}, {10, 10, 5, 5}, false, {10, 10, 0, 0}},
    {"apart", {0, 0, 10, 10}, {20, 20, 5, 5}, false, {0, 0, 0, 0}},
    {"apart in x only", {0, 0, 10, 10}, {11, 2, 5, 5}, false, {0, 0, 0, 0}},
    {"overlap", {0, 0, 10, 10}, {5, 5, 10, 10}, true, {5, 5, 5, 5}},
    {"contained", {0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}},
    {"negative origin", {-10, -10, 15, 15}, {0, 0, 10, 10}, true, {0, 0, 5, 5}},
    {"zero-size inside", {0, 0, 10, 10}, {5, 5, 0, 0}, true, {5, 5, 0, 0}},
};

}  // namespace

TEST(FloatRectTest, OverlapAndIntersectionTable) {
    for (const PairCase& c : kPairCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Engine::RectsOverlap(c.a, c.b), c.overlap);
        EXPECT_EQ(Engine::RectsOverlap(c.b, c.a), c.overlap);
        const FloatRect& e = c.intersection;
        ExpectRect(c.a.Intersect(c.b), e.x, e.y, e.width, e.height);
        ExpectRect(c.b.Intersect(c.a), e.x, e.y, e.width, e.height);
    }
}

TEST(FloatRectTest, ScaleMultipliesPositionAndSize) {
    FloatRect r(2, 3, 4, 5);
    r.Scale(Engine::Vector2(2.0f, -1.0f));
    // Scaling by (2, -1) multiplies x and width by 2, and y and height by -1; the negative height
    // is kept as it is.
    ExpectRect(r, 4, -3, 8, -5);
    r.Set(1, 2, 3, 4);
    ExpectRect(r, 1, 2, 3, 4);
    ExpectRect(FloatRect(), 0, 0, 0, 0);
}

TEST(FloatRectTest, TransformedBoundsUnderQuarterTurnSwapsTheSides) {
    Engine::Transform2D quarter;
    quarter.MakeRotation(3.14159265f / 2);
    // Corners (0,0), (10,0), (0,20) and (10,20) map to (0,0), (0,-10), (20,0) and (20,-10), which
    // span x 0 to 20 and y -10 to 0.
    const FloatRect r = FloatRect(0, 0, 10, 20).TransformedBounds(quarter);
    // (x, y) maps to (y, -x): a 20 x 10 box above the x axis.
    EXPECT_NEAR(r.x, 0.0f, 1e-5f);
    EXPECT_NEAR(r.y, -10.0f, 1e-5f);
    EXPECT_NEAR(r.width, 20.0f, 1e-5f);
    EXPECT_NEAR(r.height, 10.0f, 1e-5f);

    Engine::Transform2D degrees;
    degrees.MakeRotationDegrees(90.0f);
    // The translation applies after the rotation and moves the rotated box from (0, -10) to (100,
    // 40).
    degrees.AppendTranslation(100.0f, 50.0f);
    const FloatRect moved = FloatRect(0, 0, 10, 20).TransformedBounds(degrees);
    EXPECT_NEAR(moved.x, 100.0f, 1e-4f);
    EXPECT_NEAR(moved.y, 40.0f, 1e-4f);
    EXPECT_NEAR(moved.width, 20.0f, 1e-4f);
    EXPECT_NEAR(moved.height, 10.0f, 1e-4f);
}

TEST(FloatRectTest, TransformedBoundsUnderScaleAndIdentity) {
    ExpectRect(FloatRect(1, 2, 3, 4).TransformedBounds(Engine::IdentityTransform), 1, 2, 3, 4);

    Engine::Transform2D mirror;
    mirror.MakeScale(-2.0f, 0.5f);
    // x from 1 to 4 scaled by -2 spans -8 to -2, width 6; y from 2 to 6 scaled by 0.5 spans 1 to
    // 3, height 2.
    ExpectRect(FloatRect(1, 2, 3, 4).TransformedBounds(mirror), -8, 1, 6, 2);
}
