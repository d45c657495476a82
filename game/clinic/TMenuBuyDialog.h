#pragma once
// The dialog the Clinic opens over its screen for the selected item: three
// looks at rising prices in hearts, what is owned marked as sold, what the
// hearts do not cover disabled. The choice or the cancel goes back to the
// Clinic, found as the running game; without a Clinic the dialog shows its
// scene as loaded and its buttons do nothing. Main thread only.
#include <memory>
#include <string>

#include "game/shell/TMenuBase.h"

namespace Engine {
class Clip;
}

class IGame;
class TClinicGame;

class TMenuBuyDialog : public TMenuBase {
public:
    static std::shared_ptr<TMenuBase> Create(const std::shared_ptr<IGameApplication>& application,
                                             const std::string& screenFile);
    // Tells the Clinic that the dialog is gone, which ends an open choice
    // as a cancel.
    ~TMenuBuyDialog() override;

    void Init(const std::weak_ptr<TMenuBase>& self,
              const std::shared_ptr<IGameApplication>& application, const std::string& sceneFile,
              RecreateFunction recreate) override;
    void Initialise() override;
    void OnControlClick(const ControlPtr& control) override;
    // Escape, when the menu manager allows it, cancels and closes.
    void OnKeyDown(int key) override;

    virtual std::shared_ptr<IGame> GetGame();
    const std::string& GetItemClip() const { return mItemClip; }

private:
    std::shared_ptr<TClinicGame> GetClinic();
    void Choose(const std::string& name);
    // One choice: its price, enabled state and, for the first two, sold look.
    void SetUpChoice(TClinicGame& clinic, int number, int owned, int hearts);
    std::shared_ptr<Engine::Clip> FindClip(const std::string& path) const;

    std::string mItemClip;
};
