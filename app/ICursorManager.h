#pragma once
// Decides once per frame which pointer the user sees: a system cursor, a
// system cursor made from one of the game's cursor images, a cursor image the
// game draws over the frame itself (the software cursor), or none.
//
// Widgets choose a cursor kind by number (0 to 19; see CursorKindControl);
// the application supplies an image per kind and the "CustomCursors" switch.
// The platform class fills in the system cursor operations. Main thread only.
#include "app/CursorKindControl.h"
#include "foundation/FloatRect.h"

namespace Engine {

class Graphics;
class Image;

class ICursorManager : public CursorKindControl {
public:
    static constexpr int kKindCount = 20;

    ICursorManager();
    ICursorManager(const ICursorManager&) = delete;
    ICursorManager& operator=(const ICursorManager&) = delete;
    ~ICursorManager() override;

    // Once per frame; the platform decides.
    virtual void UpdateCursor() {}
    // Enabled, custom cursors in use and the current kind has an image.
    virtual bool IsSoftwareCursorShown();
    // System cursor operations; a platform without system cursors has none.
    virtual void ShowOsCursor() {}
    virtual void HideOsCursor() {}
    virtual void ShowArrowCursor() {}
    virtual void ApplyOsCursor(int /*kind*/) {}
    // Once at start-up and once at shutdown.
    virtual void CreateOsCursors() = 0;
    virtual void DestroyOsCursors() = 0;
    virtual void SetEnabled(bool enabled) { mEnabled = enabled; }
    // The "CustomCursors" setting.
    virtual void SetUseCustomCursors(bool use) { mUseCustomCursors = use; }
    // False while touch input is active; else the "CustomCursors" switch.
    virtual bool UsesCustomCursors();
    // Images are not owned. A kind outside 0 to 19 is refused (false) and
    // nothing is stored.
    virtual bool SetCursorImage(int kind, Image* image, Image* secondImage);
    virtual void SetCursorImagePlain(int kind, Image* image);
    void SetCursorKind(int kind) override { mCurrentKind = kind; }
    virtual int GetCursorKind() { return mCurrentKind; }
    // The software cursor at the pointer, when IsSoftwareCursorShown.
    virtual void DrawCursor(Graphics& g);

    // UpdateCursor, then the animation clock moves on. The main loop calls
    // it once per pass.
    void Tick(float seconds);
    // True while touch input is active; false when disabled or when custom
    // cursors are switched on and the current kind has an image. Reads the
    // stored switch, not UsesCustomCursors.
    bool ShouldShowOsCursor();
    // The source rectangle of the image's current animation cell, in pixels.
    FloatRect ComputeCursorFrame(Image* image);

    bool IsEnabled() const { return mEnabled; }
    float GetTime() const { return mTime; }

protected:
    static bool IsKnownKind(int kind) { return kind >= 0 && kind < kKindCount; }
    // Null for kinds outside 0 to 19.
    Image* ImageOfKind(int kind) const { return IsKnownKind(kind) ? mImages[kind] : nullptr; }

    float mTime = 0.0f;
    Image* mImages[kKindCount] = {};
    Image* mSecondImages[kKindCount] = {};
    int mCurrentKind = 0;
    bool mEnabled = true;
    bool mUseCustomCursors = true;
};

}  // namespace Engine
