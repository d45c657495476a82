#include "app/win32/WinSystem.h"

#include <cstdlib>

#include "app/IApplication.h"
#include "app/ICursorManager.h"
#include "app/IMainLoop.h"
#include "app/IMusicInterface.h"
#include "app/InputManager.h"
#include "app/SoundManager.h"
#include "app/win32/WinMainLoop.h"
#include "app/win32/WinServices.h"
#include "graphics/GraphicsServices.h"
#include "graphics/Renderer.h"

namespace Engine {

namespace {

// Never destroyed with the statics: the locator is released by
// ReleaseGlobalSystem after a finished run, before the statics its services
// use. A process that exits from the middle of its run releases nothing, so
// nothing saves once the statics the saving needs are gone.
std::shared_ptr<WinSystem>& GlobalSystem() {
    static auto* system = new std::shared_ptr<WinSystem>;
    return *system;
}

void ReleaseGlobalSystem() {
    GlobalSystem().reset();
}

const bool gSystemMade = [] {
    GlobalSystem() = std::make_shared<WinSystem>();
    System::SetInstance(GlobalSystem().get());
    return true;
}();

std::shared_ptr<OSServices> MakeWinServices() {
    auto services = std::make_shared<WinServices>();
    services->SetGroupRefreshQuery([] {
        const std::shared_ptr<IApplication> application = System::GetApplication();
        return application && application->IsRefreshingGroups();
    });
    return services;
}

template <class Service>
std::shared_ptr<Service> Make(const std::function<std::shared_ptr<Service>()>& factory) {
    return factory ? factory() : nullptr;
}

}  // namespace

void WinSystem::CreatePlatformServices() {
    mOSServices = mFactories.createOSServices ? mFactories.createOSServices() : MakeWinServices();
    mInputManager = Make(mFactories.createInputManager);
    if (mInputManager && !mInputManager->HasMouse() && mInputManager->HasTouchScreen())
        mInputManager->SetTouchMode(3);
    mCursorManager = Make(mFactories.createCursorManager);
    mMainLoop = Make(mFactories.createMainLoop);
    // The loop asks for the next renderer while the window's device fails.
    if (auto loop = std::dynamic_pointer_cast<WinMainLoop>(mMainLoop))
        loop->SetRendererFallback([this] { return FallBackRenderer(); });
    mMusicInterface = Make(mFactories.createMusicInterface);
    mSoundManager = Make(mFactories.createSoundManager);
    ChosenRenderer chosen = ChooseRendererAndLink(mArgc, mArgv, mFactories.renderers);
    mRenderer = std::move(chosen.renderer);
    mRendererLink = chosen.link;
    SetCurrentRenderer(mRenderer);
}

int32_t RunSystem(int32_t argc, char** argv, int32_t gameNumber) {
    (void)gSystemMade;
    const std::shared_ptr<WinSystem>& system = GlobalSystem();
    const int32_t result = system ? system->RunApplication(argc, argv, gameNumber) : -1;
    // Registered after the run, so at exit the locator and whatever services
    // it still holds go before the statics those services use.
    std::atexit(ReleaseGlobalSystem);
    return result;
}

}  // namespace Engine
