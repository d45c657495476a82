// The first byte of the input picks one screen class of the menus (its
// value modulo their number, in the order of the list below: the seeds use
// 'H' for the intro, 'I' for the loading screen and so on to 'Y'); the
// rest is its screen file. The classes: the intro, the loading screen, the
// main menu, the profile list and creation, the question dialogs, the
// settings, the level selection, the credits, the damaged-profile report,
// the upgrade shop, the briefing and summary panel, the pause menu, the
// exit dialog and the Clinic's buy dialog, each over a started game
// application with its screen registry. The screen is attached (file
// loaded, controls built, set up), stepped and drawn, every control
// pressed, dragged, clicked and handed to the check hook, Space, Enter and
// Escape sent, and stepped again. Only the input file is served; links go
// to a program that is not there (a started one would cost a process and a
// thread per link). One class per input, not all of them in turn: building
// a screen is most of a run's time. (The cutscene screen has no screen
// file: its script has a target of its own.)
#include <cstdint>
#include <memory>
#include <string>

#include "app/System.h"
#include "app/WidgetManager.h"
#include "fuzz/FuzzPakInterface.h"
#include "fuzz/FuzzScreenInput.h"
#include "fuzz/FuzzScreenLocator.h"
#include "game/clinic/TMenuBuyDialog.h"
#include "game/menus/TMenuChooseDifficultyDialog.h"
#include "game/menus/TMenuChooseProfile.h"
#include "game/menus/TMenuConfirmDialog.h"
#include "game/menus/TMenuCreateProfileDialog.h"
#include "game/menus/TMenuCredits.h"
#include "game/menus/TMenuExitDialog.h"
#include "game/menus/TMenuInGame.h"
#include "game/menus/TMenuIntro.h"
#include "game/menus/TMenuLoading.h"
#include "game/menus/TMenuMain.h"
#include "game/menus/TMenuReportProfileCorruptionDialog.h"
#include "game/menus/TMenuSelectLevel.h"
#include "game/menus/TMenuSettingsDialog.h"
#include "game/menus/TMenuSkipTutorialDialog.h"
#include "game/menus/TMenuSummaryDialog.h"
#include "game/menus/TMenuTryExpertModeDialog.h"
#include "game/menus/TMenuUpgradeDialog.h"
#include "game/shell/CaraduneModule.h"
#include "game/shell/GameModules.h"
#include "game/shell/TApplication.h"
#include "game/shell/TMenuManager.h"
#include "graphics/Graphics.h"
#include "platform/win32/WinShell.h"

namespace {

// The game application without manifests, loading or the intro of its own.
class FuzzApplication : public TApplication {
public:
    void LoadResourceManifests() override {}
    void AfterManifests() override {}
    // The initial groups' atlases, but no groups: nothing loads here, and
    // groups left in the load queue would reach the next input.
    void GetInitialGroups(Engine::ResourceGroupLists& lists) override {
        TApplication::GetInitialGroups(lists);
        lists.groups.clear();
    }
    void PlaySoundNamedSimple(const std::string&) override {}
};

template <class T>
std::shared_ptr<TMenuBase> Make(const std::shared_ptr<IGameApplication>& application) {
    const std::shared_ptr<T> screen = std::make_shared<T>();
    screen->Init(screen, application, "screen.xml", nullptr);
    return screen;
}

void Run(const std::shared_ptr<TMenuBase>& screen, TApplication& application,
         Engine::IZoomManager& zoom) {
    const std::shared_ptr<Engine::WidgetManager> widgets = application.GetWidgetManager();
    if (!screen || !widgets) return;
    widgets->AttachChild(screen.get());
    Engine::Graphics graphics;
    for (int frame = 0; frame < 3; ++frame) {
        screen->Tick();
        screen->TickTimed(0.4f);
        screen->Render(graphics);
    }
    FuzzSupport::ExerciseScreen(*screen, zoom);
    screen->TickTimed(0.4f);
    // Whatever the clicks asked of the screen stack runs here.
    application.AdvanceFrame(0.05f);
    widgets->DetachChild(screen.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSupport::FuzzScreenLocator locator;
    static const bool module = RegisterGameDescriptor() && SelectGameModule("Caradune");
    if (!module || size == 0) return 0;
    const FuzzSupport::FuzzScreenLocator::InputScope scope(locator);
    Platform::SetLinkOpenerForTests("/nonexistent/link-opener");
    FuzzSupport::FuzzPakInterface pak;
    pak.AddFile("screen.xml", std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

    const std::shared_ptr<FuzzApplication> application = std::make_shared<FuzzApplication>();
    if (!application->InitFromDescriptor(application)) return 0;
    application->StartApplication();
    auto& zoom = *Engine::System::GetZoomManager();
    using Factory = std::shared_ptr<TMenuBase> (*)(const std::shared_ptr<IGameApplication>&);
    const Factory factories[] = {
        &Make<TMenuIntro>,
        &Make<TMenuLoading>,
        &Make<TMenuMain>,
        &Make<TMenuChooseProfile>,
        &Make<TMenuCreateProfileDialog>,
        &Make<TMenuConfirmDialog>,
        &Make<TMenuSkipTutorialDialog>,
        &Make<TMenuChooseDifficultyDialog>,
        &Make<TMenuTryExpertModeDialog>,
        &Make<TMenuSettingsDialog>,
        &Make<TMenuSelectLevel>,
        &Make<TMenuCredits>,
        &Make<TMenuReportProfileCorruptionDialog>,
        &Make<TMenuUpgradeDialog>,
        &Make<TMenuSummaryDialog>,
        &Make<TMenuInGame>,
        &Make<TMenuExitDialog>,
        &Make<TMenuBuyDialog>,
    };
    const Factory factory = factories[data[0] % (sizeof(factories) / sizeof(factories[0]))];
    Run(factory(application), *application, zoom);
    application->StopApplication();
    return 0;
}
