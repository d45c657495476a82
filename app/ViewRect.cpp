/*
 * Fits a view rectangle to an aspect ratio by growing or shrinking one side about the centre.
 */
#include "app/ViewRect.h"

#include <cmath>

namespace Engine {

void ViewRect::FitAspect(ViewRect& rect, float aspect, bool widen) {
    const float w = static_cast<float>(rect.width);
    const float h = static_cast<float>(rect.height);
    // A flat or inverted rectangle has no aspect to fit.
    if (!(w > 0.0f) || !(h > 0.0f) || !(aspect > 0.0f) || !std::isfinite(aspect)) return;
    const float r = w / h;
    // Widening grows the short side. At aspect 2, a 100x100 rectangle becomes 200 wide with x
    // moved back by 50.
    if (widen) {
        // The 0.01 margin keeps tiny float differences from resizing the rectangle.
        if (aspect > r + 0.01f) {
            const float newWidth = h * aspect;
            rect.x -= (newWidth - w) * 0.5f;
            rect.width = newWidth;
        } else if (aspect < r - 0.01f) {
            const float newHeight = w / aspect;
            rect.y -= (newHeight - h) * 0.5f;
            rect.height = newHeight;
        }
    } else {
        // Narrowing cuts the long side instead. At aspect 2, the same 100x100 rectangle becomes 50
        // high with y moved forward by 25.
        if (aspect > r + 0.01f) {
            const float newHeight = w / aspect;
            rect.y += (h - newHeight) * 0.5f;
            rect.height = newHeight;
        } else if (aspect < r - 0.01f) {
            const float newWidth = aspect * h;
            rect.x += (w - newWidth) * 0.5f;
            rect.width = newWidth;
        }
    }
}

}  // namespace Engine
