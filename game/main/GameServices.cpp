/*
 * Connects the game to the engine and exposes a state probe for tests. MakeGameServices registers
 * the renderer modules and the screen families, then returns a table of factories for the
 * application, resources, sound, music, cursor, input, main loop and the three renderers.
 * InstallTestStateReader gives the platform a callback that, each time it is called, builds a text
 * of "key=value" fields joined by ";" from the menus, session, profile, tutorial and window
 * mapping.
 */
#include "game/main/GameServices.h"

#include <cmath>

#include "Renderer/Renderer/DirectX/D3D9Module.h"
#include "Renderer/Renderer/DirectX8/D3D8Module.h"
#include "Renderer/Renderer/OpenGl/GlModule.h"
#include "app/IResourceManager.h"
#include "app/IZoomManager.h"
#include "app/System.h"
#include "app/win32/Win32InputManager.h"
#include "app/win32/WinCursorManager.h"
#include "app/win32/WinMainLoop.h"
#include "game/clinic/ClinicScreens.h"
#include "game/menus/MenuScreens.h"
#include "game/session/SessionScreens.h"
#include "game/session/TCuravelImpl.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TReception.h"
#include "game/shell/TApplication.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TProfileManager.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TTutorial.h"
#include "platform/win32/TestProbes.h"
#include "music/MusicInterfaceFactory.h"
#include "resources/ResourceManagerFactory.h"
#include "resources/sound/DSoundManager.h"

Engine::ServiceFactories MakeGameServices() {
    Engine::RegisterDirect3D9Module();
    Engine::RegisterDirect3D8Module();
    Engine::RegisterOpenGlModule();
    RegisterMenuScreens();
    RegisterSessionScreens();
    RegisterClinicScreens();

    Engine::ServiceFactories factories;
    factories.createApplication = &CreateApplication;
    factories.createResourceManager = &Engine::CreateResourceManager;
    factories.createSoundManager = &Engine::CreateDSoundManager;
    factories.createMusicInterface = &Engine::CreateMusicInterface;
    factories.createCursorManager = [] { return std::make_shared<Engine::WinCursorManager>(); };
    factories.createInputManager = [] {
        return std::shared_ptr<Engine::InputManager>(Engine::Win32InputManager::Create());
    };
    factories.createMainLoop = [] { return std::make_shared<Engine::WinMainLoop>(); };
    factories.renderers.direct3D9 = &Engine::CreateD3D9Renderer;
    factories.renderers.direct3D8 = &Engine::CreateD3D8Renderer;
    factories.renderers.openGl = &Engine::CreateGlRenderer;
    return factories;
}

namespace {

// The places at the receptions that have someone on them.
int SeatedPatients(const TCuravelImpl& session) {
    int seated = 0;
    for (const auto& reception : session.GetReceptions()) {
        if (!reception) continue;
        // A slot counts while its occupant's weak pointer is alive; null receptions and slots are
        // skipped.
        for (const auto& slot : reception->GetSlots())
            if (slot && !slot->mOccupant.expired()) ++seated;
    }
    return seated;
}

// The name of the tutorial step on screen; empty while none shows.
std::string ShownTutorialStep(const TTutorial& tutorial) {
    if (!tutorial.HasCurrentStep() || tutorial.IsCurrentStepHidden()) return std::string();
    return tutorial.GetSteps()[size_t(tutorial.GetCurrentIndex())]->mName;
}

// The treatment rooms that have a patient in them.
int OccupiedRooms(const TCuravelImpl& session) {
    int occupied = 0;
    // Null room entries count as empty.
    for (const auto& entry : session.GetRooms())
        if (entry.second && entry.second->GetOccupant()) ++occupied;
    return occupied;
}

// The window pixels of the game area's corners, "left,top,right,bottom", by
// inverting the mapping pointer input goes through; empty without one.
std::string GameAreaInWindow() {
    const std::shared_ptr<Engine::IZoomManager> zoom = Engine::System::GetZoomManager();
    if (!zoom) return std::string();
    // origin is the game point under window pixel (0,0) and unit the game distance of one pixel
    // per axis, so a game coordinate g sits at window pixel (g - origin) / unit: origin.x -80 and
    // unit.x 0.5 put game x 0 at 160 and game width 800 at 1760.
    const Engine::Vector2 origin = zoom->WindowToGame(0.0f, 0.0f);
    const Engine::Vector2 unit = zoom->WindowToGame(1.0f, 1.0f) - origin;
    // A zero step would divide by zero, so such a mapping gives no text.
    if (unit.x == 0.0f || unit.y == 0.0f) return std::string();
    const Engine::IZoomManager::Size size = zoom->GetGameSize();
    const auto window = [](float game, float from, float step) {
        return std::to_string(std::lround((game - from) / step));
    };
    return window(0.0f, origin.x, unit.x) + "," + window(0.0f, origin.y, unit.y) + "," +
           window(float(size.width), origin.x, unit.x) + "," +
           window(float(size.height), origin.y, unit.y);
}

}  // namespace

void InstallTestStateReader() {
    Platform::SetTestStateReader([] {
        const auto application =
            std::dynamic_pointer_cast<IGameApplication>(Engine::System::GetApplication());
        // Without an application of the game's own interface the state is empty.
        if (!application) return std::string();
        const std::shared_ptr<TMenuManager> menus = application->GetMenuManager();
        // top is always written, empty without a menu manager; with no session the state is
        // "top=;session=0", possibly followed by a window field.
        std::string state =
            "top=" + (menus ? TMenuManager::GetEntryName(menus->GetTopScreenId()) : std::string());
        const auto session = std::dynamic_pointer_cast<TCuravelImpl>(application->GetGame());
        // session is 0 when the game is not a TCuravelImpl, and the fields after it come only with
        // a session, so readers must not expect them.
        state += ";session=" + std::to_string(session ? int(session->GetState()) : 0);
        if (session) {
            const TCuravelImpl::TStageCounters counters = session->GetStageCounters();
            // Elapsed time is cut to whole units by the int cast, so 12.9 becomes 12.
            state += ";level=" + std::to_string(application->GetCurrentLevel()) +
                     ";stage=" + std::to_string(application->GetCurrentStage()) +
                     ";points=" + std::to_string(session->GetScore()) +
                     ";healed=" + std::to_string(counters.mPatientsHealed) +
                     ";hearts=" + std::to_string(counters.mHeartsEarned) +
                     ";time=" + std::to_string(int(session->GetTimeElapsed())) +
                     ";seated=" + std::to_string(SeatedPatients(*session)) +
                     ";roomed=" + std::to_string(OccupiedRooms(*session));
            const std::shared_ptr<TProfileManager> profiles = application->GetProfileManager();
            // bank appears only with a profile manager whose current profile is a TGameProfile.
            if (const auto profile = std::dynamic_pointer_cast<TGameProfile>(
                    profiles ? profiles->GetCurrentProfile() : nullptr))
                state += ";bank=" + std::to_string(profile->GetCurrentLevelPoints());
            // tutorial appears whenever the session has a tutorial, with an empty value while no
            // step shows.
            if (const std::shared_ptr<TTutorial> tutorial = session->GetTutorial())
                state += ";tutorial=" + ShownTutorialStep(*tutorial);
        }
        const std::string area = GameAreaInWindow();
        // window is appended last and does not depend on the session.
        if (!area.empty()) state += ";window=" + area;
        return state;
    });
}
