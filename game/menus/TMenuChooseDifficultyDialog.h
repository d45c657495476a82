#pragma once
// Asks a player for the difficulty once: normal or expert. Either answer
// closes the dialog and marks the difficulty as chosen. Escape is ignored:
// the player has to choose.
#include "game/shell/TMenuBase.h"

class TMenuChooseDifficultyDialog : public TMenuBase {
public:
    void OnControlClick(const ControlPtr& control) override;
};
