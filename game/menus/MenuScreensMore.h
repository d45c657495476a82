#pragma once
// Enters the settings dialog, the level selection, the credits and the
// damaged-profile report into the shell's screen factory table. The program
// calls it once at start-up; tests call it in their set-up.
void RegisterMenuScreensSettingsAndLevels();
