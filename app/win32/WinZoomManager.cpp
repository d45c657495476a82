/*
 * ResetView turns on the view matrix before the base reset runs, so the reset starts with the
 * matrix enabled.
 */
#include "app/win32/WinZoomManager.h"

namespace Engine {

void WinZoomManager::ResetView() {
    mMatrixEnabled = true;
    IZoomManager::ResetView();
}

ViewRects WinZoomManager::GetDefaultViewRects() const {
    ViewRects rects;
    rects.zoomedIn = ViewRect(0.0, 0.0, kGameWidth, kGameHeight);
    rects.zoomedOut = ViewRect(0.0, 0.0, kGameWidth, kGameHeight);
    return rects;
}

}  // namespace Engine
