/*
 * Adds optional callbacks to the base button, each run before the base handling of its event, and
 * swaps the cursor kind while the pointer is over the button. Enter records the kind in force and
 * sets the hover kind; leave puts the recorded kind back and forgets it.
 */
#include "app/ButtonEx.h"

#include "app/CursorKindControl.h"
#include "app/ICursorManager.h"
#include "app/WidgetServices.h"

namespace Engine {

ButtonEx::ButtonEx(int id, ButtonListener* listener) : ButtonWidget(id, listener) {}

void ButtonEx::OnPointerEnter() {
    if (mOnEnter) mOnEnter();
    ButtonWidget::OnPointerEnter();
    if (mHoverCursorKind < 0) return;
    const auto& cursor = WidgetServices::Current().cursor;
    if (!cursor) return;
    // Only the cursor manager itself knows the kind in force.
    if (auto* manager = dynamic_cast<ICursorManager*>(cursor.get()))
        mSavedCursorKind = manager->GetCursorKind();
    // When the cursor is not a manager, no kind is saved, so leave returns early and this kind
    // stays showing.
    cursor->SetCursorKind(mHoverCursorKind);
}

void ButtonEx::OnPointerLeave() {
    if (mOnLeave) mOnLeave();
    ButtonWidget::OnPointerLeave();
    if (mSavedCursorKind < 0) return;
    const auto& cursor = WidgetServices::Current().cursor;
    if (cursor) cursor->SetCursorKind(mSavedCursorKind);
    mSavedCursorKind = -1;
}

void ButtonEx::OnPointerDown(int x, int y, int buttonIndex, int clickCount) {
    // Index 0 is the left button and 1 the right; the callbacks run before the base reports the
    // press to the listener.
    if (buttonIndex == 0 && mOnLeftDown) mOnLeftDown();
    if (buttonIndex == 1 && mOnRightDown) mOnRightDown();
    ButtonWidget::OnPointerDown(x, y, buttonIndex, clickCount);
}

void ButtonEx::OnPointerUp(int x, int y, int buttonIndex, int clickCount) {
    if (buttonIndex == 0 && mOnLeftUp) mOnLeftUp();
    ButtonWidget::OnPointerUp(x, y, buttonIndex, clickCount);
}

}  // namespace Engine
