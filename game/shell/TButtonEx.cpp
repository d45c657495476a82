/*
 * Replaces the framework button's click report so that the listener receives the button index
 * instead of the click count.
 */
#include "game/shell/TButtonEx.h"

#include "app/ButtonListener.h"
#include "app/WidgetManager.h"

void TButtonEx::OnPointerUp(int x, int y, int buttonIndex, int clickCount) {
    Engine::WidgetManager* manager = GetWidgetManager();
    const bool clicked = IsHovered() && (manager == nullptr || manager->AppHasFocus());
    Engine::ButtonListener* listener = GetListener();
    // The listener is detached during the base handler so it gets no click count from it, then
    // reattached.
    SetListener(nullptr);
    Engine::ButtonEx::OnPointerUp(x, y, buttonIndex, clickCount);
    SetListener(listener);
    if (clicked && listener != nullptr) listener->OnButtonClick(mId, buttonIndex);
}
