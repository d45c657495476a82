// A level-like scene from the input, with the tutorial's two buttons, on a
// game screen: the tutorial is made from its "Tutorial" clip, started, its
// buttons pressed, its timers run, hidden and skipped, and then dropped
// while timers are still due. The scene is served by the confined pak
// interface; the null renderer draws.
#include <cstdint>
#include <memory>
#include <string>

#include "app/WidgetManager.h"
#include "foundation/Strings.h"
#include "fuzz/FuzzGameApplication.h"
#include "fuzz/FuzzPakInterface.h"
#include "fuzz/FuzzScreenLocator.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TButtonEx.h"
#include "game/shell/TMenuBase.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TTutorial.h"
#include "graphics/GraphicsServices.h"
#include "graphics/NullRenderer.h"
#include "scene/TCommandManager.h"
#include "tests/game/support/NullGame.h"

namespace {

// No profile list and no menus: the tutorial starts without asking.
using FuzzApplication = FuzzSupport::FuzzGameApplication;

class FuzzGame : public NullGame {
public:
    std::shared_ptr<TMenuBase> GetScreen() override { return screen.lock(); }
    std::shared_ptr<Engine::TCommandManager> GetCommandManager() override { return commands; }

    std::weak_ptr<TMenuBase> screen;
    std::shared_ptr<Engine::TCommandManager> commands = std::make_shared<Engine::TCommandManager>();
};

void Press(const std::shared_ptr<TMenuBase>& screen, const char* name) {
    const TMenuBase::ControlPtr control = screen->GetControl(name);
    if (control && control->mWidget) control->mWidget->OnPointerDown(0, 0, 0, 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSupport::FuzzScreenLocator locator;
    static const bool ready = [] {
        Engine::SetCurrentRenderer(std::make_shared<Engine::NullRenderer>());
        return true;
    }();
    (void)ready;
    FuzzSupport::FuzzPakInterface pak;
    pak.AddFile("level.xml", std::string(reinterpret_cast<const char*>(data), size));

    auto application = std::make_shared<FuzzApplication>();
    auto game = std::make_shared<FuzzGame>();
    const auto widgets = std::make_shared<Engine::WidgetManager>(nullptr);
    const std::shared_ptr<TMenuBase> screen = TMenuBase::CreatePlain(application, "level.xml");
    game->screen = screen;
    widgets->AttachChild(screen.get());

    std::shared_ptr<TTutorial> tutorial = TTutorial::Create(game, "", nullptr, nullptr);
    if (tutorial) {
        int finished = 0;
        tutorial->NextStep([&finished] { ++finished; });
        for (int round = 0; round < 4; ++round) {
            tutorial->GetActiveStepAction();
            tutorial->IsCurrentStepHidden();
            game->commands->Update(1.0f);
            Press(screen, "TutorialNextButton");
            game->commands->Update(30.0f);
            screen->TickTimed(0.05f);
        }
        tutorial->HideAll();
        tutorial->OnNextPressed();
        tutorial->NextStep(nullptr);
        Press(screen, "TutorialSkipButton");
        tutorial->Skip();
        tutorial->NextStep(nullptr);
        // Timers and buttons outlive the tutorial.
        tutorial = TTutorial::Create(game, "", nullptr, nullptr);
        if (tutorial) tutorial->NextStep(nullptr);
        tutorial.reset();
        game->commands->Update(1000.0f);
        Press(screen, "TutorialNextButton");
        Press(screen, "TutorialSkipButton");
    }
    widgets->DetachChild(screen.get());
    return 0;
}
