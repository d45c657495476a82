/*
 * Handles the expert offer's two buttons. Both answers mark the difficulty chosen and the offer
 * asked, then run the close action and report the choice.
 */
#include "game/menus/TMenuTryExpertModeDialog.h"

#include "foundation/ParameterStrings.h"
#include "game/menus/MenuContext.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"

void TMenuTryExpertModeDialog::OnControlClick(const ControlPtr& control) {
    if (!control) return;
    const bool raise = control->mName == "YesButton";
    if (!raise && control->mName != "NoButton") return;
    // The self reference and the action are held before CloseDialog, since closing may release the
    // dialog.
    const std::shared_ptr<TMenuBase> keep = GetSelf();
    const std::function<void()> action = mCloseAction;
    CloseDialog(*this);
    if (const std::shared_ptr<TGameProfile> profile = CurrentGameProfileOf(*this)) {
        if (raise) profile->SetExpertMode(true);
        profile->SetDifficultySelected(true);
        profile->SetExpertInRowAsked(true);
    }
    if (action) action();
    Engine::ReportEvent("RAISE_DIFFICULTY", raise ? "raise=1" : "raise=0");
}

std::shared_ptr<TMenuTryExpertModeDialog> GetTopTryExpertModeDialog(const TMenuManager& menus) {
    // Null when the top screen is of another type or there is none.
    return std::dynamic_pointer_cast<TMenuTryExpertModeDialog>(menus.GetTopScreen());
}
