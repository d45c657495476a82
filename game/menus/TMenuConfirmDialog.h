#pragma once
// A yes/no question: "YesButton" closes and runs the opener's action,
// "NoButton" only closes; Escape closes while the menu manager honours it.
#include <functional>

#include "game/shell/TMenuBase.h"

class TMenuConfirmDialog : public TMenuBase {
public:
    // Runs on "YesButton", after the dialog closed.
    void SetCallback(std::function<void()> action) { mYesAction = std::move(action); }

    void OnControlClick(const ControlPtr& control) override;
    void OnKeyDown(int key) override;

private:
    std::function<void()> mYesAction;
};
