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

    void SetControl(const std::weak_ptr<TMenuControl>& control) { mControl = control; }
    std::shared_ptr<TMenuControl> GetControl() const { return mControl.lock(); }
    void SetFiltering(bool linear) { SetImageFiltering(linear); }

private:
    std::weak_ptr<TMenuControl> mControl;
};
