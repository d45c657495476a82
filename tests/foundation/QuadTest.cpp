/*
 * Exercises Quad, whose four corners p0 to p3 a rectangle sets clockwise from the top left. It
 * covers corner lookup, including indexes outside 0 to 3, the one-step corner turn, and MapQuad,
 * which places a quad given in unit coordinates onto another quad.
 */
#include "foundation/Quad.h"

#include <gtest/gtest.h>

using Engine::Quad;
using Engine::Vector2;

namespace {

// Compares corners 0 to 3 in order, with the corner index shown in any failure trace.
void ExpectCorners(const Quad& q, const Vector2 (&expected)[4]) {
    for (unsigned i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(q.GetCorner(i).x, expected[i].x);
        EXPECT_FLOAT_EQ(q.GetCorner(i).y, expected[i].y);
    }
}

}  // namespace

TEST(QuadTest, RectangleCornersRunClockwiseFromTopLeft) {
    ExpectCorners(Quad(10, 20, 100, 50), {{10, 20}, {110, 20}, {110, 70}, {10, 70}});
    Quad q;
    ExpectCorners(q, {{0, 0}, {0, 0}, {0, 0}, {0, 0}});
    q.SetRect(1, 2, 3, 4);
    ExpectCorners(q, {{1, 2}, {4, 2}, {4, 6}, {1, 6}});
}

// Negative numbers cast to unsigned become very large indexes, so they also fall outside 0 to 3.
TEST(QuadTest, GetCornerOutsideZeroToThreeIsTheZeroVector) {
    const Quad q(10, 20, 100, 50);
    const int bad[] = {4, 5, -1, -4};
    for (int i : bad) {
        SCOPED_TRACE(i);
        const Vector2 c = q.GetCorner(static_cast<unsigned>(i));
        EXPECT_EQ(c.x, 0.0f);
        EXPECT_EQ(c.y, 0.0f);
    }
}

// One turn moves each corner along one place, so the new p0 is the old p3, (0,1). Four turns give
// back the start.
TEST(QuadTest, RotateCornersTurnsOneStepAndFourStepsReturn) {
    Quad q(0, 0, 2, 1);
    q.RotateCorners();
    ExpectCorners(q, {{0, 1}, {0, 0}, {2, 0}, {2, 1}});
    q.RotateCorners();
    q.RotateCorners();
    q.RotateCorners();
    ExpectCorners(q, {{0, 0}, {2, 0}, {2, 1}, {0, 1}});
}

TEST(QuadTest, MapQuadPutsUnitCoordinatesOntoTheQuad) {
    const Quad target(10, 20, 100, 50);
    // The whole unit square gives the quad itself.
    ExpectCorners(target.MapQuad(Quad(0, 0, 1, 1)), {{10, 20}, {110, 20}, {110, 70}, {10, 70}});
    // The right half.
    ExpectCorners(target.MapQuad(Quad(0.5f, 0, 0.5f, 1)),
                  {{60, 20}, {110, 20}, {110, 70}, {60, 70}});

    // A sheared destination: p1 - p0 = (4, 2), p3 - p0 = (1, 3).
    Quad sheared;
    sheared.p0 = Vector2(1, 1);
    sheared.p1 = Vector2(5, 3);
    sheared.p2 = Vector2(6, 6);
    sheared.p3 = Vector2(2, 4);
    // This destination is a parallelogram, so the unit point (u, v) lands at p0 + u(p1 - p0) +
    // v(p3 - p0). For (0.25, 0.5) that is (1,1) + (1,0.5) + (0.5,1.5) = (2.5, 3).
    ExpectCorners(sheared.MapQuad(Quad(0.25f, 0.5f, 0.5f, 0.5f)),
                  {{2.5f, 3}, {4.5f, 4}, {5, 5.5f}, {3, 4.5f}});

    // A turned unit quad keeps its turn on the destination.
    Quad turned(0, 0, 1, 1);
    turned.RotateCorners();
    // Each corner of the turned quad is mapped on its own, so the result keeps the turned order
    // and starts at the bottom left, (10, 70).
    ExpectCorners(target.MapQuad(turned), {{10, 70}, {10, 20}, {110, 20}, {110, 70}});
}
