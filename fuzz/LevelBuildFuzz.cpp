// A level scene file from the input, loaded by the level's game screen and
// built by the level session, as a stage is opened: every input ends in a
// session or a level the screen rejects with its reason. A built session
// runs a few frames, opens the shop, ends the stage and is torn down. The
// file is served by the confined pak interface; there is no profile list
// and no menu stack.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FuzzPakInterface.h"
#include "game/session/TCuravelGame.h"
#include "game/session/TCuravelImpl.h"
#include "scene/TCommandManager.h"
#include "tests/game/session/BareApplication.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::FuzzPakInterface pak;
    pak.AddFile("properties\\level\\Level_01.xml",
                std::string(reinterpret_cast<const char*>(data), size));
    auto application = std::make_shared<SessionSupport::BareApplication>();
    auto screen = std::dynamic_pointer_cast<TCuravelGame>(TCuravelGame::Create(application, ""));
    screen->Initialise();
    const std::shared_ptr<TCuravelImpl> session = screen->GetSession();
    if (!session) {
        // A rejected level has its reason and the way back posted.
        if (screen->GetFailure().empty()) __builtin_trap();
        application->commands->Update(0.0f);
        return 0;
    }
    for (int frame = 0; frame < 10; ++frame) screen->TickTimed(1.0f / 30.0f);
    session->OpenShop();
    screen->TickTimed(1.0f / 30.0f);
    session->GetRequestPoints("Medicine");
    session->FinishStage();
    screen->TickTimed(1.0f / 30.0f);
    screen->OnPointerDown(300, 400, 0, 1);
    screen->OnPointerUp(300, 400, 0, 1);
    screen->OnDetachedFromManager(nullptr);
    return 0;
}
