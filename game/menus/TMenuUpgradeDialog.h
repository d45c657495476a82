#pragma once
// The in-level shop: lists the level's available upgrades with their
// progress, previews the next level in the running level behind it, shows
// its price in a tooltip and sells it for the level's point bank. Opened
// over the game screen while the level session is in its shop state.
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "game/shell/TMenuBase.h"

namespace Engine {
class Clip;
}

class IGame;
class TGameProfile;
class TTutorial;
class TUpgrade;
class TUpgradeConfig;

class TMenuUpgradeDialog : public TMenuBase {
public:
    static std::shared_ptr<TMenuBase> Create(const std::shared_ptr<IGameApplication>& application,
                                             const std::string& screenFile);

    TMenuUpgradeDialog();
    ~TMenuUpgradeDialog() override;

    void Init(const std::weak_ptr<TMenuBase>& self,
              const std::shared_ptr<IGameApplication>& application, const std::string& sceneFile,
              RecreateFunction recreate) override;
    void Initialise() override;
    void OnAttachedToManager(Engine::WidgetManager* manager) override;
    void OnDetachedFromManager(Engine::WidgetManager* manager) override;
    // Becoming active again rebuilds the list (a dialog on top has closed).
    void SetInactive(bool inactive) override;
    // Ticks the game screen under the dialog, then the hover pass.
    void TickTimed(float seconds) override;
    void OnControlClick(const ControlPtr& control) override;
    // A click never changes an entry's check state.
    void OnCheckChanged(const ControlPtr& control) override;
    void OnKeyDown(int key) override;

    virtual void HandleClick(const ControlPtr& control);
    virtual void BuildEntries(const std::shared_ptr<IGame>& game);
    virtual void ClearEntries();
    virtual void RefreshEntries();
    // Empty when no game runs.
    virtual std::shared_ptr<IGame> GetGame() const;

    // Shows (on) or withdraws (off) the preview of the upgrade's next level
    // in the level, with its tooltip when on.
    void PreviewUpgrade(const ControlPtr& control, const std::shared_ptr<TUpgradeConfig>& upgrade,
                        bool on);
    // Hides every tooltip template; with show and both pointers, fills,
    // places and shows the one for the input mode and the price.
    void ShowTooltip(bool show, const ControlPtr& control, const std::shared_ptr<TUpgrade>& level);

    const std::vector<ControlPtr>& GetEntries() const { return mEntries; }
    const std::shared_ptr<TTutorial>& GetTutorial() const { return mTutorial; }
    bool IsTouchMode() const { return mTouchMode; }
    bool IsTapTooltipShown() const { return mTapTooltipShown; }
    const ControlPtr& GetTooltipControl() const { return mTooltipControl; }

private:
    bool IsStepShowing() const;
    std::string StepTarget() const;
    // The step's target is another control than `name`.
    bool StepTargetsOther(const std::string& name) const;
    void ApplyBackButtonRule();
    int PointBank() const;
    void Buy(const ControlPtr& entry);
    // Takes the entry's clip out of "Buttons" and the control off the screen.
    void RemoveEntry(const ControlPtr& control);
    std::shared_ptr<Engine::Clip> FindSceneClip(const std::string& path) const;

    std::vector<ControlPtr> mEntries;
    std::shared_ptr<TGameProfile> mProfile;
    std::shared_ptr<TTutorial> mTutorial;
    bool mTouchMode = false;
    bool mTapTooltipShown = false;
    ControlPtr mTooltipControl;
    std::shared_ptr<TUpgradeConfig> mTooltipUpgrade;
};
