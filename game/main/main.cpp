// The game program: the process's archive layer first (WinMain reads
// "game.ini" through it), then the locator's services, then WinMain.
#include <exception>

#include "app/AppBase.h"
#include "app/System.h"
#include "foundation/PakInterface.h"
#include "game/main/GameServices.h"
#include "game/shell/WinMain.h"
#include "platform/win32/TestProbes.h"
#include "platform/win32/WinSessionEnd.h"

int main(int argc, char** argv) {
    // Before anything reads the clock; both do nothing outside tests.
    Platform::InstallTestClock();
    InstallTestStateReader();
    // SIGTERM (a logout, `kill`) quits as a closed session does: saved.
    Platform::InstallTerminationHandler();
    // Lives until the process ends: the locator's services release at exit.
    static Engine::PakInterface pak;
    SetProcessArguments(argc, argv);
    Engine::System* system = Engine::System::GetInstance();
    if (system != nullptr) system->SetFactories(MakeGameServices());
    // What the run cannot get past ends with its message and exit code 1,
    // never in std::terminate; nothing is saved from a half-made start.
    try {
        return WinMain(nullptr, nullptr, nullptr, 1);
    } catch (const std::exception& error) {
        Engine::ExitWithStartupError(error.what());
    } catch (...) {
        Engine::ExitWithStartupError("The game stopped on an unknown error.");
    }
}
