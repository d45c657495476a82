#pragma once
// Receiver of the input manager's events. Every operation has an empty body,
// so a listener overrides only what it needs. Pointer positions are window
// client pixels; buttons are 1 left, -1 right, 3 middle.

namespace Engine {

class InputManager;

class InputListenerInterface {
public:
    virtual ~InputListenerInterface() = default;

    virtual void OnKeyPressed(int /*key*/) {}
    virtual void OnKeyReleased(int /*key*/) {}
    // One 16-bit text unit.
    virtual void OnCharTyped(wchar_t /*ch*/) {}
    virtual void OnPointerPressed(float /*x*/, float /*y*/, int /*button*/) {}
    virtual void OnPointerReleased(float /*x*/, float /*y*/, int /*button*/) {}
    virtual void OnPointerMoved(float /*x*/, float /*y*/) {}
    virtual void OnPointerEnteredWindow() {}
    virtual void OnPointerLeftWindow() {}
    virtual void OnTouchBegan(int /*id*/, float /*x*/, float /*y*/, bool /*primary*/) {}
    virtual void OnTouchEnded(int /*id*/, float /*x*/, float /*y*/, bool /*primary*/) {}
    virtual void OnTouchMoved(int /*id*/, float /*x*/, float /*y*/, bool /*primary*/) {}
    virtual void OnTouchCancelled(int /*id*/, float /*x*/, float /*y*/, bool /*primary*/) {}
    // Reported by nothing in the input manager itself.
    virtual void OnTap(float /*x*/, float /*y*/) {}

    // The manager this listener was added to; null before that. Not owned.
    InputManager* GetInputManager() const { return mInputManager; }

private:
    friend class InputManager;
    InputManager* mInputManager = nullptr;
};

}  // namespace Engine
