// The input is a cutscene script played by the cutscene screen over the
// real screen registry (without a framework stack): attached (script loaded,
// controls built, first slide shown), then a fixed series of Next, jump,
// Previous and Space presses with ticks between, then Escape, which always
// finishes. It must end on the game screen that ID_NEXT stands for.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/WidgetManager.h"
#include "fuzz/FuzzGameApplication.h"
#include "fuzz/FuzzPakInterface.h"
#include "fuzz/FuzzScreenLocator.h"
#include "game/menus/MenuScreens.h"
#include "game/menus/TMenuCutscene.h"
#include "game/shell/CaraduneModule.h"
#include "game/shell/GameModules.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "graphics/Graphics.h"

namespace {

void Press(TMenuCutscene& screen, const std::string& name) {
    if (const TMenuBase::ControlPtr control = screen.GetControl(name)) screen.OnControlClick(control);
}

void PressJumps(TMenuCutscene& screen) {
    // Over a copy: a press may end the cutscene.
    const TMenuBase::ControlList controls = screen.GetControls();
    for (const TMenuBase::ControlPtr& control : controls)
        if (control && control->mName.find("JumpButton") != std::string::npos)
            screen.OnControlClick(control);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSupport::FuzzScreenLocator locator;
    static const bool module = RegisterGameDescriptor() && SelectGameModule("Caradune");
    if (!module) return 0;
    static const bool registered = (RegisterMenuScreens(), true);
    (void)registered;
    FuzzSupport::FuzzPakInterface pak;
    pak.AddFile("cutscene.xml", std::string(reinterpret_cast<const char*>(data), size));

    const auto application = std::make_shared<FuzzSupport::FuzzGameApplication>();
    const std::shared_ptr<TMenuManager> menus = TMenuManager::Create(application, EMenuId::ID_NONE);
    menus->SetEventReporter([](const std::string&, const std::string&) {});
    application->menus = menus;
    menus->SwitchTo(EMenuId::ID_CUTSCENE);
    const auto screen = std::dynamic_pointer_cast<TMenuCutscene>(menus->GetTopScreen());
    if (!screen) std::abort();
    screen->SetScript("cutscene.xml", 2);

    const auto widgets = std::make_shared<Engine::WidgetManager>(nullptr);
    widgets->AttachChild(screen.get());
    Engine::Graphics graphics;
    for (int round = 0; round < 4; ++round) {
        Press(*screen, "NextButton");
        screen->TickTimed(0.05f);
        PressJumps(*screen);
        screen->TickTimed(0.5f);
        Press(*screen, "NextButton");
        Press(*screen, "PreviousButton");
        screen->OnKeyDown(32);
        screen->TickTimed(1.0f);
        screen->Render(graphics);
    }
    screen->OnKeyDown(27);
    widgets->DetachChild(screen.get());
    const MenuStackEntry* top = menus->GetTopEntry();
    if (top == nullptr || top->mId != application->gameScreenId) std::abort();
    application->menus.reset();
    return 0;
}
