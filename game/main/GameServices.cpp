#include "game/main/GameServices.h"

#include "Renderer/Renderer/DirectX/D3D9Module.h"
#include "Renderer/Renderer/DirectX8/D3D8Module.h"
#include "Renderer/Renderer/OpenGl/GlModule.h"
#include "app/IResourceManager.h"
#include "app/System.h"
#include "app/win32/Win32InputManager.h"
#include "app/win32/WinCursorManager.h"
#include "app/win32/WinMainLoop.h"
#include "game/clinic/ClinicScreens.h"
#include "game/menus/MenuScreens.h"
#include "game/session/SessionScreens.h"
#include "game/session/TCuravelImpl.h"
#include "game/world/TReception.h"
#include "game/shell/TApplication.h"
#include "game/shell/TMenuManager.h"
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
        for (const auto& slot : reception->GetSlots())
            if (slot && !slot->mOccupant.expired()) ++seated;
    }
    return seated;
}

}  // namespace

void InstallTestStateReader() {
    Platform::SetTestStateReader([] {
        const auto application =
            std::dynamic_pointer_cast<IGameApplication>(Engine::System::GetApplication());
        if (!application) return std::string();
        const std::shared_ptr<TMenuManager> menus = application->GetMenuManager();
        std::string state =
            "top=" + (menus ? TMenuManager::GetEntryName(menus->GetTopScreenId()) : std::string());
        const auto session = std::dynamic_pointer_cast<TCuravelImpl>(application->GetGame());
        state += ";session=" + std::to_string(session ? int(session->GetState()) : 0);
        if (session) {
            const TCuravelImpl::TStageCounters counters = session->GetStageCounters();
            state += ";level=" + std::to_string(application->GetCurrentLevel()) +
                     ";stage=" + std::to_string(application->GetCurrentStage()) +
                     ";points=" + std::to_string(session->GetScore()) +
                     ";healed=" + std::to_string(counters.mPatientsHealed) +
                     ";hearts=" + std::to_string(counters.mHeartsEarned) +
                     ";time=" + std::to_string(int(session->GetTimeElapsed())) +
                     ";seated=" + std::to_string(SeatedPatients(*session));
        }
        return state;
    });
}
