#pragma once
// View rectangles of the zoom manager, in game units or window pixels.

namespace Engine {

struct ViewRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    constexpr ViewRect() = default;
    constexpr ViewRect(double x_, double y_, double w, double h)
        : x(x_), y(y_), width(w), height(h) {}

    // Widens (or narrows) the rectangle about its centre to the aspect
    // `aspect` (width / height). Within 0.01 of the aspect nothing changes;
    // so does a rectangle or aspect that is not positive.
    static void FitAspect(ViewRect& rect, float aspect, bool widen);

    bool HasPositiveSize() const { return width > 0.0 && height > 0.0; }
};

// The view at zoom 1, then the view at zoom 0 (which also bounds panning).
struct ViewRects {
    ViewRect zoomedIn;
    ViewRect zoomedOut;
};

}  // namespace Engine
