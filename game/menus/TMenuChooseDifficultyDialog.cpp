#include "game/menus/TMenuChooseDifficultyDialog.h"

#include "foundation/ParameterStrings.h"
#include "game/menus/MenuContext.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuControl.h"

void TMenuChooseDifficultyDialog::OnControlClick(const ControlPtr& control) {
    if (!control) return;
    const bool expert = control->mName == "ExpertButton";
    if (!expert && control->mName != "NormalButton") return;
    const std::shared_ptr<TMenuBase> keep = GetSelf();
    CloseDialog(*this);
    // The expert mode is itself a profile value (the application's setter
    // stores it in the current profile, without saving).
    if (const std::shared_ptr<TGameProfile> profile = CurrentGameProfileOf(*this)) {
        profile->SetExpertMode(expert);
        profile->SetDifficultySelected(true);
    }
    Engine::ReportEvent("CHOOSE_DIFFICULTY", expert ? "expert=1" : "expert=0");
}
