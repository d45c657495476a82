/*
 * Rectangle arithmetic on x, y, width and height floats: scaling about the origin, intersection, a
 * strict overlap test and the axis-aligned bounds of a transformed rectangle.
 */
#include "foundation/FloatRect.h"

#include <algorithm>

#include "foundation/Transform2D.h"

namespace Engine {

void FloatRect::Scale(const Vector2& v) {
    // Position scales with size, e.g. (2, 3, 4, 5) by (2, 2) becomes (4, 6, 8, 10).
    x *= v.x;
    width *= v.x;
    y *= v.y;
    height *= v.y;
}

FloatRect FloatRect::Intersect(const FloatRect& other) const {
    const float left = std::max(x, other.x);
    const float right = std::min(x + width, other.x + other.width);
    const float top = std::max(y, other.y);
    const float bottom = std::min(y + height, other.y + other.height);
    // Edges that only touch give a zero-size rectangle; disjoint ones give the default FloatRect.
    if (right - left >= 0.0f && bottom - top >= 0.0f) {
        return FloatRect(left, top, right - left, bottom - top);
    }
    return FloatRect();
}

FloatRect FloatRect::TransformedBounds(const Transform2D& transform) const {
    // All four corners, since a rotation or shear can carry any of them to an extreme.
    const Vector2 corners[4] = {
        transform.TransformPoint(Vector2(x, y)),
        transform.TransformPoint(Vector2(x + width, y)),
        transform.TransformPoint(Vector2(x, y + height)),
        transform.TransformPoint(Vector2(x + width, y + height)),
    };
    float minX = corners[0].x, maxX = corners[0].x;
    float minY = corners[0].y, maxY = corners[0].y;
    for (const Vector2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return FloatRect(minX, minY, maxX - minX, maxY - minY);
}

bool RectsOverlap(const FloatRect& a, const FloatRect& b) {
    // Strict comparisons: rectangles that only share an edge do not overlap here, though Intersect
    // returns a zero-size rectangle for them.
    if (a.x >= b.x + b.width || a.y >= b.y + b.height) return false;
    if (a.x + a.width <= b.x || a.y + a.height <= b.y) return false;
    return true;
}

}  // namespace Engine
