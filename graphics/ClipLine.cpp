/*
 * Builds a line from two points with a unit normal and offset for signed distances, and finds
 * where a segment crosses it using 2-D cross products against the line direction.
 */
#include "graphics/ClipLine.h"

namespace Engine {

ClipLine ClipLine::FromPoints(const Vector2& a, const Vector2& b) {
    ClipLine line;
    line.a = a;
    line.b = b;
    line.direction = b - a;
    line.normal = Vector2(-line.direction.y, line.direction.x).DividedBy(line.direction.Length());
    line.offset = -line.normal.Dot(a);
    return line;
}

bool ClipLine::IntersectSegment(const Vector2& p, const Vector2& q, float& t) const {
    const Vector2 s = q - p;
    const float cross = s.x * direction.y - direction.x * s.y;
    if (cross == 0.0f) {
        t = 0.0f;
        return false;
    }
    const Vector2 toA = a - p;
    // Line through (0,1),(1,1) and segment (0,0)..(0,2): cross = -2, numerator = -1, so t = 0.5,
    // the point (0,1).
    t = (toA.x * direction.y - direction.x * toA.y) / cross;
    return true;
}

}  // namespace Engine
