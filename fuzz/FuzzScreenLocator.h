#pragma once
// The service locator of fuzz targets that build screens: an empty resource
// manager, a zoom manager and a mouse input manager. Current from its
// construction on; one per program.
#include <memory>

#include "app/InputManager.h"
#include "app/System.h"
#include "app/win32/WinZoomManager.h"
#include "resources/ResourceManager.h"

namespace FuzzSupport {

class FuzzScreenLocator : public Engine::System {
public:
    FuzzScreenLocator() {
        mResourceManager = std::make_shared<Engine::ResourceManager>();
        mZoomManager = std::make_shared<Engine::WinZoomManager>();
        NewInputManager();
        System::SetInstance(this);
    }
    // An application registers its input listeners for the input manager's
    // life: a target that starts an application per input gives each its
    // own manager, so that listeners do not pile up from run to run.
    void NewInputManager() {
        mInputManager = std::make_shared<Engine::InputManager>();
        mInputManager->Initialise(mInputManager, true, false, false, false);
    }
    void CreatePlatformServices() override {}
};

}  // namespace FuzzSupport
