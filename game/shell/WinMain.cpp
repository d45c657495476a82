/*
 * Runs the Windows entry sequence: it reads the game name from "game.ini", finds and selects the
 * registered module of that name, and runs the locator with the module's game number. Every
 * failure shows one message and returns 1. Seams let callers replace the locator and the error
 * display; WinMain uses the process arguments stored earlier by SetProcessArguments.
 */
#include "game/shell/WinMain.h"

#include <string>

#include "app/win32/WinSystem.h"
#include "game/shell/CaraduneModule.h"
#include "game/shell/GameDescriptor.h"
#include "game/shell/GameIni.h"
#include "game/shell/GameModules.h"
#include "platform/win32/WinMessageBox.h"

namespace {

const char kCorruptDataText[] = "Game data files were corrupted. Please reinstall the game.";
const char kCorruptDataCaption[] = "Runstead";

int gProcessArgc = 0;
char** gProcessArgv = nullptr;

// A set showError replaces the message box; either way the exit code is 1.
int Fail(const TStartupSeams& seams) {
    if (seams.showError)
        seams.showError(kCorruptDataText, kCorruptDataCaption);
    else
        MessageBoxA(nullptr, kCorruptDataText, kCorruptDataCaption, MB_ICONERROR);
    return 1;
}

}  // namespace

int RunGameEntry(int argc, char** argv, const TStartupSeams& seams) {
    // Naming it keeps the module's registration in a statically linked program.
    if (!kCaraduneModuleLinked) return Fail(seams);
    std::string name;
    if (!ReadGameIni(name, "game.ini")) return Fail(seams);
    const GameDescriptor* module = FindGameModule(name);
    if (!module) return Fail(seams);
    // The module is looked up again through its own module name, and that result supplies the game
    // number.
    module = SelectGameModule(module->mModuleName);
    if (seams.runLocator) return seams.runLocator(argc, argv, module->mGameNumber);
    return Engine::RunSystem(argc, argv, module->mGameNumber);
}

void SetProcessArguments(int argc, char** argv) {
    gProcessArgc = argc;
    gProcessArgv = argv;
}

int WinMain(HINSTANCE, HINSTANCE, char*, int) {
    // The Windows parameters are ignored; the arguments come from SetProcessArguments, and without
    // that call they are 0 and null.
    return RunGameEntry(gProcessArgc, gProcessArgv, TStartupSeams());
}
