/*
 * Moves the zoom manager's view centre or changes its zoom for a fixed set of key codes, then
 * recomputes the mapping. Each press changes one axis by 5 units, or the zoom by 0.05: a zoom of
 * 1.0 becomes 1.05 or 0.95.
 */
#include "app/win32/WinZoomInputListener.h"

#include "app/IZoomManager.h"

namespace Engine {

void WinZoomInputListener::OnZoomKey(int key) {
    if (!mZoomManager) return;
    IZoomManager& zoom = *mZoomManager;
    const Vector2 centre = zoom.GetViewCentre();
    constexpr float kPanStep = 5.0f;
    constexpr double kZoomStep = 0.05;
    switch (key) {
        case 37:
            zoom.SetViewCentre(centre.x - kPanStep, centre.y);
            break;
        case 38:
            zoom.SetViewCentre(centre.x, centre.y - kPanStep);
            break;
        case 39:
            zoom.SetViewCentre(centre.x + kPanStep, centre.y);
            break;
        case 40:
            zoom.SetViewCentre(centre.x, centre.y + kPanStep);
            break;
        case 43:
        case 61:
        case 107:
        case 187:
            zoom.SetZoom(zoom.GetZoom() + kZoomStep);
            break;
        case 45:
        case 95:
        case 109:
        case 189:
            zoom.SetZoom(zoom.GetZoom() - kZoomStep);
            break;
        default:
            // An unlisted key returns here, so the mapping is not recomputed.
            return;
    }
    zoom.UpdateMapping();
}

}  // namespace Engine
