/*
 * Closes on Yes, on No or on Escape; only Yes runs the stored action, after the dialog is off the
 * stack.
 */
#include "game/menus/TMenuConfirmDialog.h"

#include "game/menus/MenuContext.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"

void TMenuConfirmDialog::OnControlClick(const ControlPtr& control) {
    if (!control) return;
    const std::shared_ptr<TMenuBase> keep = GetSelf();
    if (control->mName == "YesButton") {
        // The action is copied and the dialog is held by keep, because closing may release the
        // dialog and its member before the action runs.
        const std::function<void()> action = mYesAction;
        CloseDialog(*this);
        if (action) action();
    } else if (control->mName == "NoButton") {
        CloseDialog(*this);
    }
}

void TMenuConfirmDialog::OnKeyDown(int key) {
    const std::shared_ptr<TMenuManager> menus = MenuManagerOf(*this);
    if (key == 27 && menus && menus->IsEscapeEnabled()) CloseDialog(*this);
}
