#pragma once
// Enters the menu screens' factories into the shell's screen table. The
// program calls it once at start-up, tests in their set-up; calling it again
// changes nothing.
void RegisterMenuScreens();
