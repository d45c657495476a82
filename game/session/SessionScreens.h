#pragma once
// Enters the level session's screens into the shell's screen factories: the
// game screen of a stage under EModuleScreen::ID_CURAVEL_GAME. Called once
// at start-up, and by tests in their set-up.
void RegisterSessionScreens();
