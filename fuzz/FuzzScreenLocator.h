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
        mInputManager = std::make_shared<Engine::InputManager>();
        mInputManager->Initialise(mInputManager, true, false, false, false);
        System::SetInstance(this);
    }
    void CreatePlatformServices() override {}
};

}  // namespace FuzzSupport
