#pragma once
// The bridge from the input manager to the widget manager: converts window
// pixels to game coordinates through the zoom manager and calls the
// manager's input operations with integer game points. It holds the manager
// weakly and forwards nothing once the manager is gone.
#include <memory>

#include "app/InputListenerInterface.h"
#include "foundation/Vector2.h"

namespace Engine {

class WidgetManager;

class WidgManInputListener : public InputListenerInterface {
public:
    // In touch mode a lifted finger parks the pointer here, off every widget.
    static constexpr int kParkedCoordinate = -65536;

    explicit WidgManInputListener(std::weak_ptr<WidgetManager> manager)
        : mManager(std::move(manager)) {}

    void OnKeyPressed(int key) override;
    void OnKeyReleased(int key) override;
    void OnCharTyped(wchar_t ch) override;
    void OnPointerPressed(float x, float y, int button) override;
    void OnPointerReleased(float x, float y, int button) override;
    void OnPointerMoved(float x, float y) override;
    void OnPointerLeftWindow() override;

private:
    struct GamePoint {
        int x;
        int y;
    };

    // Tells the zoom manager the window point and reads back its game point.
    static GamePoint ToGame(float x, float y);
    bool IsTouchActive() const;

    std::weak_ptr<WidgetManager> mManager;
    Vector2 mLastWindowPoint;
};

}  // namespace Engine
