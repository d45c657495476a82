#pragma once
// The cursor manager on Windows: system cursors, the two built-in hand
// cursors, and system cursors made from the game's cursor images ("icons").
// A kind whose image cannot become a system cursor (too large) is drawn as
// the software cursor instead. Main thread only (the thread owning the window).
#include "app/ICursorManager.h"
#include "platform/win32/WinCursor.h"

namespace Engine {

class WinCursorManager : public ICursorManager {
public:
    WinCursorManager();
    // Destroys every icon and the built-in cursors still held.
    ~WinCursorManager() override;

    void UpdateCursor() override;
    bool IsSoftwareCursorShown() override;
    void ShowOsCursor() override;
    void HideOsCursor() override;
    void ShowArrowCursor() override;
    void ApplyOsCursor(int kind) override;
    void CreateOsCursors() override;
    void DestroyOsCursors() override;
    void SetUseCustomCursors(bool use) override;
    bool SetCursorImage(int kind, Image* image, Image* secondImage) override;
    void SetCursorKind(int kind) override;

    // Hides the system cursor once and shows it once: whether its display
    // count is then 0 or more. The count ends as it was.
    bool IsOsCursorShown();
    // A colour cursor from the image's pixels (alpha above 60 opaque); null
    // without an image, when its pixels cannot be read or when it is larger
    // than the system cursor.
    HCURSOR CreateCursorFromImage(Image* image, int hotX, int hotY);
    void DestroyKindIcons(int kind);
    // Hides the system cursor until its display count is below 0.
    void ForceHideOsCursor();

private:
    // The system cursor of the kind table; null for kind 11 (none).
    HCURSOR SystemCursorOf(int kind) const;
    HCURSOR IconOf(int kind) const { return IsKnownKind(kind) ? mIcons[kind] : nullptr; }

    HCURSOR mPointingHand = nullptr;
    HCURSOR mOpenHand = nullptr;
    HCURSOR mIcons[kKindCount] = {};
    HCURSOR mSecondIcons[kKindCount] = {};
};

}  // namespace Engine
