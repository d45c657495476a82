/*
 * Enters TCuravelGame::Create as the factory of EModuleScreen::ID_CURAVEL_GAME.
 */
#include "game/session/SessionScreens.h"

#include "game/session/TCuravelGame.h"
#include "game/shell/GameScreenFactories.h"

void RegisterSessionScreens() {
    RegisterGameScreenFactory(EModuleScreen::ID_CURAVEL_GAME, &TCuravelGame::Create);
}
