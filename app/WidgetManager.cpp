/*
 * Routes the application's key, character and pointer events to widgets and drives the update and
 * draw walks over the manager's children. Pointer events first refresh the hovered widget through
 * SetPointerAt, then deliver presses, releases and drags to the pressed widget, which keeps
 * receiving them until all its button bits are cleared. Focus, hover, pressed, base modal and
 * queued overlays are plain pointers that DropWidgetReferences clears when a widget leaves. Each
 * draw walk empties the overlay queue, renders dirty children through copies of the graphics, then
 * draws the overlays they queued, lowest priority first.
 */
#include "app/WidgetManager.h"

#include <vector>

#include "app/InputManager.h"
#include "app/Widget.h"
#include "app/WidgetServices.h"
#include "foundation/SaturatingCast.h"
#include "graphics/Graphics.h"

namespace Engine {

namespace {

// Any negative code maps to the right bit, 3 to the middle bit, and every other code, such as 1, 0
// or 2, to the left bit.
int ButtonBit(int code) {
    if (code < 0) return WidgetManager::kRightBit;
    if (code == 3) return WidgetManager::kMiddleBit;
    return WidgetManager::kLeftBit;
}

// False when no input manager is installed, so Ctrl+Tab is then delivered like any other key.
bool IsCtrlHeld() {
    const auto& input = WidgetServices::Current().inputManager;
    return input && input->IsCtrlHeld();
}

}  // namespace

WidgetManager::WidgetManager(WidgetApplication* application) : mApplication(application) {
    mWidgetManager = this;
}

WidgetManager::~WidgetManager() {
    // The children outlive the manager in their owners' hands; leave none
    // pointing back at it.
    DetachAllChildren(false, false);
}

// The manager's size is the view plus its offset on both sides: view (10, 5, 800, 600) gives 820
// by 610, while the usual (0, 0, w, h) gives just w by h.
void WidgetManager::SetViewSize(const IntRect& view, const IntRect& second) {
    mViewRect = view;
    mSecondRect = second;
    mWidth = view.width + 2 * view.x;
    mHeight = view.height + 2 * view.y;
}

// While unfocused the base mask goes through ApplyMasks, so a lost-focus remove mask of
// WidgetFlags::kDraw takes that bit out of the mask every walk and hit test starts from.
int WidgetManager::CurrentFlags() const {
    if (mAppHasFocus) return mBaseFlags;
    return ApplyMasks(mBaseFlags, mLostFocusAdd, mLostFocusRemove);
}

// atOrAboveModal starts false; DrawWidgets switches it on when it reaches the base modal child, so
// the children before it get the below-modal mask.
WidgetFlagsState WidgetManager::MakeFlagsState() const {
    WidgetFlagsState state;
    state.normalMask = CurrentFlags();
    state.belowModalMask = ApplyMasks(state.normalMask, mBelowModalAdd, mBelowModalRemove);
    state.atOrAboveModal = false;
    return state;
}

bool WidgetManager::StepWidgets() {
    // MarkInput stamps events with this count, so GetLastInputStamp names the update in which the
    // last event arrived; the timed step leaves the count unchanged.
    ++mUpdateCount;
    // The manager itself is not ticked.
    mLastTickStamp = mUpdateCount;
    WidgetFlagsState state = MakeFlagsState();
    TickTree(state);
    return mDirty;
}

bool WidgetManager::StepWidgetsTimed(float seconds) {
    WidgetFlagsState state = MakeFlagsState();
    TickTreeTimed(state, seconds);
    return mDirty;
}

bool WidgetManager::DrawWidgets(Graphics& g) {
    WidgetFlagsState state = MakeFlagsState();
    int dirtyChildren = 0;
    // Counted first so a frame with no dirty child skips the walk entirely; the overlay step below
    // still runs.
    for (const Widget* child : mChildren)
        if (child->IsDirty()) ++dirtyChildren;
    // Overlays left from earlier frames are dropped; only those queued while this walk renders are
    // drawn.
    mOverlays.clear();
    mLowestOverlay = INT_MAX;
    mOverlayGraphics = &g;

    bool drew = false;
    if (dirtyChildren > 0) {
        Graphics view(g);
        view.MoveOrigin(static_cast<float>(-mViewRect.x), static_cast<float>(-mViewRect.y));
        for (Widget* child : mChildren) {
            // Tested before the dirty check so a clean base modal child still switches the later
            // children, which sit above it, to the normal mask. With no base modal set every child
            // gets the below-modal mask, which equals the normal mask while both below-modal masks
            // are zero.
            if (child == mBaseModal) state.atOrAboveModal = true;
            if (!child->IsDirty() || !child->IsVisible()) continue;
            // A fresh copy per child keeps one child's origin shift from adding to the next
            // child's.
            Graphics copy(view);
            copy.MoveOrigin(child->GetX(), child->GetY());
            child->RenderTree(state, copy);
            drew = true;
            child->SetDirty(false);
        }
    }
    // The return value reflects children only; a frame that draws overlays alone still answers
    // false.
    DrawQueuedOverlays(INT_MAX);
    mOverlayGraphics = nullptr;
    return drew;
}

void WidgetManager::QueueOverlay(Widget* widget, int priority) {
    if (widget == nullptr) return;
    mOverlays.push_back(Overlay{widget, priority});
    // mLowestOverlay keeps the smallest queued priority, which is where DrawQueuedOverlays starts
    // and what HasOverlaysBelow compares against.
    if (priority < mLowestOverlay) mLowestOverlay = priority;
}

void WidgetManager::DrawQueuedOverlays(int limit) {
    // Overlays are drawn only from a draw pass, from its graphics.
    if (mOverlayGraphics == nullptr) return;
    // Each pass draws every entry at the current lowest priority and finds the next one. With
    // priorities 5, 2, 5, 7 and limit INT_MAX, the pass at 2 finds 5, the pass at 5 draws both and
    // finds 7, and the pass at 7 finds none and clears the queue. With limit 6 it returns after
    // the 5s, leaving 7 queued and mLowestOverlay at 7.
    for (;;) {
        const int current = mLowestOverlay;
        int next = INT_MAX;
        // By index: an overlay may queue another while it draws.
        for (size_t i = 0; i < mOverlays.size(); ++i) {
            Widget* widget = mOverlays[i].widget;
            const int priority = mOverlays[i].priority;
            if (widget == nullptr) continue;
            if (priority == current) {
                // Cleared before drawing, so if this overlay queues more and another pass runs,
                // the entry is not drawn twice.
                mOverlays[i].widget = nullptr;
                Graphics copy(*mOverlayGraphics);
                copy.MoveOrigin(static_cast<float>(-mViewRect.x), static_cast<float>(-mViewRect.y));
                copy.MoveOrigin(widget->GetX(), widget->GetY());
                widget->RenderOverlayAt(copy, priority);
            } else if (priority < next) {
                next = priority;
            }
        }
        mLowestOverlay = next;
        if (next == INT_MAX) {
            mOverlays.clear();
            return;
        }
        if (next >= limit) return;
    }
}

void WidgetManager::OnAppFocusGained() {
    if (mAppHasFocus) return;
    mAppHasFocus = true;
    if (mFocus != nullptr) mFocus->OnFocusGained();
}

void WidgetManager::OnAppFocusLost() {
    if (!mAppHasFocus) return;
    // Only the held bits are cleared; the pressed widget and mPressedButtons stay until
    // ReleasePressedWidget or the matching button-up.
    mHeldButtons = 0;
    mAppHasFocus = false;
    if (mFocus != nullptr) mFocus->OnFocusLost();
}

void WidgetManager::ReleasePressedWidget() {
    if (mPressed == nullptr || mPressedButtons == 0) return;
    Widget* pressed = mPressed;
    const int buttons = mPressedButtons;
    // Cleared before the callbacks, so a handler that asks for the pressed widget gets none.
    mPressed = nullptr;
    mPressedButtons = 0;
    ReleaseHeldButtons(pressed, buttons);
}

void WidgetManager::ReleaseHeldButtons(Widget* widget, int buttons) {
    static const struct {
        int bit;
        int code;
    } kButtons[] = {{kLeftBit, 1}, {kRightBit, -1}, {kMiddleBit, 3}};
    // One call per set bit, in the table's order: buttons 5 (left and middle) give code 1, then
    // code 3. Positions subtract only the widget's own x and y, clamped rather than wrapping on
    // overflow.
    for (const auto& button : kButtons) {
        if ((buttons & button.bit) == 0) continue;
        widget->mPressed = false;
        widget->OnPointerUpButton(SaturatingSubtract(mLastPointer.x, SaturatingCast<int>(widget->GetX())),
                                  SaturatingSubtract(mLastPointer.y, SaturatingCast<int>(widget->GetY())),
                                  button.code);
    }
}

void WidgetManager::SetFocusTo(Widget* widget) {
    if (widget == mFocus) return;
    Widget* old = mFocus;
    // Focus is cleared before OnFocusLost runs, so the old widget's handler sees no focused
    // widget.
    mFocus = nullptr;
    if (old != nullptr) old->OnFocusLost();
    // Null or a widget of another manager leaves nothing focused. Gaining is only reported while
    // the application has focus; OnAppFocusGained reports it later.
    if (widget != nullptr && widget->GetWidgetManager() == this) {
        mFocus = widget;
        if (mAppHasFocus) widget->OnFocusGained();
    }
}

void WidgetManager::DropWidgetReferences(Widget* widget) {
    if (widget == nullptr) return;
    // Each reference is cleared before its callback runs, so a handler that calls back into the
    // manager no longer finds the widget there.
    if (widget == mHovered) {
        mHovered = nullptr;
        LeaveWidget(widget);
    }
    if (widget == mPressed) {
        const int buttons = mPressedButtons;
        mPressed = nullptr;
        mPressedButtons = 0;
        ReleaseHeldButtons(widget, buttons);
    }
    if (widget == mFocus) {
        mFocus = nullptr;
        widget->OnFocusLost();
    }
    if (widget == mBaseModal) mBaseModal = nullptr;
    // A widget that leaves mid-draw must not be called back for its overlay.
    for (Overlay& overlay : mOverlays)
        if (overlay.widget == widget) overlay.widget = nullptr;
}

void WidgetManager::DetachChild(Widget* widget) {
    if (widget != nullptr && widget == mPressed) mPressed = nullptr;
    WidgetContainer::DetachChild(widget);
}

Widget* WidgetManager::FindWidget(int x, int y, int& localX, int& localY) {
    bool found = false;
    // The hit test uses CurrentFlags; a hit on an inactive widget yields null rather than the
    // widget behind it.
    Widget* widget = FindWidgetAt(x, y, CurrentFlags(), found, localX, localY);
    if (!found || widget == nullptr || widget->IsInactive()) return nullptr;
    return widget;
}

void WidgetManager::EnterWidget(Widget* widget) {
    widget->mHovered = true;
    widget->OnPointerEnter();
    if (widget->HasHandCursorOnHover()) widget->UseHandCursor(true);
}

void WidgetManager::LeaveWidget(Widget* widget) {
    widget->mHovered = false;
    widget->OnPointerLeave();
    if (widget->HasHandCursorOnHover()) widget->UseHandCursor(false);
}

void WidgetManager::ClearHover() {
    // Cleared before LeaveWidget so the leave handler sees no hovered widget.
    Widget* hovered = mHovered;
    mHovered = nullptr;
    if (hovered != nullptr) LeaveWidget(hovered);
}

void WidgetManager::SetPointerAt(int x, int y) {
    const WidgetPoint previous = mLastPointer;
    mLastPointer = WidgetPoint{x, y};
    int localX = 0;
    int localY = 0;
    Widget* found = FindWidget(x, y, localX, localY);
    // A new widget always gets an enter and then a move in local coordinates; the same widget gets
    // a move only when the point changed, so a recheck at the last point sends nothing.
    if (found != mHovered) {
        ClearHover();
        mHovered = found;
        if (found != nullptr) {
            EnterWidget(found);
            found->OnPointerMove(localX, localY);
        }
    } else if (found != nullptr && (previous.x != x || previous.y != y)) {
        found->OnPointerMove(localX, localY);
    }
}

void WidgetManager::RecheckHover() {
    // During a press hover never moves to another widget; it is only dropped once the pointer is
    // no longer over the pressed widget.
    if (mPressed != nullptr) {
        if (mHovered == nullptr) return;
        int localX = 0;
        int localY = 0;
        if (FindWidget(mLastPointer.x, mLastPointer.y, localX, localY) != mPressed) ClearHover();
        return;
    }
    // With the pointer outside the window, hover stays as OnPointerLeftWindow left it.
    if (mPointerInWindow) SetPointerAt(mLastPointer.x, mLastPointer.y);
}

bool WidgetManager::OnKeyDown(int key) {
    MarkInput();
    if (mFocus != nullptr) mFocus->OnKeyPressed(key);
    // Every handler answers true, whether or not a widget took the event.
    return true;
}

bool WidgetManager::OnKeyUp(int key) {
    MarkInput();
    // Ctrl+Tab belongs to whoever switches on it, not to the focus widget.
    if (key == Widget::kTabKey && IsCtrlHeld()) return true;
    if (mFocus != nullptr) mFocus->OnKeyReleased(key);
    return true;
}

bool WidgetManager::OnChar(wchar_t ch) {
    MarkInput();
    // The same Ctrl+Tab rule as OnKeyUp, for the tab character; key-down is passed through.
    if (ch == static_cast<wchar_t>(Widget::kTabKey) && IsCtrlHeld()) return true;
    if (mFocus != nullptr) mFocus->OnCharTyped(ch);
    return true;
}

bool WidgetManager::OnPointerDown(int x, int y, int code) {
    MarkInput();
    const int bit = ButtonBit(code);
    mHeldButtons |= bit;
    if (code == -1) {
        // Topmost first; a handler may take children out meanwhile.
        const std::vector<Widget*> children(mChildren.rbegin(), mChildren.rend());
        for (Widget* child : children)
            if (ContainsChild(child)) child->OnRightClickAnywhere();
    }
    // Hover is refreshed before the popup and press steps, so the widget that gets the press is
    // already the hovered one.
    SetPointerAt(x, y);
    // The popup is forgotten before it is detached, and detached before the hit test, so a press
    // outside it lands on whatever lies underneath.
    if (mPopup != nullptr && !mPopup->ContainsPoint(x, y)) {
        Widget* popup = mPopup;
        mPopup = nullptr;
        if (popup->GetParent() != nullptr) popup->GetParent()->DetachChild(popup);
    }
    int localX = 0;
    int localY = 0;
    Widget* found = FindWidget(x, y, localX, localY);
    // A different widget still holding buttons gets their releases first. Left down on A then
    // right down on B: A gets an up for code 1 and B is pressed with bit 2. Right down on A
    // instead accumulates bits 3 on A.
    if (mPressed != nullptr && mPressed != found) {
        Widget* previous = mPressed;
        const int buttons = mPressedButtons;
        mPressedButtons = 0;
        ReleaseHeldButtons(previous, buttons);
    }
    mPressedButtons |= bit;
    mLastButton = code < 0 ? -1 : (code == 3 ? 2 : 1);
    // Set even when nothing was hit; the bit stays recorded, so later moves go to Drag, which only
    // clears hover until the button comes up.
    mPressed = found;
    if (found != nullptr) {
        // Focus moves before the press handler runs, so the handler sees its widget focused.
        if (found->AcceptsFocus()) SetFocusTo(found);
        found->mPressed = true;
        found->OnPointerDownButton(localX, localY, code);
    }
    return true;
}

bool WidgetManager::OnPointerUp(int x, int y, int code) {
    MarkInput();
    const int bit = ButtonBit(code);
    mHeldButtons &= ~bit;
    Widget* pressed = mPressed;
    if (pressed != nullptr && (mPressedButtons & bit) != 0) {
        mPressedButtons &= ~bit;
        // The widget stays pressed until its last pressed button comes up.
        if (mPressedButtons == 0) mPressed = nullptr;
        pressed->mPressed = false;
        // Only the widget's own position is taken off, not its ancestors'.
        pressed->OnPointerUpButton(SaturatingSubtract(x, SaturatingCast<int>(pressed->GetX())),
                                   SaturatingSubtract(y, SaturatingCast<int>(pressed->GetY())), code);
    } else {
        // A button that was not down on the pressed widget still has its bit cleared.
        mPressedButtons &= ~bit;
    }
    // Hover is refreshed after the release, so the widget under the pointer now takes over from
    // the one that kept it during the drag.
    SetPointerAt(x, y);
    return true;
}

bool WidgetManager::OnPointerMove(int x, int y) {
    MarkInput();
    if (mPressedButtons != 0) {
        Drag(x, y);
    } else {
        mPointerInWindow = true;
        SetPointerAt(x, y);
    }
    return true;
}

// Drag positions are relative to the pressed widget's screen position, unlike button-up positions,
// which subtract only its own x and y.
void WidgetManager::Drag(int x, int y) {
    mPointerInWindow = true;
    mLastPointer = WidgetPoint{x, y};
    if (mHovered != mPressed) ClearHover();
    if (mPressed == nullptr) return;
    const WidgetPoint screen = mPressed->GetScreenPosition();
    mPressed->OnPointerDrag(x - screen.x, y - screen.y);
    int localX = 0;
    int localY = 0;
    Widget* found = FindWidget(x, y, localX, localY);
    // While dragging, only the pressed widget can be hovered, and only while it is under the
    // pointer.
    if (found == nullptr || found != mPressed) {
        ClearHover();
    } else if (mHovered == nullptr) {
        mHovered = found;
        EnterWidget(found);
    }
}

bool WidgetManager::OnPointerLeftWindow() {
    MarkInput();
    // The pressed widget is left alone; only hover ends.
    mPointerInWindow = false;
    ClearHover();
    return true;
}

}  // namespace Engine
