/*
 * Maps between window pixels and game coordinates through a view rectangle. The view's size blends
 * the zoomed-out and zoomed-in rectangles by a zoom from 0 to 1. Its centre is clamped to pan
 * limits taken from the unfitted zoomed-out rectangle. The view is letterboxed into the window,
 * and parts beyond the game area are cut from both source and destination. `UpdateMapping` must
 * follow any change to size, zoom or centre, since it rebuilds the cut, viewport and matrix. While
 * locked, `SetZoom` and `SetViewCentre` do nothing; only `StepZoom` lifts the lock briefly.
 */
#include "app/IZoomManager.h"

#include <algorithm>

namespace Engine {

void IZoomManager::ResetView() {
    ApplyViewRects(GetDefaultViewRects());
    UpdateMapping();
}

void IZoomManager::SetGameArea(int width, int height) {
    // The game area divides the view matrix; an empty one is not an area.
    if (width <= 0 || height <= 0) return;
    mGameWidth = width;
    mGameHeight = height;
    mPanLeft = 0.0f;
    mPanTop = 0.0f;
    mPanRight = static_cast<float>(width);
    mPanBottom = static_cast<float>(height);
}

void IZoomManager::SetWindowSize(int width, int height, bool fullScreen) {
    // A minimised window reports 0 x 0; keep the last real size.
    if (width <= 0 || height <= 0) return;
    mWindowWidth = width;
    mWindowHeight = height;
    mFullScreen = fullScreen;
    mSizeChanged = true;
}

// Example: with pan 0..1000 and view width 400, the centre x is held to 200..800, so x = 100
// becomes 200. A view at least as wide as the limits is centred at 500.
void IZoomManager::SetViewCentre(float x, float y) {
    if (mLocked) return;
    const float halfWidth = static_cast<float>(mView.width * 0.5);
    const float halfHeight = static_cast<float>(mView.height * 0.5);
    if (mPanRight - mPanLeft > mView.width)
        mCentreX = std::min(std::max(x, mPanLeft + halfWidth), mPanRight - halfWidth);
    else
        mCentreX = (mPanLeft + mPanRight) * 0.5f;
    if (mPanBottom - mPanTop > mView.height)
        mCentreY = std::min(std::max(y, mPanTop + halfHeight), mPanBottom - halfHeight);
    else
        mCentreY = (mPanTop + mPanBottom) * 0.5f;
}

// Example: zoomed-out width 800, zoomed-in width 400, zoom 0.5 gives width 600, placed so the
// centre stays.
void IZoomManager::SizeViewFromZoom() {
    mView.width = mZoomOutView.width + (mZoomInView.width - mZoomOutView.width) * mZoom;
    mView.height = mZoomOutView.height + (mZoomInView.height - mZoomOutView.height) * mZoom;
    mView.x = mCentreX - mView.width * 0.5;
    mView.y = mCentreY - mView.height * 0.5;
}

void IZoomManager::SetZoom(double zoom) {
    if (mLocked) return;
    mZoom = std::min(std::max(zoom, 0.0), 1.0);
    SizeViewFromZoom();
    // The new size changes the clamp range, so the centre is clamped again.
    SetViewCentre(mCentreX, mCentreY);
}

void IZoomManager::ApplyViewRects(const ViewRects& rects) {
    // A screen's empty or inverted view would make every ratio below
    // meaningless; keep the mapping we have.
    if (!rects.zoomedIn.HasPositiveSize() || !rects.zoomedOut.HasPositiveSize()) return;
    mAppliedRects = rects;
    // The lock is lifted so the `SetZoom` and `SetViewCentre` calls at the end take effect.
    mLocked = false;
    ViewRect zoomOut = rects.zoomedOut;
    ViewRect zoomIn = rects.zoomedIn;
    // Before the window has a size there is no aspect to fit to.
    if (HasWindowSize()) {
        const float aspect = static_cast<float>(mWindowWidth) / static_cast<float>(mWindowHeight);
        if (mFullScreen) {
            ViewRect::FitAspect(zoomOut, aspect, true);
            // In fullscreen both rectangles are the same, so zoom no longer changes the view's
            // size.
            zoomIn = zoomOut;
        } else {
            ViewRect::FitAspect(zoomOut, aspect, false);
            ViewRect::FitAspect(zoomIn, aspect, false);
        }
    }
    mZoomOutView = zoomOut;
    mView = zoomOut;
    mZoomInView = zoomIn;
    const ViewRect& limits = rects.zoomedOut;
    mPanLeft = static_cast<float>(limits.x);
    mPanTop = static_cast<float>(limits.y);
    mPanRight = static_cast<float>(limits.x + limits.width);
    mPanBottom = static_cast<float>(limits.y + limits.height);
    SetZoom(0.0);
    SetViewCentre(static_cast<float>(limits.x + limits.width * 0.5),
                  static_cast<float>(limits.y + limits.height * 0.5));
}

void IZoomManager::UpdateMapping() {
    const bool sizeChanged = mSizeChanged;
    // A size change reapplies the rectangles, which resets zoom to 0 and recentres the view; the
    // display is recomputed only then.
    if (sizeChanged) ApplyViewRects(mAppliedRects);
    SizeViewFromZoom();
    if (sizeChanged) {
        ComputeDisplay();
        mSizeChanged = false;
    }
    ComputeCut();
    // The viewport is the destination after the cut, not the full display.
    mViewport = mDestination;
    BuildViewMatrix();
}

// Example: a 1600x900 window (ratio 1.778) and an 800x600 view (ratio 1.333) give a 1200x900
// display at x = 200. Ratios within 0.001 fill the window.
void IZoomManager::ComputeDisplay() {
    if (!HasWindowSize() || !mView.HasPositiveSize()) return;
    const double windowWidth = mWindowWidth;
    const double windowHeight = mWindowHeight;
    const double r = windowWidth / windowHeight;
    const double g = mView.width / mView.height;
    if (g + 0.001 < r) {
        mDisplay.width = windowHeight * g;
        mDisplay.height = windowHeight;
    } else if (r < g - 0.001) {
        mDisplay.width = windowWidth;
        mDisplay.height = windowWidth / g;
    } else {
        mDisplay.width = windowWidth;
        mDisplay.height = windowHeight;
    }
    mDisplay.x = (windowWidth - mDisplay.width) * 0.5;
    mDisplay.y = (windowHeight - mDisplay.height) * 0.5;
}

void IZoomManager::ComputeCut() {
    mSource = mView;
    mDestination = mDisplay;
    mCut = false;
    if (!mView.HasPositiveSize()) return;
    const ViewRect& g = mView;
    const ViewRect& d = mDisplay;
    // Example: game width 1000, view x 900 and width 200, display width 800: the 100 overhang
    // leaves source width 100 and destination width 400.
    if (g.x + g.width > mGameWidth + 0.001) {
        mCut = true;
        const double k = g.x + g.width - mGameWidth;
        mSource.width -= k;
        mDestination.width -= k * d.width / g.width;
    }
    // Example: view x -50 and width 200 on an 800-wide display: source becomes x 0 and width 150,
    // and the destination moves right by 200 and shrinks by 200.
    if (g.x < -0.001) {
        mCut = true;
        mSource.x = 0.0;
        mSource.width += g.x;
        mDestination.x -= g.x * d.width / g.width;
        mDestination.width += g.x * d.width / g.width;
    }
    if (g.y + g.height > mGameHeight + 0.001) {
        mCut = true;
        const double k = g.y + g.height - mGameHeight;
        mSource.height -= k;
        mDestination.height -= k * d.height / g.height;
    }
    if (g.y < -0.001) {
        mCut = true;
        mSource.y = 0.0;
        mSource.height += g.y;
        mDestination.y -= g.y * d.height / g.height;
        mDestination.height += g.y * d.height / g.height;
    }
}

void IZoomManager::BuildViewMatrix() {
    mViewMatrix.SetIdentity();
    // With the matrix disabled or no game area, the matrix stays identity.
    if (!mMatrixEnabled || mGameWidth <= 0 || mGameHeight <= 0) return;
    Transform2D scale;
    scale.MakeScale(static_cast<float>(mView.width / mGameWidth),
                    static_cast<float>(mView.height / mGameHeight));
    Transform2D translation;
    translation.MakeTranslation(static_cast<float>(mView.x), static_cast<float>(mView.y));
    // Scale then translate, so game point (gameWidth, 0) lands at (view.x + view.width, view.y).
    scale.Concatenate(translation, mViewMatrix);
}

void IZoomManager::StepZoom(float seconds) {
    if (!mAnimation.active) return;
    // The lock is lifted so the animation's own calls apply, then restored. Zoom is set before the
    // centre so the centre is clamped against the new size.
    const bool wasLocked = mLocked;
    mLocked = false;
    mAnimation.elapsed += seconds;
    if (mAnimation.elapsed >= mAnimation.duration) {
        SetZoom(mAnimation.targetZoom);
        SetViewCentre(mAnimation.targetX, mAnimation.targetY);
        UpdateMapping();
        // A default-constructed animation replaces the finished one.
        mAnimation = ZoomAnimation();
    } else {
        // Zoom and centre move linearly with the elapsed fraction.
        const float p = mAnimation.elapsed / mAnimation.duration;
        SetZoom(mAnimation.startZoom + (mAnimation.targetZoom - mAnimation.startZoom) * p);
        SetViewCentre(mAnimation.startX + p * (mAnimation.targetX - mAnimation.startX),
                      mAnimation.startY + p * (mAnimation.targetY - mAnimation.startY));
        UpdateMapping();
    }
    mLocked = wasLocked;
}

void IZoomManager::SetPointerWindowPosition(float x, float y) {
    mPointerWindow = Vector2(x, y);
    // Both positions are cached, so readers need no mapping.
    mPointerGame = WindowToGame(x, y);
}

Vector2 IZoomManager::WindowToGame(float x, float y) const {
    const ViewRect& d = mDisplay;
    const ViewRect& g = mView;
    // No window size yet: nothing to map through.
    if (!d.HasPositiveSize() || !g.HasPositiveSize()) return Vector2(x, y);
    // Example: display x 200 and width 1200, view x 0 and width 800: window x 800 maps to
    // 600/1200*800 = 400.
    return Vector2(static_cast<float>((x - d.x) / d.width * g.width) + static_cast<float>(g.x),
                   static_cast<float>((y - d.y) / d.height * g.height) + static_cast<float>(g.y));
}

Vector2 IZoomManager::GameToWindow(float x, float y) const {
    const ViewRect& g = mView;
    const ViewRect& d = mDisplay;
    const ViewRect& e = mDestination;
    // A view cut away entirely leaves no destination to scale into.
    if (!g.HasPositiveSize() || !e.HasPositiveSize()) return Vector2(x, y);
    // Game coordinates go to window pixels through the display, then are expressed relative to the
    // cut destination, scaled to the game area's size.
    const float tx = static_cast<float>((x - g.x) / static_cast<float>(g.width) * d.width + d.x);
    const float ty = static_cast<float>((y - g.y) / static_cast<float>(g.height) * d.height + d.y);
    return Vector2(static_cast<float>((tx - e.x) / e.width * mGameWidth),
                   static_cast<float>((ty - e.y) / e.height * mGameHeight));
}

}  // namespace Engine
