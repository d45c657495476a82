#pragma once
// The button widget of screen controls: the framework's button with a weak
// link back to its control (the control owns the widget) and a setter of
// the image filtering its drawing uses.
#include <memory>

#include "app/ButtonEx.h"

class TMenuControl;

class TButtonEx : public Engine::ButtonEx {
public:
    TButtonEx(int id, Engine::ButtonListener* listener) : Engine::ButtonEx(id, listener) {}

    // The listener's click gets the button index, as its press does (the
    // framework's button hands it the click count, which is 1 for either
    // button), so that screens can ignore the right button.
    void OnPointerUp(int x, int y, int buttonIndex, int clickCount) override;

    void SetControl(const std::weak_ptr<TMenuControl>& control) { mControl = control; }
    std::shared_ptr<TMenuControl> GetControl() const { return mControl.lock(); }
    void SetFiltering(bool linear) { SetImageFiltering(linear); }

private:
    std::weak_ptr<TMenuControl> mControl;
};
