/*
 * Looks through the input manager's listeners for the first AppInputListener and returns its debug
 * flag.
 */
#include "app/IsDebugModeEnabled.h"

#include "app/AppInputListener.h"
#include "app/InputManager.h"
#include "app/System.h"

namespace Engine {

bool IsDebugModeEnabled() {
    const std::shared_ptr<InputManager> input = System::GetInputManager();
    if (!input) return false;
    for (const std::shared_ptr<InputListenerInterface>& listener : input->GetListeners()) {
        // Returns on the first match; any later matching listener is never consulted.
        if (const auto* keys = dynamic_cast<const AppInputListener*>(listener.get()))
            return keys->IsDebugMode();
    }
    return false;
}

}  // namespace Engine
