/*
 * Tests TriangleClipper::Clip, which takes a number of triangles from a flat vertex array, writes
 * the clipped triangle list into an output vector, and returns false only when every triangle was
 * kept whole. Table cases check the output positions for each way a triangle can meet an edge.
 * Other tests check how colours, texture coordinates and z are carried across cuts, that an
 * untouched list is copied exactly, that bad counts give an empty result, and how ClipLine
 * measures distance and intersects segments. A seeded random test compares the clipped area with a
 * double-precision polygon clip. It keeps every vertex and cut clear of the 0.01 band around each
 * edge line, where the clipper keeps what lies on the line.
 */
#include "graphics/TriangleClipper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/ClipLine.h"

namespace Engine {
namespace {

// z is always 0 and both colours default to opaque white, so the table cases differ only in
// position.
QuadVertex V(float x, float y, float u = 0.0f, float v = 0.0f, uint32_t color = 0xFFFFFFFFu,
             uint32_t swapped = 0xFFFFFFFFu) {
    QuadVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.z = 0.0f;
    vertex.color = color;
    vertex.u = u;
    vertex.v = v;
    vertex.swappedColor = swapped;
    return vertex;
}

// Prints each vertex as "(x,y)" with %g, so 0.005 prints as written and whole numbers print
// without a decimal point; comparing these strings checks the order and count of vertices as well
// as their places.
std::string Positions(const std::vector<QuadVertex>& vertices) {
    std::string text;
    for (const QuadVertex& v : vertices) {
        char point[48];
        std::snprintf(point, sizeof point, "(%g,%g)", static_cast<double>(v.x),
                      static_cast<double>(v.y));
        text += point;
    }
    return text;
}

struct ClipCase {
    const char* what;
    std::vector<QuadVertex> input;
    // The expected return of Clip; in these cases it is false only when every triangle came
    // through whole.
    bool clipped;
    // Expected output positions in order; an empty string means every triangle was dropped.
    const char* expected;  // output positions
};

TEST(TriangleClipperTest, Cases) {
    // The rectangle spans 0 to 100 on both axes. Worked case: from (10,50) to (-10,40) the edge
    // reaches x = 0 at t = 0.5, giving (0,45); from (-10,60) back to (10,50) it gives (0,55). When
    // two vertices are inside, the four-sided remainder comes out as two triangles.
    const FloatRect rect(0, 0, 100, 100);
    const ClipCase cases[] = {
        {"no triangles", {}, true, ""},
        {"wholly inside", {V(10, 10), V(90, 10), V(50, 90)}, false, "(10,10)(90,10)(50,90)"},
        {"within 0.01 of every edge counts as inside",
         {V(0.005f, 0.005f), V(99.995f, 0.005f), V(50, 99.995f)},
         false,
         "(0.005,0.005)(99.995,0.005)(50,99.995)"},
        {"all outside the left edge", {V(-10, 10), V(-20, 10), V(-10, 20)}, true, ""},
        {"outside or within 0.01 of the left edge",
         {V(-5, 10), V(0.005f, 20), V(-1, 30)},
         true,
         ""},
        {"one vertex inside the left edge",
         {V(10, 50), V(-10, 40), V(-10, 60)},
         true,
         "(10,50)(0,45)(0,55)"},
        {"two vertices inside the left edge",
         {V(-10, 50), V(10, 40), V(10, 60)},
         true,
         "(0,55)(0,45)(10,60)(0,45)(10,40)(10,60)"},
        {"one edge crosses, the third vertex on the line",
         {V(10, 50), V(-10, 50), V(0, 80)},
         true,
         "(10,50)(0,50)(0,80)"},
        // A triangle outside the edge but for a vertex on the line is
        // dropped, not drawn outside the rectangle.
        {"two outside and one on the line, in a list with inside vertices",
         {V(-5, 10), V(-5, 20), V(0.005f, 15), V(10, 10), V(20, 10), V(10, 20)},
         true,
         "(10,10)(20,10)(10,20)"},
        {"two on the line and one inside is kept whole",
         {V(0.005f, 10), V(-0.005f, 20), V(10, 15)},
         false,
         "(0.005,10)(-0.005,20)(10,15)"},
        {"two on the line and one outside, with inside vertices elsewhere",
         {V(0.005f, 10), V(-0.005f, 20), V(-10, 15), V(10, 10), V(20, 10), V(10, 20)},
         true,
         "(10,10)(20,10)(10,20)"},
        // Pieces cut at one edge can end with a vertex on a later edge.
        {"across the right and bottom edges",
         {V(50, 50), V(150, 50), V(50, 150), V(150, 50), V(150, 150), V(50, 150)},
         true,
         "(50,100)(100,50)(75,100)(50,50)(100,50)(50,100)(100,50)(100,100)(75,100)"},
        {"through the top and the right edge",
         {V(90, -10), V(110, -10), V(90, 10)},
         true,
         "(90,0)(100,0)(90,10)"},
        {"outside the bottom edge, beside an inside one",
         {V(10, 110), V(20, 110), V(10, 120), V(10, 10), V(20, 10), V(10, 20)},
         true,
         "(10,10)(20,10)(10,20)"},
    };
    // One clipper serves every case, so anything it keeps between calls must not change a later
    // result.
    TriangleClipper clipper;
    for (const ClipCase& c : cases) {
        // The stray vertex shows that Clip replaces the output instead of adding to it.
        std::vector<QuadVertex> output = {V(1, 1)};  // replaced, never appended to
        const bool clipped =
            clipper.Clip(rect, c.input.data(), static_cast<int>(c.input.size() / 3), output);
        EXPECT_EQ(clipped, c.clipped) << c.what;
        EXPECT_EQ(Positions(output), c.expected) << c.what;
    }
}

// One vertex is outside the left edge and both its edges cross x = 0 halfway, so each cut takes
// the average of its two ends.
TEST(TriangleClipperTest, CrossingsInterpolateColoursAndTextureCoordinates) {
    const std::vector<QuadVertex> input = {
        V(-10, 50, 0.0f, 0.0f, 0xFF0000FFu, 0x00000000u),
        V(10, 50, 1.0f, 1.0f, 0xFFFF0000u, 0xFFFFFFFFu),
        V(10, 70, 1.0f, 0.0f, 0xFFFF0000u, 0xFFFFFFFFu),
    };
    std::vector<QuadVertex> in = input;
    for (QuadVertex& v : in) v.z = 7.0f;  // crossings get z = 0, kept vertices keep theirs
    std::vector<QuadVertex> output;
    TriangleClipper clipper;
    ASSERT_TRUE(clipper.Clip(FloatRect(0, 0, 100, 100), in.data(), 1, output));
    // The cut from V2 back to V0 lands at (0,60) and the one from V0 to V1 lands at (0,50); the
    // remainder is emitted as two triangles that share X0 and V2.
    ASSERT_EQ(Positions(output), "(0,60)(0,50)(10,70)(0,50)(10,50)(10,70)");
    const QuadVertex& halfway = output[1];  // X0, halfway from V0 to V1
    // Channel by channel at t = 0.5: alpha stays 0xFF, red 0x00 to 0xFF and blue 0xFF to 0x00 both
    // give 0x7F, so a half value of 127.5 lands on 0x7F.
    EXPECT_EQ(halfway.color, 0xFF7F007Fu);
    EXPECT_EQ(halfway.swappedColor, 0x7F7F7F7Fu);
    EXPECT_EQ(halfway.u, 0.5f);
    EXPECT_EQ(halfway.v, 0.5f);
    EXPECT_EQ(halfway.z, 0.0f);
    const QuadVertex& kept = output[4];  // V1, written whole
    EXPECT_EQ(kept.z, 7.0f);
    EXPECT_EQ(kept.color, 0xFFFF0000u);
    EXPECT_EQ(kept.u, 1.0f);
}

// The nonzero z and the distinct colour bytes make the memcmp show that an uncut triangle is
// written unchanged, field by field.
TEST(TriangleClipperTest, NothingOutsideGivesAnExactCopy) {
    const std::vector<QuadVertex> input = {V(1, 2, 0.1f, 0.2f, 0x01020304u, 0x05060708u),
                                           V(3, 4, 0.3f, 0.4f, 0x11121314u, 0x15161718u),
                                           V(5, 1, 0.5f, 0.6f, 0x21222324u, 0x25262728u)};
    std::vector<QuadVertex> in = input;
    in[0].z = 3.0f;
    std::vector<QuadVertex> output;
    TriangleClipper clipper;
    EXPECT_FALSE(clipper.Clip(FloatRect(0, 0, 10, 10), in.data(), 1, output));
    ASSERT_EQ(output.size(), 3u);
    EXPECT_EQ(0, std::memcmp(output.data(), in.data(), sizeof(QuadVertex) * 3));
}

// A null array with a positive count and a negative count with a real array both give an empty
// output and a return of true, the same as an empty input.
TEST(TriangleClipperTest, BadCountsGiveAnEmptyResult) {
    std::vector<QuadVertex> output = {V(1, 1)};
    TriangleClipper clipper;
    EXPECT_TRUE(clipper.Clip(FloatRect(0, 0, 10, 10), nullptr, 4, output));
    EXPECT_TRUE(output.empty());
    const QuadVertex one[3] = {V(1, 1), V(2, 1), V(1, 2)};
    EXPECT_TRUE(clipper.Clip(FloatRect(0, 0, 10, 10), one, -1, output));
    EXPECT_TRUE(output.empty());
}

// The line through (5,1) and (5,0) is x = 5, and its inside is the side of larger x, as the
// distances +3 and -3 show. The segment from (0,0) to (10,20) reaches x = 5 at t = 0.5; a segment
// parallel to the line returns false and sets t to 0.
TEST(ClipLineTest, DistanceAndIntersection) {
    const ClipLine left = ClipLine::FromPoints(Vector2(5, 1), Vector2(5, 0));
    EXPECT_FLOAT_EQ(left.Distance(Vector2(8, 100)), 3.0f);  // inside is positive
    EXPECT_FLOAT_EQ(left.Distance(Vector2(2, -4)), -3.0f);
    float t = -1.0f;
    EXPECT_TRUE(left.IntersectSegment(Vector2(0, 0), Vector2(10, 20), t));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_FALSE(left.IntersectSegment(Vector2(0, 0), Vector2(0, 20), t));  // parallel
    EXPECT_EQ(t, 0.0f);
}

// Reference: the triangle clipped as a polygon in double precision.
using Polygon = std::vector<std::pair<double, double>>;

// One pass of polygon clipping against a single axis-aligned bound: axis 0 tests x and axis 1
// tests y, and keepAbove keeps coordinates at or above the bound. Points on the bound count as
// inside, with no band. Each vertex on the kept side is kept, and an extra point is added wherever
// an edge changes side.
Polygon ClipPolygon(const Polygon& in, int axis, double bound, bool keepAbove) {
    Polygon out;
    auto coordinate = [&](const std::pair<double, double>& p) {
        return axis == 0 ? p.first : p.second;
    };
    for (size_t i = 0; i < in.size(); ++i) {
        const auto& a = in[i];
        const auto& b = in[(i + 1) % in.size()];
        const bool aIn = keepAbove ? coordinate(a) >= bound : coordinate(a) <= bound;
        const bool bIn = keepAbove ? coordinate(b) >= bound : coordinate(b) <= bound;
        if (aIn) out.push_back(a);
        if (aIn != bIn) {
            // The two ends lie on opposite sides, so their coordinates differ and the divisor is
            // never zero.
            const double t = (bound - coordinate(a)) / (coordinate(b) - coordinate(a));
            out.emplace_back(a.first + (b.first - a.first) * t,
                             a.second + (b.second - a.second) * t);
        }
    }
    return out;
}

// Shoelace sum. Its sign follows the winding, so comparing signed totals also checks that every
// piece keeps the input's winding.
double SignedArea(const Polygon& p) {
    double sum = 0.0;
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        sum += a.first * b.second - b.first * a.second;
    }
    return sum * 0.5;
}

// Whether an edge of the triangle meets an edge line of the rectangle within
// the band of a crossing edge line: the cut vertex would then lie in that
// band, where the clipper keeps what is on the line by design.
bool CutsNearACorner(const Polygon& triangle, const float (&edgesX)[2], const float (&edgesY)[2]) {
    // The 0.05 margin is five times the 0.01 band, the same margin clearOfEdges uses for vertices.
    auto nearAny = [](double value, const float(&edges)[2]) {
        return std::fabs(value - edges[0]) < 0.05 || std::fabs(value - edges[1]) < 0.05;
    };
    for (size_t i = 0; i < 3; ++i) {
        const auto& a = triangle[i];
        const auto& b = triangle[(i + 1) % 3];
        for (const float x : edgesX) {
            // A product of zero or more means both ends are on one side of the line or touch it;
            // only strict crossings go on, and for those the divisor is never zero.
            if ((a.first - x) * (b.first - x) >= 0) continue;
            const double t = (x - a.first) / (b.first - a.first);
            if (nearAny(a.second + (b.second - a.second) * t, edgesY)) return true;
        }
        for (const float y : edgesY) {
            if ((a.second - y) * (b.second - y) >= 0) continue;
            const double t = (y - a.second) / (b.second - a.second);
            if (nearAny(a.first + (b.first - a.first) * t, edgesX)) return true;
        }
    }
    return false;
}

// The rectangle's edges are x = 20 and 80 and y = 10 and 60. Coordinates drawn from -20 to 120 put
// many vertices outside it, on every side.
TEST(TriangleClipperTest, RandomTrianglesKeepTheIntersectionArea) {
    const FloatRect rect(20, 10, 60, 50);
    const float edgesX[2] = {rect.x, rect.x + rect.width};
    const float edgesY[2] = {rect.y, rect.y + rect.height};
    // The fixed seed makes each failing trial number reproducible.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> coordinate(-20.0f, 120.0f);
    // Keeps vertices, and the cuts, clear of the band within 0.01 of an edge
    // line, where the clipper deliberately keeps what lies on the line.
    auto clearOfEdges = [&](float value, const float(&edges)[2]) {
        return std::fabs(value - edges[0]) > 0.05f && std::fabs(value - edges[1]) > 0.05f;
    };
    auto randomVertex = [&] {
        for (;;) {
            const float x = coordinate(random);
            const float y = coordinate(random);
            if (clearOfEdges(x, edgesX) && clearOfEdges(y, edgesY))
                return V(x, y, x / 100.0f, y / 100.0f);  // texture coordinates follow position
        }
    };

    TriangleClipper clipper;
    std::vector<QuadVertex> output;
    int bandTrials = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        // Each trial has one to four triangles, in turn.
        const int triangles = 1 + trial % 4;
        std::vector<QuadVertex> input;
        double expectedArea = 0.0;
        for (int t = 0; t < triangles; ++t) {
            Polygon polygon;
            // The whole triangle is drawn again until none of its edges meets an edge line near
            // another edge line.
            do {
                polygon.clear();
                for (int k = 0; k < 3; ++k) {
                    const QuadVertex v = randomVertex();
                    polygon.emplace_back(v.x, v.y);
                }
            } while (CutsNearACorner(polygon, edgesX, edgesY));
            // Both the clipper and the reference get the same float coordinates, because the
            // polygon's doubles came from these floats.
            for (const auto& p : polygon) {
                const float x = static_cast<float>(p.first);
                const float y = static_cast<float>(p.second);
                input.push_back(V(x, y, x / 100.0f, y / 100.0f));
            }
            // Clips top, right, bottom and left in turn; the intersection of a triangle with the
            // rectangle is the same in any order.
            polygon = ClipPolygon(polygon, 1, edgesY[0], true);
            polygon = ClipPolygon(polygon, 0, edgesX[1], false);
            polygon = ClipPolygon(polygon, 1, edgesY[1], false);
            polygon = ClipPolygon(polygon, 0, edgesX[0], true);
            // Fewer than three points means the triangle misses the rectangle.
            if (polygon.size() >= 3) expectedArea += SignedArea(polygon);
        }
        // The return value is not checked here; only the output geometry is.
        clipper.Clip(rect, input.data(), triangles, output);
        // The output must hold whole triangles only.
        ASSERT_EQ(output.size() % 3, 0u);
        double area = 0.0;
        for (size_t i = 0; i < output.size(); i += 3) {
            const Polygon triangle = {{output[i].x, output[i].y},
                                      {output[i + 1].x, output[i + 1].y},
                                      {output[i + 2].x, output[i + 2].y}};
            area += SignedArea(triangle);
        }
        // Cuts of earlier passes can fall within the band of a later edge,
        // where they count as on it and stay: such a vertex may lie up to
        // 0.01 outside, and its piece may add a sliver of that width.
        bool inBand = false;
        for (const QuadVertex& v : output) {
            // How far the vertex lies past the edge it is furthest beyond; the value is zero or
            // less when the vertex is inside.
            const float outside =
                std::max({edgesX[0] - v.x, v.x - edgesX[1], edgesY[0] - v.y, v.y - edgesY[1]});
            // Allows the band width plus a little float slack.
            ASSERT_LE(outside, TriangleClipper::kEdgeEpsilon + 1e-4f) << "trial " << trial;
            // More than 1e-3 outside means a cut was kept inside a later edge's band.
            if (outside > 1e-3f) inBand = true;
            // Every input vertex has u = x/100 and v = y/100, and cuts interpolate linearly, so
            // each output vertex must keep the same relation.
            ASSERT_NEAR(v.u, v.x / 100.0f, 1e-4f) << "trial " << trial;
            ASSERT_NEAR(v.v, v.y / 100.0f, 1e-4f) << "trial " << trial;
        }
        if (inBand) ++bandTrials;
        // The sliver allowance is the band width times the perimeter, 2 × (60 + 50) = 220, which
        // is 2.2 with a 0.01 band. It adds to an absolute 0.01 and a relative 1e-4.
        const double sliver =
            inBand ? TriangleClipper::kEdgeEpsilon * 2.0 * (rect.width + rect.height) : 0.0;
        // Signed, so the winding of every piece is checked too.
        ASSERT_NEAR(area, expectedArea, 0.01 + 1e-4 * std::fabs(expectedArea) + sliver)
            << "trial " << trial;
    }
    // Nearly every trial is held to the exact area.
    EXPECT_LT(bandTrials, 30);
}

}  // namespace
}  // namespace Engine
