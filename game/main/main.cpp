// The game program: the process's archive layer first (WinMain reads
// "game.ini" through it), then the locator's services, then WinMain.
#include "app/System.h"
#include "foundation/PakInterface.h"
#include "game/main/GameServices.h"
#include "game/shell/WinMain.h"
#include "platform/win32/TestProbes.h"

int main(int argc, char** argv) {
    // Before anything reads the clock; both do nothing outside tests.
    Platform::InstallTestClock();
    InstallTestStateReader();
    // Lives until the process ends: the locator's services release at exit.
    static Engine::PakInterface pak;
    SetProcessArguments(argc, argv);
    Engine::System* system = Engine::System::GetInstance();
    if (system != nullptr) system->SetFactories(MakeGameServices());
    return WinMain(nullptr, nullptr, nullptr, 1);
}
