/*
 * Pause menu over the running game. Init silences the audio through the application base and the
 * destructor unsilences it again; Initialise enables RetryButton only when the running game can
 * restart, and a click on it restarts that game.
 */
#include "game/menus/TMenuInGame.h"

#include "app/AppBase.h"
#include "game/menus/MenuContext.h"
#include "game/shell/IGame.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"

namespace {

// The application base behind the game application; empty for others.
std::shared_ptr<Engine::AppBase> AppBaseOf(const TMenuBase& screen) {
    // The cast is empty for any application that is not an AppBase; then the audio calls are
    // skipped.
    return std::dynamic_pointer_cast<Engine::AppBase>(screen.GetApplication());
}

std::shared_ptr<IGame> RunningGame(const TMenuBase& screen) {
    const std::shared_ptr<IGameApplication> application = screen.GetApplication();
    return application ? application->GetGame() : nullptr;
}

}  // namespace

TMenuInGame::~TMenuInGame() {
    // Pairs with the SilenceAudio call in Init; without an AppBase, neither call happens.
    if (const std::shared_ptr<Engine::AppBase> application = AppBaseOf(*this))
        application->UnsilenceAudio(true);
}

void TMenuInGame::Init(const std::weak_ptr<TMenuBase>& self,
                       const std::shared_ptr<IGameApplication>& application,
                       const std::string& sceneFile, RecreateFunction recreate) {
    TMenuBase::Init(self, application, sceneFile, std::move(recreate));
    if (const std::shared_ptr<Engine::AppBase> base = AppBaseOf(*this)) base->SilenceAudio(true);
}

void TMenuInGame::Initialise() {
    TMenuBase::Initialise();
    const ControlPtr retry = GetControl("RetryButton");
    if (!retry) return;
    const std::shared_ptr<IGame> game = RunningGame(*this);
    // With no running game, the button is disabled.
    retry->SetEnabled(game && game->CanRestart());
}

void TMenuInGame::OnControlClick(const ControlPtr& control) {
    if (!control || control->mName != "RetryButton") return;
    // Clicks on any other control are ignored.
    if (const std::shared_ptr<IGame> game = RunningGame(*this)) game->Restart();
}

void TMenuInGame::OnKeyDown(int key) {
    const std::shared_ptr<TMenuManager> menus = MenuManagerOf(*this);
    // Escape closes the menu only while the manager's escape flag is set; other keys do nothing.
    if (key == 27 && menus && menus->IsEscapeEnabled()) CloseDialog(*this);
}
