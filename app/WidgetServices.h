#pragma once
// The services outside the widget tree that widgets and the widget input
// listener reach: zoom manager, input manager, cursor, default font and
// resource groups. The service locator installs them at start-up and tests
// install fakes. An empty member means the service is absent, and what needs
// it does nothing. Main thread only.
#include <memory>

namespace Engine {

class CursorKindControl;
class DefaultFontSource;
class InputManager;
class IZoomManager;
class ResourceGroupSource;

struct WidgetServices {
    std::shared_ptr<IZoomManager> zoomManager;
    std::shared_ptr<InputManager> inputManager;
    std::shared_ptr<CursorKindControl> cursor;
    std::shared_ptr<DefaultFontSource> fonts;
    std::shared_ptr<ResourceGroupSource> resourceGroups;

    static const WidgetServices& Current();
    static void Install(WidgetServices services);
};

}  // namespace Engine
