#pragma once
// How the service locator makes the services that live in libraries above
// this one, or that tests replace: the executable fills the table before it
// runs the locator. A factory left unset leaves its member empty, and every
// step that needs that member is skipped.
#include <functional>
#include <memory>
#include <string>

#include "app/RendererChoice.h"

namespace Engine {

class ICursorManager;
class IApplication;
class IMainLoop;
class IMusicInterface;
class IResourceManager;
class SoundManager;
class InputManager;
class OSServices;

struct ServiceFactories {
    // The game's CreateApplication: stores the application into the member
    // it is given; a member left empty means there is no application.
    std::function<void(std::shared_ptr<IApplication>&)> createApplication;
    std::function<std::shared_ptr<IResourceManager>()> createResourceManager;
    // Unset: the Windows OS services.
    std::function<std::shared_ptr<OSServices>()> createOSServices;
    // Returns the input manager initialised with the machine's mouse and
    // touch flags.
    std::function<std::shared_ptr<InputManager>()> createInputManager;
    std::function<std::shared_ptr<ICursorManager>()> createCursorManager;
    std::function<std::shared_ptr<IMainLoop>()> createMainLoop;
    std::function<std::shared_ptr<IMusicInterface>()> createMusicInterface;
    std::function<std::shared_ptr<SoundManager>()> createSoundManager;
    RendererDevices renderers;
    // The user's application-data folder without a trailing separator.
    // Unset: GetUserDataRoot.
    std::function<std::wstring()> userDataRoot;
};

}  // namespace Engine
