#pragma once
// A 2-D line through A and B with its unit normal (-dir.y, dir.x) / |dir|.
// The signed distance of a point is positive on the normal's side.
#include "foundation/Vector2.h"

namespace Engine {

struct ClipLine {
    Vector2 a;
    Vector2 b;
    Vector2 direction;  // b - a
    Vector2 normal;
    float offset = 0.0f;  // -dot(normal, a)

    static ClipLine FromPoints(const Vector2& a, const Vector2& b);

    float Distance(const Vector2& p) const { return normal.Dot(p) + offset; }

    // Where the segment P..Q meets the line: P + t (Q - P). False, with
    // t = 0, when the segment is parallel to the line.
    bool IntersectSegment(const Vector2& p, const Vector2& q, float& t) const;
};

}  // namespace Engine
