#pragma once
// The pause menu over a running game. The sound is muted from Init until the
// menu goes (counted with the other mutes); ticks are not passed on, so the
// level stands still under it. "RetryButton" restarts the stage where the
// running game allows it.
#include "game/shell/TMenuBase.h"

class TMenuInGame : public TMenuBase {
public:
    ~TMenuInGame() override;

    void Init(const std::weak_ptr<TMenuBase>& self,
              const std::shared_ptr<IGameApplication>& application, const std::string& sceneFile,
              RecreateFunction recreate) override;
    void Initialise() override;
    void OnControlClick(const ControlPtr& control) override;
    // Escape closes the menu while the menu manager's escape flag is set.
    void OnKeyDown(int key) override;
};
