#pragma once
// The root of the widget tree and the place where input meets widgets. It
// keeps the keyboard focus, the widget under the pointer (hovered), the
// widget a button went down on (pressed; it keeps the pointer until its
// buttons are released), the base modal widget, an optional popup and the
// overlays to draw after the tree. All widget references are plain pointers,
// cleared whenever a widget leaves the tree or is disabled.
//
// Input arrives in integer game coordinates. Buttons: code 1 left, -1 right,
// 3 middle; bits 1 left, 2 right, 4 middle. Main thread only.
#include <climits>
#include <vector>

#include "app/WidgetContainer.h"

namespace Engine {

class WidgetApplication;

class WidgetManager : public WidgetContainer {
public:
    static constexpr int kBaseFlags = 61;
    static constexpr int kLeftBit = 1;
    static constexpr int kRightBit = 2;
    static constexpr int kMiddleBit = 4;

    explicit WidgetManager(WidgetApplication* application);
    ~WidgetManager() override;

    void DetachChild(Widget* widget) override;
    void DropWidgetReferences(Widget* widget) override;
    void SetFocusTo(Widget* widget) override;

    // (0, 0, width, height) for both; the manager's own size follows the first.
    void SetViewSize(const IntRect& view, const IntRect& second);

    // One update walk; answers the manager's dirty flag.
    bool StepWidgets();
    bool StepWidgetsTimed(float seconds);
    // Draws the dirty children and the queued overlays; whether anything was drawn.
    bool DrawWidgets(Graphics& g);

    void OnAppFocusGained();
    void OnAppFocusLost();
    bool AppHasFocus() const { return mAppHasFocus; }
    // Releases the buttons still down on the pressed widget and forgets it.
    void ReleasePressedWidget();

    bool OnKeyDown(int key);
    bool OnKeyUp(int key);
    bool OnChar(wchar_t ch);
    bool OnPointerDown(int x, int y, int code);
    bool OnPointerUp(int x, int y, int code);
    bool OnPointerMove(int x, int y);
    bool OnPointerLeftWindow();

    // Re-evaluates hover after visibility, enabling or tree changes.
    void RecheckHover();
    void SetPointerAt(int x, int y);

    void QueueOverlay(Widget* widget, int priority);
    // Draws the queued overlays whose priority is below `limit`, lowest first.
    void DrawQueuedOverlays(int limit);
    bool HasOverlaysBelow(int priority) const { return mLowestOverlay < priority; }

    bool IsRightButtonDown() const { return (mHeldButtons & kRightBit) != 0; }
    void SetFollowTouchMoves(bool follow) { mFollowTouchMoves = follow; }
    bool FollowsTouchMoves() const { return mFollowTouchMoves; }

    // A popup is detached by a press outside it.
    void SetPopup(Widget* popup) { mPopup = popup; }
    Widget* GetPopup() const { return mPopup; }
    void ClearPopupIf(const Widget* widget) {
        if (mPopup == widget) mPopup = nullptr;
    }
    void SetBaseModalWidget(Widget* widget) { mBaseModal = widget; }
    Widget* GetBaseModalWidget() const { return mBaseModal; }
    void SetLostFocusMasks(int add, int remove) {
        mLostFocusAdd = add;
        mLostFocusRemove = remove;
    }
    void SetBelowModalMasks(int add, int remove) {
        mBelowModalAdd = add;
        mBelowModalRemove = remove;
    }
    int GetBelowModalAddMask() const { return mBelowModalAdd; }
    int GetBelowModalRemoveMask() const { return mBelowModalRemove; }

    WidgetApplication* GetApplication() const { return mApplication; }
    Widget* GetFocusWidget() const { return mFocus; }
    Widget* GetHoveredWidget() const { return mHovered; }
    Widget* GetPressedWidget() const { return mPressed; }
    int GetHeldButtons() const { return mHeldButtons; }
    int GetPressedButtons() const { return mPressedButtons; }
    WidgetPoint GetLastPointerPosition() const { return mLastPointer; }
    bool IsPointerInWindow() const { return mPointerInWindow; }
    int GetLastInputStamp() const { return mLastInputStamp; }
    const IntRect& GetViewRect() const { return mViewRect; }
    // The base mask, with the lost-focus masks while the application has no focus.
    int CurrentFlags() const;

private:
    struct Overlay {
        Widget* widget;
        int priority;
    };

    WidgetFlagsState MakeFlagsState() const;
    // A disabled widget under the point counts as none.
    Widget* FindWidget(int x, int y, int& localX, int& localY);
    void EnterWidget(Widget* widget);
    void LeaveWidget(Widget* widget);
    void ClearHover();
    void ReleaseHeldButtons(Widget* widget, int buttons);
    void Drag(int x, int y);
    void MarkInput() { mLastInputStamp = mUpdateCount; }

    WidgetApplication* mApplication;
    Widget* mFocus = nullptr;
    Widget* mHovered = nullptr;
    Widget* mPressed = nullptr;
    Widget* mBaseModal = nullptr;
    Widget* mPopup = nullptr;
    bool mAppHasFocus = true;
    int mBaseFlags = kBaseFlags;
    int mLostFocusAdd = 0;
    int mLostFocusRemove = 0;
    int mBelowModalAdd = 0;
    int mBelowModalRemove = 0;
    int mHeldButtons = 0;
    int mPressedButtons = 0;
    int mLastButton = 0;
    WidgetPoint mLastPointer;
    bool mPointerInWindow = false;
    int mLastInputStamp = 0;
    IntRect mViewRect;
    IntRect mSecondRect;
    std::vector<Overlay> mOverlays;
    int mLowestOverlay = INT_MAX;
    // The context the overlays draw from; set only while DrawWidgets runs.
    Graphics* mOverlayGraphics = nullptr;
    bool mFollowTouchMoves = false;
};

}  // namespace Engine
