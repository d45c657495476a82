#pragma once
// Axis-aligned rectangle of single-precision floats.
#include "foundation/Vector2.h"

namespace Engine {

class Transform2D;

struct FloatRect {
    float x;
    float y;
    float width;
    float height;

    constexpr FloatRect() : x(0.0f), y(0.0f), width(0.0f), height(0.0f) {}
    constexpr FloatRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    void Set(float x_, float y_, float w, float h) {
        x = x_;
        y = y_;
        width = w;
        height = h;
    }

    // x and width times v.x, y and height times v.y.
    void Scale(const Vector2& v);

    // The common part. Rectangles that only touch give a rectangle of width or
    // height 0; rectangles that are apart give (0, 0, 0, 0).
    FloatRect Intersect(const FloatRect& other) const;

    // Box around the four corners mapped through the transform.
    FloatRect TransformedBounds(const Transform2D& transform) const;
};

// True when the two share a positive area; touching edges do not overlap.
bool RectsOverlap(const FloatRect& a, const FloatRect& b);

}  // namespace Engine
