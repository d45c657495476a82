#pragma once
// The zoom manager's input listener. It reacts to no input event; its key
// handler (arrows pan, plus and minus zoom) is reached by nothing yet.
#include <memory>

#include "app/InputListenerInterface.h"

namespace Engine {

class IZoomManager;

class WinZoomInputListener : public InputListenerInterface {
public:
    explicit WinZoomInputListener(std::shared_ptr<IZoomManager> zoomManager)
        : mZoomManager(std::move(zoomManager)) {}

    // Arrow keys move the centre by 5 units, plus and minus change the zoom
    // by 0.05; each then updates the mapping.
    virtual void OnZoomKey(int key);

private:
    std::shared_ptr<IZoomManager> mZoomManager;
};

}  // namespace Engine
