/*
 * Maps the Clinic game screen and buy dialog ids to their factories in the shell's registry.
 */
#include "game/clinic/ClinicScreens.h"

#include "game/clinic/TClinicGame.h"
#include "game/clinic/TMenuBuyDialog.h"
#include "game/shell/GameScreenFactories.h"

void RegisterClinicScreens() {
    RegisterGameScreenFactory(EModuleScreen::ID_CLINIC_GAME, &TClinicGame::Create);
    RegisterGameScreenFactory(EModuleScreen::ID_BUY_DIALOG, &TMenuBuyDialog::Create);
}
