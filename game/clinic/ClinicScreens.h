#pragma once
// Enters the Clinic screen and its buy dialog into the shell's screen
// factories; the program calls it once at start-up, tests in their set-up.
void RegisterClinicScreens();
