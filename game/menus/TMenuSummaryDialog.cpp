/*
 * Ticks the panel, then passes the same seconds to the running game's screen so the level keeps
 * moving behind it.
 */
#include "game/menus/TMenuSummaryDialog.h"

#include "game/shell/IGame.h"
#include "game/shell/IGameApplication.h"

void TMenuSummaryDialog::TickTimed(float seconds) {
    TMenuBase::TickTimed(seconds);
    const std::shared_ptr<IGameApplication> application = GetApplication();
    const std::shared_ptr<IGame> game = application ? application->GetGame() : nullptr;
    const std::shared_ptr<TMenuBase> screen = game ? game->GetScreen() : nullptr;
    // The identity test stops a double tick when this panel is itself the game's screen.
    if (screen && screen.get() != this) screen->TickTimed(seconds);
}
