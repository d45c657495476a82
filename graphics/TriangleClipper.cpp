#include "graphics/TriangleClipper.h"

#include <cstddef>
#include <utility>

#include "graphics/ClipLine.h"
#include "graphics/LerpColor.h"

namespace Engine {

namespace {

enum Side : uint8_t { kOutside = 0, kOnLine = 1, kInside = 2 };

Side SideOf(const ClipLine& line, const QuadVertex& vertex) {
    const float d = line.Distance(Vector2(vertex.x, vertex.y));
    if (d < -TriangleClipper::kEdgeEpsilon) return kOutside;
    if (d > TriangleClipper::kEdgeEpsilon) return kInside;
    return kOnLine;
}

bool Crosses(uint8_t a, uint8_t b) {
    return (a == kOutside && b == kInside) || (a == kInside && b == kOutside);
}

QuadVertex Crossing(const ClipLine& line, const QuadVertex& first, const QuadVertex& second) {
    float t = 0.0f;
    line.IntersectSegment(Vector2(first.x, first.y), Vector2(second.x, second.y), t);
    QuadVertex out;
    LerpQuadVertex(first, second, out, t);
    return out;
}

}  // namespace

void LerpQuadVertex(const QuadVertex& first, const QuadVertex& second, QuadVertex& out, float t) {
    out.x = first.x + (second.x - first.x) * t;
    out.y = first.y + (second.y - first.y) * t;
    out.z = 0.0f;
    out.u = first.u + (second.u - first.u) * t;
    out.v = first.v + (second.v - first.v) * t;
    LerpColor(first.color, second.color, out.color, t);
    LerpColor(first.swappedColor, second.swappedColor, out.swappedColor, t);
}

bool TriangleClipper::Clip(const FloatRect& rect, const QuadVertex* vertices, int triangleCount,
                           std::vector<QuadVertex>& output) {
    const size_t count =
        (vertices != nullptr && triangleCount > 0) ? static_cast<size_t>(triangleCount) * 3 : 0;
    output.assign(vertices, vertices + count);

    // Each edge's line is made so that the inside of the rectangle is on its
    // positive side: top, right, bottom, left.
    const float right = rect.x + rect.width;
    const float bottom = rect.y + rect.height;
    const ClipLine edges[4] = {
        ClipLine::FromPoints(Vector2(0.0f, rect.y), Vector2(1.0f, rect.y)),
        ClipLine::FromPoints(Vector2(right, 0.0f), Vector2(right, 1.0f)),
        ClipLine::FromPoints(Vector2(1.0f, bottom), Vector2(0.0f, bottom)),
        ClipLine::FromPoints(Vector2(rect.x, 1.0f), Vector2(rect.x, 0.0f)),
    };

    std::vector<QuadVertex>* current = &output;
    std::vector<QuadVertex>* next = &mSecond;
    bool clipped = false;
    for (int pass = 0; pass < 4; ++pass) {
        // The output of one pass is the input of the next; pass 4 writes
        // into the output list.
        if (pass > 0) std::swap(current, next);
        const ClipLine& line = edges[pass];
        const size_t c = current->size();
        if (c < 1) {
            output.clear();
            return true;
        }

        mSides.resize(c);
        size_t outside = 0;
        size_t inside = 0;
        for (size_t i = 0; i < c; ++i) {
            mSides[i] = SideOf(line, (*current)[i]);
            if (mSides[i] == kOutside) ++outside;
            if (mSides[i] == kInside) ++inside;
        }
        if (inside == 0) {
            output.clear();
            return true;
        }
        if (outside == 0) {
            *next = *current;
            continue;
        }

        clipped = true;
        next->resize(2 * c);
        QuadVertex* out = next->data();
        size_t written = 0;
        auto put = [&](const QuadVertex& a, const QuadVertex& b, const QuadVertex& d) {
            out[written++] = a;
            out[written++] = b;
            out[written++] = d;
        };
        for (size_t first = 0; first + 2 < c; first += 3) {
            const QuadVertex& v0 = (*current)[first];
            const QuadVertex& v1 = (*current)[first + 1];
            const QuadVertex& v2 = (*current)[first + 2];
            const uint8_t s0 = mSides[first];
            const uint8_t s1 = mSides[first + 1];
            const uint8_t s2 = mSides[first + 2];
            const bool c0 = Crosses(s0, s1);
            const bool c1 = Crosses(s1, s2);
            const bool c2 = Crosses(s2, s0);
            const QuadVertex x0 = c0 ? Crossing(line, v0, v1) : QuadVertex();
            const QuadVertex x1 = c1 ? Crossing(line, v1, v2) : QuadVertex();
            const QuadVertex x2 = c2 ? Crossing(line, v2, v0) : QuadVertex();

            switch ((c0 ? 1 : 0) | (c1 ? 2 : 0) | (c2 ? 4 : 0)) {
                case 0:
                    // Without a crossing the triangle lies on one side. It is
                    // kept when a vertex is inside or none is outside; one
                    // whose vertices are outside or on the line lies outside
                    // and is dropped, also when a vertex sits on the line.
                    if (s0 == kInside || s1 == kInside || s2 == kInside ||
                        (s0 != kOutside && s1 != kOutside && s2 != kOutside))
                        put(v0, v1, v2);
                    break;
                case 1:  // V0-V1; V2 lies on the line
                    if (s0 == kInside)
                        put(v0, x0, v2);
                    else
                        put(x0, v1, v2);
                    break;
                case 2:  // V1-V2; V0 lies on the line
                    if (s1 == kOutside)
                        put(v0, x1, v2);
                    else
                        put(v0, v1, x1);
                    break;
                case 3:  // V0-V1 and V1-V2
                    if (s1 == kInside) {
                        put(x0, v1, x1);
                    } else {
                        put(v0, x0, v2);
                        put(x0, x1, v2);
                    }
                    break;
                case 4:  // V2-V0; V1 lies on the line
                    if (s0 == kInside)
                        put(v0, v1, x2);
                    else
                        put(x2, v1, v2);
                    break;
                case 5:  // V0-V1 and V2-V0
                    if (s0 == kOutside) {
                        put(x2, x0, v2);
                        put(x0, v1, v2);
                    } else {
                        put(v0, x0, x2);
                    }
                    break;
                case 6:  // V1-V2 and V2-V0
                    if (s2 == kInside) {
                        put(x2, x1, v2);
                    } else {
                        put(x2, v1, x1);
                        put(v0, v1, x2);
                    }
                    break;
                default:  // a closed triangle cannot cross a line three times
                    break;
            }
        }
        next->resize(written);
    }
    return clipped;
}

}  // namespace Engine
