#pragma once
// The service locator of fuzz targets that build screens: an empty resource
// manager, a zoom manager and a mouse input manager. Current from its
// construction on; one per program. A target whose inputs leave things in
// the managers (screen files declare resources, screens register listeners
// and move the pointer) gives each input its own through an InputScope.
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

    // Fresh managers for the life of one input, none after it: no input
    // sees what an earlier one left, and each run frees what it made, so
    // that libFuzzer has no growth to scan for leaks. Made before the
    // application of the input and ended after it.
    class InputScope {
    public:
        explicit InputScope(FuzzScreenLocator& locator) : mLocator(locator) {
            mLocator.mResourceManager = std::make_shared<Engine::ResourceManager>();
            mLocator.mZoomManager = std::make_shared<Engine::WinZoomManager>();
            mLocator.NewInputManager();
        }
        // The input manager holds the application's listeners: it goes
        // first, the resources the application releases last.
        ~InputScope() {
            mLocator.mInputManager.reset();
            mLocator.mZoomManager.reset();
            mLocator.mResourceManager.reset();
        }
        InputScope(const InputScope&) = delete;
        InputScope& operator=(const InputScope&) = delete;

    private:
        FuzzScreenLocator& mLocator;
    };
};

}  // namespace FuzzSupport
