#pragma once
// The Clinic: a bonus game screen on its own scene ("Clinic.xml") where the
// hearts earned in play buy looks (variants) of the clinic's items. Its
// configuration is a level's; each upgrade is an entry of the board, and a
// click on an entry opens the buy dialog. The screen is also the running
// game while it is shown, so upgrades, the tutorial and the dialog reach it
// as IGame. Main thread only.
//
// An item's state: not owned (upgrade level -1, no profile key), owned with
// look n (level 0 or above, "Clinic." + clip path = n). While the buy dialog
// is open the selected item's level is one lower; buying or cancelling puts
// it back, and a dialog that ends in any other way (closed from outside, or
// gone with the Clinic) counts as a cancel.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/IGame.h"
#include "game/shell/TGameBase.h"

namespace Engine {
class Clip;
}

class TCuravelConfig;
class TGameProfile;
class TUpgradeConfig;

class TClinicGame : public TGameBase, public IGame {
public:
    static std::shared_ptr<TMenuBase> Create(const std::shared_ptr<IGameApplication>& application,
                                             const std::string& screenFile);

    TClinicGame();
    // Logs the exit and makes "ID_NEXT" the level game screen again.
    ~TClinicGame() override;

    void Init(const std::weak_ptr<TMenuBase>& self,
              const std::shared_ptr<IGameApplication>& application, const std::string& sceneFile,
              RecreateFunction recreate) override;
    void Initialise() override;
    void GetResourceGroups(Engine::ResourceNameList& groups,
                           Engine::ResourceNameList& atlases) override;
    void TickTimed(float seconds) override;
    void OnControlClick(const ControlPtr& control) override;
    void OnCheckChanged(const ControlPtr& control) override;
    void OnKeyDown(int key) override;

    // The application's running game: this screen once it is set up.
    virtual std::shared_ptr<IGame> GetGame();
    // Buys the look of the variant id and switches the other ids off. A
    // look the hearts do not cover, or of an unknown item, is not bought:
    // the purchase ends as a cancel.
    virtual void BuyUpgrade(const std::string& variantId, const std::vector<std::string>& others);
    virtual std::string GetSelectedClip();
    virtual int GetSelectedVariant();
    // The level's price (the first level's while nothing is owned), +20 for
    // look 2, +50 for look 3; -1 for an upgrade the map lacks.
    virtual int GetUpgradePrice(const std::string& variantId);
    // Puts an owned item's level back, then rebuilds the board.
    virtual void OnBuyCancelled(const std::string& clipPath);
    // The buy dialog is gone. Without a purchase or a cancel before, this is
    // the cancel.
    void OnBuyDialogClosed();
    virtual void BuildEntries();

    // A negative count is ignored.
    void SetHearts(int32_t count);
    int32_t GetHearts() const { return mHearts; }
    void ClearEntries();
    void RefreshEntries();
    const std::vector<ControlPtr>& GetEntries() const { return mEntries; }

    // IGame.
    std::shared_ptr<TMenuBase> GetScreen() override;
    std::shared_ptr<TConfig> GetConfig() override;
    std::shared_ptr<TPlayerCharacter> GetNurse() override { return nullptr; }
    std::shared_ptr<TTutorial> GetTutorial() override { return mTutorial; }
    std::shared_ptr<Engine::TCommandManager> GetCommandManager() override {
        return mCommandManager;
    }
    std::shared_ptr<TElevator> GetObjectAt(int /*index*/) override { return nullptr; }
    void StoreObject(const std::string& /*key*/,
                     const std::shared_ptr<TRequest>& /*request*/) override {}
    void DiscardObject(const std::shared_ptr<void>& /*object*/) override {}
    void ShowInGameMenu() override {}
    void Restart() override {}
    bool CanRestart() override { return false; }
    void AddPoints(int32_t /*points*/) override {}
    void AddHearts(int32_t hearts) override;
    void OpenShop() override {}
    void FinishStage() override {}

private:
    // The screen as the running game.
    std::shared_ptr<IGame> Face();
    std::shared_ptr<TGameProfile> CurrentProfile() const;
    // The upgrades of the running game's configuration; null without one.
    std::map<std::string, std::shared_ptr<TUpgradeConfig>>* RunningUpgrades();
    bool TutorialStepShown() const;
    // "BackButton" and "ResetButton"; false for any other control.
    bool HandleScreenButton(const ControlPtr& control);
    void LeaveClinic();
    void ResetUpgrades();
    // The part of a click on an entry that opens the buy dialog.
    void SelectEntry(const ControlPtr& control);
    // Undoes the entry selection's lowering of the upgrade's level when the
    // item was owned as the dialog opened.
    void GiveLevelBack(std::map<std::string, std::shared_ptr<TUpgradeConfig>>& upgrades,
                       const std::string& upgradeName, const std::shared_ptr<IGame>& game);
    void ShowOwnedVariants();
    // Builds one entry; false when it is not kept.
    bool BuildEntry(const std::string& name, TUpgradeConfig& upgrade,
                    const std::shared_ptr<TGameProfile>& profile, int& minimum);
    // Takes the entry's clip out of the scene and the control off the screen.
    void RemoveEntry(const ControlPtr& control);
    // The per-tick preview and tooltip.
    void PassEntries();
    void ShowTooltip(const TMenuControl& control, const TUpgradeConfig& upgrade);
    std::shared_ptr<Engine::Clip> FindClip(const std::string& path) const;

    std::shared_ptr<TCuravelConfig> mConfig;
    std::vector<ControlPtr> mEntries;
    std::string mSelectedClip;
    int32_t mSelectedVariant = -1;
    int32_t mHearts = 0;
    std::string mLastControl;
    // The upgrade whose level is one lower while the buy dialog is open;
    // empty once the dialog bought or cancelled.
    std::string mOpenUpgrade;
    // Whether that upgrade had a current level before the dialog lowered it.
    bool mOpenUpgradeOwned = false;
    std::shared_ptr<TTutorial> mTutorial;
    std::shared_ptr<Engine::TCommandManager> mCommandManager;
};
