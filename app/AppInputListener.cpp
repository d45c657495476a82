/*
 * Each key press is tested against both shortcuts in turn, and does nothing once the application
 * is forgotten or while there is no input manager.
 */
#include "app/AppInputListener.h"

#include "app/AppBase.h"
#include "app/InputManager.h"

namespace Engine {

void AppInputListener::OnKeyPressed(int key) {
    const InputManager* input = GetInputManager();
    if (mApplication == nullptr || input == nullptr) return;
    if (input->IsAltHeld() && key == kEnterKey) mApplication->ToggleFullscreenChoice();
    if (input->IsCtrlHeld() && input->IsShiftHeld() && key == kSKey) mApplication->SaveScreenshot();
}

}  // namespace Engine
