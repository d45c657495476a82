#pragma once
// Mapping between the window (any size, in pixels) and the fixed game area
// (1024 x 768 units): which part of the game is shown (a zoom between two view
// rectangles and a pannable centre), where in the window it is drawn
// (letterboxed to keep the aspect), and point conversions both ways.
//
// Rectangles, recomputed only by UpdateMapping:
//   G  the current view, game units
//   S  G cut to the game area
//   D  where G lies in the window, letterboxed, pixels
//   E  D cut in proportion to S
//
// Window, game and view sizes of zero or less are ignored, so the mapping
// never divides by zero. Main thread only.
#include "app/ViewRect.h"
#include "foundation/Transform2D.h"
#include "foundation/Vector2.h"

namespace Engine {

class IZoomManager {
public:
    struct Size {
        int width;
        int height;
    };

    IZoomManager() = default;
    IZoomManager(const IZoomManager&) = delete;
    IZoomManager& operator=(const IZoomManager&) = delete;
    virtual ~IZoomManager() = default;

    virtual void ResetView();
    virtual void Shutdown() {}
    virtual Size GetGameSize() const = 0;
    virtual ViewRects GetDefaultViewRects() const = 0;

    void SetGameArea(int width, int height);
    void SetWindowSize(int width, int height, bool fullScreen);
    void SetViewCentre(float x, float y);
    void SetZoom(double zoom);
    double GetZoom() const { return mZoom; }
    Vector2 GetViewCentre() const { return Vector2(mCentreX, mCentreY); }
    // While locked, SetViewCentre and SetZoom do nothing; ApplyViewRects unlocks.
    void SetLocked(bool locked) { mLocked = locked; }
    bool IsLocked() const { return mLocked; }
    bool IsFullScreen() const { return mFullScreen; }

    void ApplyViewRects(const ViewRects& rects);
    void UpdateMapping();
    // Steps a running zoom animation; nothing otherwise.
    void StepZoom(float seconds);

    void SetPointerWindowPosition(float x, float y);
    Vector2 GetPointerWindowPosition() const { return mPointerWindow; }
    Vector2 GetPointerGamePosition() const { return mPointerGame; }
    Vector2 WindowToGame(float x, float y) const;
    // Into game-size units of the destination, that is of the back render
    // target, not window pixels.
    Vector2 GameToWindow(float x, float y) const;

    const ViewRect& GetViewRecord() const { return mSource; }
    const ViewRect& GetDisplayRecord() const { return mCut ? mDestination : mDisplay; }
    const ViewRect& GetSecondViewRecord() const { return mViewport; }
    const ViewRect& GetCurrentView() const { return mView; }
    const Transform2D& GetViewMatrix() const { return mViewMatrix; }

protected:
    bool mMatrixEnabled = false;

private:
    struct ZoomAnimation {
        bool active = false;
        float startX = 0.0f;
        float startY = 0.0f;
        float targetX = 0.0f;
        float targetY = 0.0f;
        float startZoom = 0.0f;
        float targetZoom = 0.0f;
        float duration = 0.0f;
        float elapsed = 0.0f;
    };

    bool HasWindowSize() const { return mWindowWidth > 0 && mWindowHeight > 0; }
    void SizeViewFromZoom();
    void ComputeDisplay();
    void ComputeCut();
    void BuildViewMatrix();

    int mGameWidth = -1;
    int mGameHeight = -1;
    int mWindowWidth = -1;
    int mWindowHeight = -1;
    bool mSizeChanged = true;
    float mPanLeft = 0.0f;
    float mPanTop = 0.0f;
    float mPanRight = 0.0f;
    float mPanBottom = 0.0f;
    float mCentreX = 0.0f;
    float mCentreY = 0.0f;
    double mZoom = 1.0;
    ViewRect mZoomOutView{0.0, 0.0, -1.0, -1.0};  // A
    ViewRect mZoomInView{0.0, 0.0, -1.0, -1.0};   // B
    ViewRect mView{0.0, 0.0, -1.0, -1.0};         // G
    ViewRect mSource{0.0, 0.0, -1.0, -1.0};       // S
    ViewRect mDisplay{0.0, 0.0, -1.0, -1.0};      // D
    bool mCut = false;
    ViewRect mDestination{0.0, 0.0, -1.0, -1.0};  // E
    ViewRect mViewport;
    Vector2 mPointerWindow;
    Vector2 mPointerGame;
    Transform2D mViewMatrix;
    bool mLocked = false;
    ViewRects mAppliedRects;
    bool mFullScreen = false;
    ZoomAnimation mAnimation;
};

}  // namespace Engine
