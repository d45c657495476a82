// A screen file from the input becomes, in turn, the settings dialog, the
// level selection, the credits and the damaged-profile report, over a game
// application that was never started (no player, no screen registry): each
// is attached (its file loaded, its controls built, the map or the dialog
// set up), stepped, every control pressed, dragged, clicked and handed to
// the check hook, Enter and Escape sent, and the level selection made active
// again (its map rebuilt). Only the input file is served.
#include <cstdint>
#include <memory>
#include <string>

#include "app/System.h"
#include "app/WidgetManager.h"
#include "fuzz/FuzzPakInterface.h"
#include "fuzz/FuzzScreenInput.h"
#include "fuzz/FuzzScreenLocator.h"
#include "game/menus/TMenuCredits.h"
#include "game/menus/TMenuReportProfileCorruptionDialog.h"
#include "game/menus/TMenuSelectLevel.h"
#include "game/menus/TMenuSettingsDialog.h"
#include "game/shell/CaraduneModule.h"
#include "game/shell/GameModules.h"
#include "game/shell/TApplication.h"
#include "game/shell/TMenuControl.h"
#include "graphics/Graphics.h"
#include "resources/ResourceManager.h"

namespace {

void Run(const std::shared_ptr<TMenuBase>& screen, Engine::IZoomManager& zoom) {
    const auto widgets = std::make_shared<Engine::WidgetManager>(nullptr);
    widgets->AttachChild(screen.get());
    Engine::Graphics graphics;
    for (int frame = 0; frame < 3; ++frame) {
        screen->Tick();
        screen->TickTimed(0.05f);
        screen->Render(graphics);
    }
    FuzzSupport::ExerciseScreen(*screen, zoom);
    screen->SetInactive(true);
    screen->SetInactive(false);
    screen->TickTimed(0.05f);
    widgets->DetachChild(screen.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzSupport::FuzzScreenLocator locator;
    static const bool module = RegisterGameDescriptor() && SelectGameModule("Caradune");
    if (!module) return 0;
    const FuzzSupport::FuzzScreenLocator::InputScope scope(locator);
    FuzzSupport::FuzzPakInterface pak;
    pak.AddFile("screen.xml", std::string(reinterpret_cast<const char*>(data), size));

    const std::shared_ptr<TApplication> application = TApplication::Create();
    if (!application) return 0;
    auto& zoom = *Engine::System::GetZoomManager();
    Run(TMenuSettingsDialog::Create(application, "screen.xml"), zoom);
    Run(TMenuSelectLevel::Create(application, "screen.xml"), zoom);
    Run(TMenuCredits::Create(application, "screen.xml"), zoom);
    Run(TMenuReportProfileCorruptionDialog::Create(application, "screen.xml"), zoom);
    // Endless play hides the stages and starts at the endless stage.
    application->SetEndlessMode(true);
    application->SetGameStarted(true);
    Run(TMenuSelectLevel::Create(application, "screen.xml"), zoom);
    Run(TMenuSettingsDialog::Create(application, "screen.xml"), zoom);
    return 0;
}
