/*
 * Handles the quit dialog: a YesButton click queues a quit request on the application's command
 * manager, and Escape closes the dialog when the menu manager allows it.
 */
#include "game/menus/TMenuExitDialog.h"

#include "game/menus/MenuContext.h"
#include "game/shell/TApplication.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "scene/TCommandManager.h"

void TMenuExitDialog::OnControlClick(const ControlPtr& control) {
    if (!control || control->mName != "YesButton") return;
    const std::shared_ptr<TApplication> application = GameApplicationOf(*this);
    const auto commands = application ? application->GetCommandManager() : nullptr;
    if (!commands) return;
    // The queued command holds only a weak pointer, so if the application is gone when it runs, it
    // does nothing.
    const std::weak_ptr<TApplication> weak = application;
    commands->AddCommand(
        [weak] {
            if (const std::shared_ptr<TApplication> app = weak.lock()) app->RequestQuit();
        },
        0.0f, 0.0f);
}

void TMenuExitDialog::OnKeyDown(int key) {
    const std::shared_ptr<TMenuManager> menus = MenuManagerOf(*this);
    if (key == 27 && menus && menus->IsEscapeEnabled()) CloseDialog(*this);
}
