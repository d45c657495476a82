#pragma once
// The program's entry: reads "game.ini", selects the game module it names and
// runs the service locator with the module's game number.
#include <cstdint>
#include <functional>

#include "platform/win32/WinTypes.h"

struct TStartupSeams {
    // Runs the locator (argument count, argument vector, game number) and
    // returns the exit code; unset: the process's locator.
    std::function<int(int, char**, int32_t)> runLocator;
    // Shows the start-up failure (text, caption); unset: an error message box
    // with no owner window, which goes to stderr without a display.
    std::function<void(const char*, const char*)> showError;
};

// The entry sequence over the given arguments: 1 after the failure message
// when "game.ini" cannot be read or names no registered module; otherwise the
// locator's result. Nothing is created before the module is known.
int RunGameEntry(int argc, char** argv, const TStartupSeams& seams);

// The C runtime's argument count and vector, which WinMain reads instead of
// its command-line parameter; the executable's main sets them first.
void SetProcessArguments(int argc, char** argv);

int WinMain(HINSTANCE instance, HINSTANCE previousInstance, char* commandLine, int showMode);
