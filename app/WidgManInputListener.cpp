/*
 * Passes input events to the widget manager. Window pixels become integer game points through the
 * zoom manager in the current WidgetServices.
 */
#include "app/WidgManInputListener.h"

#include "app/IZoomManager.h"
#include "app/InputManager.h"
#include "app/WidgetManager.h"
#include "app/WidgetServices.h"
#include "graphics/FloatToInt.h"

namespace Engine {

WidgManInputListener::GamePoint WidgManInputListener::ToGame(float x, float y) {
    Vector2 game(x, y);
    const auto& zoom = WidgetServices::Current().zoomManager;
    if (zoom) {
        // Each press, release and move goes through here, so the zoom manager's pointer position
        // always follows the latest event.
        zoom->SetPointerWindowPosition(x, y);
        // Without a zoom manager, window pixels are used as game coordinates unchanged.
        game = zoom->GetPointerGamePosition();
    }
    return GamePoint{TruncateOr(game.x, 0), TruncateOr(game.y, 0)};
}

bool WidgManInputListener::IsTouchActive() const {
    const InputManager* input = GetInputManager();
    return input != nullptr && input->IsTouchActive();
}

void WidgManInputListener::OnKeyPressed(int key) {
    // Locking per event makes every event a no-op once the manager is destroyed.
    if (auto manager = mManager.lock()) manager->OnKeyDown(key);
}

void WidgManInputListener::OnKeyReleased(int key) {
    if (auto manager = mManager.lock()) manager->OnKeyUp(key);
}

void WidgManInputListener::OnCharTyped(wchar_t ch) {
    if (auto manager = mManager.lock()) manager->OnChar(ch);
}

void WidgManInputListener::OnPointerPressed(float x, float y, int button) {
    auto manager = mManager.lock();
    if (!manager) return;
    const GamePoint game = ToGame(x, y);
    // A touch has no hover moves before it lands, so the manager is first moved to the point.
    // Widgets then see the pointer arrive before the press.
    if (IsTouchActive()) manager->OnPointerMove(game.x, game.y);
    manager->OnPointerDown(game.x, game.y, button);
    mLastWindowPoint = Vector2(x, y);
}

void WidgManInputListener::OnPointerReleased(float x, float y, int button) {
    auto manager = mManager.lock();
    if (!manager) return;
    const GamePoint game = ToGame(x, y);
    const bool touch = IsTouchActive();
    // The move before the release lets the manager see where the finger was lifted before it
    // receives the up.
    if (touch) manager->OnPointerMove(game.x, game.y);
    manager->OnPointerUp(game.x, game.y, button);
    // No widget stays hovered after the finger lifts.
    if (touch) manager->OnPointerMove(kParkedCoordinate, kParkedCoordinate);
    mLastWindowPoint = Vector2(x, y);
}

void WidgManInputListener::OnPointerMoved(float x, float y) {
    auto manager = mManager.lock();
    if (!manager) return;
    const GamePoint game = ToGame(x, y);
    // When the manager does not follow touch moves, a dragging finger keeps the pointer parked, so
    // no widget is hovered during the drag.
    if (IsTouchActive() && !manager->FollowsTouchMoves())
        manager->OnPointerMove(kParkedCoordinate, kParkedCoordinate);
    else
        manager->OnPointerMove(game.x, game.y);
    mLastWindowPoint = Vector2(x, y);
}

void WidgManInputListener::OnPointerLeftWindow() {
    auto manager = mManager.lock();
    if (!manager) return;
    // This is forwarded without a point, so the zoom manager's pointer position is left as the
    // last event set it.
    manager->OnPointerLeftWindow();
}

}  // namespace Engine
