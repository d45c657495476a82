#pragma once
// Offers expert mode after a run of expert wins. Either answer records the
// offer as asked and the difficulty as chosen, then runs the opener's close
// action so play goes on. Escape is ignored.
#include <functional>

#include "game/shell/TMenuBase.h"

class TMenuManager;

class TMenuTryExpertModeDialog : public TMenuBase {
public:
    void SetCallback(std::function<void()> action) { mCloseAction = std::move(action); }

    void OnControlClick(const ControlPtr& control) override;

private:
    std::function<void()> mCloseAction;
};

// The top screen of the menu stack when it is this dialog; empty otherwise.
std::shared_ptr<TMenuTryExpertModeDialog> GetTopTryExpertModeDialog(const TMenuManager& menus);
