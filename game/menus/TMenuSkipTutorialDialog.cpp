/*
 * Holds which tutorial the question covers. On Yes or No it closes itself, writes the answer into
 * the current profile, then either runs the opener's action or skips a step already on show.
 * Escape only closes and stores no answer.
 */
#include "game/menus/TMenuSkipTutorialDialog.h"

#include "foundation/ParameterStrings.h"
#include "game/menus/MenuContext.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TTutorial.h"

void TMenuSkipTutorialDialog::SetTutorial(const std::string& tutorialId,
                                          const std::shared_ptr<TTutorial>& tutorial) {
    mTutorialId = tutorialId;
    mTutorial = tutorial;
}

void TMenuSkipTutorialDialog::SetAllTutorials(const std::shared_ptr<TTutorial>& tutorial) {
    // An empty id marks the answer for every tutorial; see the branch in OnControlClick.
    mTutorialId.clear();
    mTutorial = tutorial;
}

void TMenuSkipTutorialDialog::OnControlClick(const ControlPtr& control) {
    if (!control) return;
    const bool skip = control->mName == "NoButton";
    if (!skip && control->mName != "YesButton") return;
    // The self reference, the action and the tutorial are held in locals before CloseDialog, so
    // they stay alive after closing releases the dialog.
    const std::shared_ptr<TMenuBase> keep = GetSelf();
    const std::function<void()> action = mYesAction;
    const std::shared_ptr<TTutorial> tutorial = mTutorial;
    CloseDialog(*this);
    if (const std::shared_ptr<TGameProfile> profile = CurrentGameProfileOf(*this)) {
        // The asked flag becomes true on either answer.
        if (mTutorialId.empty())
            profile->SetAllTutorialsFlags(skip, true);
        else
            profile->SetTutorialFlags(mTutorialId, skip, true);
    }
    if (!skip) {
        if (action) action();
    } else if (tutorial && tutorial->HasCurrentStep()) {
        tutorial->Skip();
    }
    Engine::ReportEvent("SKIP_TUTORIAL_DIALOG", skip ? "skip=1" : "skip=0");
}

void TMenuSkipTutorialDialog::OnKeyDown(int key) {
    const std::shared_ptr<TMenuManager> menus = MenuManagerOf(*this);
    // Escape closes without storing an answer or running the action.
    if (key == 27 && menus && menus->IsEscapeEnabled()) CloseDialog(*this);
}
