/*
 * Enters four menu factories on their own: settings, level selection, credits and the
 * damaged-profile report. These are the same four entries, with the same Create functions, that
 * RegisterMenuScreens also makes.
 */
#include "game/menus/MenuScreensMore.h"

#include "game/menus/TMenuCredits.h"
#include "game/menus/TMenuReportProfileCorruptionDialog.h"
#include "game/menus/TMenuSelectLevel.h"
#include "game/menus/TMenuSettingsDialog.h"
#include "game/shell/GameScreenFactories.h"
#include "game/shell/TMenuManager.h"

void RegisterMenuScreensSettingsAndLevels() {
    RegisterGameScreenFactory(EMenuId::ID_SETTINGS_DIALOG, &TMenuSettingsDialog::Create);
    RegisterGameScreenFactory(EMenuId::ID_SELECT_LEVEL, &TMenuSelectLevel::Create);
    RegisterGameScreenFactory(EMenuId::ID_CREDITS, &TMenuCredits::Create);
    RegisterGameScreenFactory(EMenuId::ID_REPORT_PROFILE_CORRUPTION_DIALOG,
                              &TMenuReportProfileCorruptionDialog::Create);
}
