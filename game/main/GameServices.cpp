#include "game/main/GameServices.h"

#include "Renderer/Renderer/DirectX/D3D9Module.h"
#include "Renderer/Renderer/DirectX8/D3D8Module.h"
#include "Renderer/Renderer/OpenGl/GlModule.h"
#include "app/IResourceManager.h"
#include "app/win32/Win32InputManager.h"
#include "app/win32/WinCursorManager.h"
#include "app/win32/WinMainLoop.h"
#include "game/clinic/ClinicScreens.h"
#include "game/menus/MenuScreens.h"
#include "game/session/SessionScreens.h"
#include "game/shell/TApplication.h"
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
