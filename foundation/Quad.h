#pragma once
// Four corners p0..p3; for a rectangle p0 is top-left, p1 top-right,
// p2 bottom-right and p3 bottom-left.
#include "foundation/Vector2.h"

namespace Engine {

struct Quad {
    Vector2 p0;
    Vector2 p1;
    Vector2 p2;
    Vector2 p3;

    constexpr Quad() = default;
    Quad(float x, float y, float w, float h) { SetRect(x, y, w, h); }

    void SetRect(float x, float y, float w, float h) {
        p0 = Vector2(x, y);
        p1 = Vector2(x + w, y);
        p2 = Vector2(x + w, y + h);
        p3 = Vector2(x, y + h);
    }

    // Turns the corner order one step: p0 takes the old p3, p1 the old p0, ...
    void RotateCorners() {
        const Vector2 last = p3;
        p3 = p2;
        p2 = p1;
        p1 = p0;
        p0 = last;
    }

    // Corner i for 0..3, the zero vector for any other index.
    Vector2 GetCorner(unsigned i) const {
        switch (i) {
            case 0:
                return p0;
            case 1:
                return p1;
            case 2:
                return p2;
            case 3:
                return p3;
            default:
                return Vector2();
        }
    }

    // Maps coordinates given in the unit square onto this quad: corner i of
    // the result is p0 + (p1 - p0) * u_i + (p3 - p0) * v_i, (u_i, v_i) being
    // corner i of `unit`. Puts texture sub-rectangles onto rotated or sheared
    // destinations.
    Quad MapQuad(const Quad& unit) const {
        const Vector2 across = p1 - p0;
        const Vector2 down = p3 - p0;
        Quad out;
        out.p0 = p0 + across * unit.p0.x + down * unit.p0.y;
        out.p1 = p0 + across * unit.p1.x + down * unit.p1.y;
        out.p2 = p0 + across * unit.p2.x + down * unit.p2.y;
        out.p3 = p0 + across * unit.p3.x + down * unit.p3.y;
        return out;
    }
};

}  // namespace Engine
