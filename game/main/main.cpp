// The game program: the process's archive layer first (WinMain reads
// "game.ini" through it), then the locator's services, then WinMain.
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
    return WinMain(nullptr, nullptr, nullptr, 1);
}
