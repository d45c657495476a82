#pragma once
// Receives what a button reports: presses (on the way down, any mouse
// button), clicks (a release over the button), holding, hovering, moving and
// dragging. Every operation but the click has an empty default; the press
// forwards to the narrower press handlers, so a listener overrides whichever
// it needs.
namespace Engine {

class ButtonListener {
public:
    virtual ~ButtonListener() = default;

    virtual void OnButtonPress(int id, int /*buttonIndex*/, int clickCount) {
        OnButtonPressId(id, clickCount);
    }
    virtual void OnButtonPressId(int id, int /*clickCount*/) { OnButtonPressPlain(id); }
    virtual void OnButtonPressPlain(int /*id*/) {}
    virtual void OnButtonClick(int id, int clickCount) = 0;
    // Once per update while the pointer is held down over the button.
    virtual void OnButtonHeld(int /*id*/) {}
    virtual void OnButtonEnter(int /*id*/) {}
    virtual void OnButtonLeave(int /*id*/) {}
    virtual void OnButtonMove(int /*id*/, int /*x*/, int /*y*/) {}
    virtual void OnButtonDrag(int /*id*/, int /*x*/, int /*y*/) {}
};

}  // namespace Engine
