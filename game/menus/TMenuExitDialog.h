#pragma once
// The quit question. "YesButton" asks the application to quit from its next
// command update, never inside the click; the other answers are the
// screen file's targets.
#include "game/shell/TMenuBase.h"

class TMenuExitDialog : public TMenuBase {
public:
    void OnControlClick(const ControlPtr& control) override;
    // Escape closes the dialog while the menu manager's escape flag is set.
    void OnKeyDown(int key) override;
};
