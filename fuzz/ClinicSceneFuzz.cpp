// Bytes as the Clinic's scene ("Clinic.xml"): the Clinic is set up over it
// for a fresh player with hearts, ticked, every entry clicked and, for each
// selection, the buy dialog opened and every choice and the cancel pressed.
// The Clinic is then opened a second time over what the first visit
// stored. Scenes are served by the confined pak interface, the profile by a
// private user folder; the null renderer draws.
//
// The services, the application and the player are made once per process:
// making and deleting a profile file per input cost more than the Clinic.
// Each input starts from the player's values as they were made, and ends
// by putting them back, so that an input sees nothing of the ones before
// and leaves as many allocations as it found. A player the input managed
// to lose is made again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/WidgetManager.h"
#include "foundation/CurrentProfile.h"
#include "foundation/IProfileServices.h"
#include "foundation/PlayerProfile.h"
#include "foundation/Paths.h"
#include "foundation/ProfileManager.h"
#include "foundation/Strings.h"
#include "fuzz/FuzzGameApplication.h"
#include "fuzz/FuzzPakInterface.h"
#include "fuzz/FuzzScreenLocator.h"
#include "fuzz/FuzzTempFolder.h"
#include "game/clinic/TClinicGame.h"
#include "game/clinic/TMenuBuyDialog.h"
#include "game/shell/TCuravelProfile.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TProfileManager.h"
#include "graphics/GraphicsServices.h"
#include "graphics/NullRenderer.h"

namespace {

class Services final : public Engine::IProfileServices {
public:
    std::shared_ptr<Engine::ProfileManager> GetProfileManager() override { return store; }
    void ProfileChanged(const std::shared_ptr<Engine::PlayerProfile>&) override {}
    float MusicVolume() override { return 1.0f; }
    float SfxVolume() override { return 1.0f; }
    bool UsesCustomCursors() override { return true; }
    std::shared_ptr<Engine::ProfileManager> store;
};

// No menus: the Clinic and its dialog are attached by hand.
class FuzzApplication : public FuzzSupport::FuzzGameApplication {
public:
    void SetGameScreenId(int id) override { gameScreenId = id; }
    std::shared_ptr<IGame> GetGame() const override { return game.lock(); }
    void SetGame(const std::shared_ptr<IGame>& running) override { game = running; }
    bool GetGameStarted() const override { return true; }

