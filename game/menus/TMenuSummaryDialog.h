#pragma once
// The panel dialog the level session fills: the briefing before a stage and
// the summary after it (one class, two screen files). The level keeps
// running behind it: every tick goes on to the running game's screen.
#include "game/shell/TMenuBase.h"

class TMenuSummaryDialog : public TMenuBase {
public:
    // Without a running game or its screen only the panel ticks.
    void TickTimed(float seconds) override;
};