    std::weak_ptr<IGame> game;
};

// The dialog's scene: its controls and texts, and the items A.B (2 looks)
// and C.D (4); an input's other items are missing from it.
const char* const kDialogScene =
    "<scene><variables>"
    "<struct name='Upgrade1Button' clip='Panel.UpgradeButtons.Choice1'/>"
    "<struct name='Upgrade2Button' clip='Panel.UpgradeButtons.Choice2'/>"
    "<struct name='Upgrade3Button' clip='Panel.UpgradeButtons.Choice3'/>"
    "<struct name='CancelButton' clip='Panel.CancelHost'/>"
    "</variables><root>"
    "<text name='HeartCount'/>"
    "<clip name='Panel'><clip name='UpgradeButtons'><clip name='Choice1'/><clip name='Choice2'/>"
    "<clip name='Choice3'/><text name='Cost1'/><text name='Cost2'/><text name='Cost3'/></clip>"
    "<clip name='CancelHost'/></clip><clip name='Sold1'/><clip name='Sold2'/>"
    "<clip name='A'><clip name='B'><clip name='B_1'/><clip name='B_2'/></clip></clip>"
    "<clip name='C'><clip name='D'><clip name='D_1'/><clip name='D_2'/><clip name='D_3'/>"
    "<clip name='D_4'/></clip></clip>"
    "</root></scene>";

void Visit(const std::shared_ptr<FuzzApplication>& application, Engine::WidgetManager& widgets) {
    const auto clinic =
        std::dynamic_pointer_cast<TClinicGame>(TClinicGame::Create(application, ""));
    if (!clinic) std::abort();
    widgets.AttachChild(clinic.get());
    clinic->TickTimed(0.05f);
    clinic->AddHearts(100);
    clinic->OnKeyDown(27);

    // Copies: a click rebuilds the entries.
    const std::vector<std::shared_ptr<TMenuControl>> controls = clinic->GetControls();
    for (const auto& control : controls) {
        if (!control) continue;
        clinic->OnButtonClick(control->mId, 0);
        clinic->OnCheckChanged(control);
        const auto dialog = std::dynamic_pointer_cast<TMenuBuyDialog>(
            TMenuBuyDialog::Create(application, "properties/menu/MenuBuyDialog.xml"));
        widgets.AttachChild(dialog.get());
        for (const char* name :
             {"Upgrade1Button", "Upgrade2Button", "Upgrade3Button", "CancelButton"})
            if (const auto choice = dialog->GetControl(name)) dialog->OnControlClick(choice);
        dialog->OnKeyDown(27);
        widgets.DetachChild(dialog.get());
        clinic->TickTimed(0.05f);
        clinic->OnBuyCancelled(clinic->GetSelectedClip());
    }
    clinic->TickTimed(0.05f);
    widgets.DetachChild(clinic.get());
}

const wchar_t kPlayer[] = L"Fuzz";

// The process's application and its player, with the player's values as made.
struct Session {
    std::shared_ptr<FuzzApplication> application;
    Engine::PlayerProfile fresh;
};

// The player is current for both the game's list and the framework.
bool HasPlayer(const FuzzApplication& application) {
    const auto player = application.profiles ? application.profiles->GetCurrentProfile() : nullptr;
    const auto stored = Engine::GetCurrentProfile();
    return player && player->GetName() == kPlayer && stored && stored->GetName() == kPlayer;
}

// A fresh player with hearts and every tutorial asked and not skipped; what
// is left of an earlier one is deleted first.
void MakePlayer(Session& session) {
    auto& application = session.application;
    if (application->profiles) {
        if (application->profiles->GetCurrentProfile()) application->profiles->DeleteCurrentProfile();
        application->profiles->Shutdown();
    }
    application->profiles = TProfileManager::Create(application, &TCuravelProfile::Create);
    const auto profile =
        std::dynamic_pointer_cast<TGameProfile>(application->profiles->CreateProfile(kPlayer));
    if (profile) {
        profile->SetSpecialPointCount(200);
        profile->SetAllTutorialsFlags(false, true);
    }
    if (const auto stored = Engine::GetCurrentProfile()) session.fresh = *stored;
}

Session& ProcessSession() {
    static FuzzSupport::FuzzScreenLocator locator;
    static Services services;
    static Session session = [] {
        Engine::SetCurrentRenderer(std::make_shared<Engine::NullRenderer>());
        Engine::SetUserDataFolder(
            Engine::WidenString(FuzzSupport::FuzzTempFolder("fuzz-clinic-scene-").string()) + L"/");
        services.store = std::make_shared<Engine::ProfileManager>(1);
        services.store->LoadGlobalProfile();
        Engine::SetProfileServices(&services);
        Session made;
        made.application = std::make_shared<FuzzApplication>();
        return made;
    }();
    return session;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Session& session = ProcessSession();
    FuzzApplication& application = *session.application;
    if (!HasPlayer(application)) MakePlayer(session);
    application.game.reset();
    application.gameScreenId = FuzzApplication().gameScreenId;

    FuzzSupport::FuzzPakInterface pak;
    pak.AddFile("properties/level/Clinic.xml",
                std::string(reinterpret_cast<const char*>(data), size));
    pak.AddFile("properties/menu/MenuBuyDialog.xml", kDialogScene);
    {
        const auto widgets = std::make_shared<Engine::WidgetManager>(nullptr);
        Visit(session.application, *widgets);
        Visit(session.application, *widgets);
    }
    // The next input starts from the fresh values.
    if (HasPlayer(application)) *Engine::GetCurrentProfile() = session.fresh;
    return 0;
}
