// The Clinic's purchases: a click on an entry selects its item and opens
// the buy dialog; the dialog buys a look or cancels.
#include <climits>

#include "foundation/Color.h"
#include "game/clinic/ClinicVariants.h"
#include "game/clinic/TClinicGame.h"
#include "game/config/TClipSet.h"
#include "game/config/TUpgrade.h"
#include "game/config/TUpgradeConfig.h"
#include "game/shell/ClipHelpers.h"
#include "game/shell/GameScreenFactories.h"
#include "game/shell/GameplayLog.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TTutorial.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace {

// The look of a variant clip at a path below the game screen's root.
std::shared_ptr<Engine::Clip> GameClip(const std::shared_ptr<IGame>& game,
                                       const std::string& path) {
    const std::shared_ptr<TMenuBase> screen = game ? game->GetScreen() : nullptr;
    const std::shared_ptr<Engine::Scene> scene = screen ? screen->GetScene() : nullptr;
    const std::shared_ptr<Engine::Clip> root = scene ? scene->GetRootClip() : nullptr;
    return root && !path.empty() ? root->FindChild(path) : nullptr;
}

}  // namespace

void TClinicGame::SelectEntry(const ControlPtr& control) {
    // During a tutorial step a click changes nothing.
    if (TutorialStepShown()) {
        control->ToggleCheck();
        return;
    }
    auto* upgrades = RunningUpgrades();
    if (!upgrades) return;
    const auto found = upgrades->find(control->mName);
    if (found == upgrades->end() || !found->second) return;
    TUpgradeConfig& upgrade = *found->second;

    // The first level is read while nothing is owned.
    mOpenUpgradeOwned = upgrade.GetCurrentUpgrade() != nullptr;
    if (!mOpenUpgradeOwned) upgrade.SetLevel(upgrade.GetLevel() + 1);
    const std::shared_ptr<TUpgrade> current = upgrade.GetCurrentUpgrade();
    if (current && current->GetClipSet()) {
        const auto& items = current->GetClipSet()->mNames;
        if (const std::shared_ptr<TGameProfile> profile = CurrentProfile())
            for (const std::string& item : items)
                mSelectedVariant = profile->GetInt("Clinic." + item, -1);
        for (const std::string& item : items) mSelectedClip = item;
    }
    // One lower while the dialog is open; buying or cancelling puts it back.
    upgrade.SetLevel(upgrade.GetLevel() - 1);
    mOpenUpgrade = control->mName;
    control->SetVisible(false);

    const std::shared_ptr<IGameApplication> application = GetApplication();
    if (const std::shared_ptr<TMenuManager> menus =
            application ? application->GetMenuManager() : nullptr)
        menus->ShowDialog(EModuleScreen::ID_BUY_DIALOG);
}

int TClinicGame::GetUpgradePrice(const std::string& variantId) {
    auto* upgrades = RunningUpgrades();
    if (!upgrades) return -1;
    const auto found = upgrades->find(ClinicVariants::UpgradeOfVariant(variantId));
    if (found == upgrades->end() || !found->second) return -1;
    TUpgradeConfig& upgrade = *found->second;
    const bool raised = !upgrade.GetCurrentUpgrade();
    if (raised) upgrade.SetLevel(upgrade.GetLevel() + 1);
    const int price = upgrade.GetCurrentPrice();
    if (raised) upgrade.SetLevel(upgrade.GetLevel() - 1);
    const int number = ClinicVariants::NumberOfVariant(variantId);
    const int extra = number == 2 ? 20 : number == 3 ? 50 : 0;
    // A scene's price may be as large as an int: the sum stops there.
    return price > INT_MAX - extra ? INT_MAX : price + extra;
}

void TClinicGame::BuyUpgrade(const std::string& variantId, const std::vector<std::string>& others) {
    mOpenUpgrade.clear();
    // The price is checked before anything changes: a look the hearts do
    // not cover is not bought (and not shown or stored) for nothing.
    const int price = GetUpgradePrice(variantId);
    if (price < 0 || price > mHearts) {
        OnBuyCancelled(mSelectedClip);
        return;
    }
    const std::shared_ptr<IGame> game = GetGame();
    const std::shared_ptr<Engine::Clip> chosen = GameClip(game, variantId);
    SetClipContentFlag(chosen, true);
    SetClipTreeColor(chosen, Engine::Color(255, 255, 255, 255));
    for (const std::string& other : others) SetClipContentFlag(GameClip(game, other), false);
    SetHearts(mHearts - price);
    mOpenUpgradeOwned = false;

    const std::string item = ClinicVariants::ItemOfVariant(variantId);
    const size_t dot = item.find('.');
    const std::string name = dot == std::string::npos ? item : item.substr(dot + 1);
    if (auto* upgrades = RunningUpgrades()) {
        const auto found = upgrades->find(name);
        if (found != upgrades->end() && found->second && !found->second->GetCurrentUpgrade())
            found->second->SetLevel(found->second->GetLevel() + 1);
    }
    if (const std::shared_ptr<TGameProfile> profile = CurrentProfile())
        profile->SetInt("Clinic." + item, ClinicVariants::NumberOfVariant(variantId));
    WriteGameplayLog(" \tCLINIC: Buy: %s", variantId.c_str());
    RefreshEntries();
}

void TClinicGame::OnBuyCancelled(const std::string& /*clipPath*/) {
    mOpenUpgrade.clear();
    if (mLastControl == "BackButton" || mLastControl == "ResetButton") return;
    if (auto* upgrades = RunningUpgrades())
        GiveLevelBack(*upgrades, mLastControl, GetGame());
    RefreshEntries();
}

void TClinicGame::OnBuyDialogClosed() {
    if (mOpenUpgrade.empty()) return;
    const std::string upgrade = mOpenUpgrade;
    mOpenUpgrade.clear();
    if (auto* upgrades = RunningUpgrades())
        GiveLevelBack(*upgrades, upgrade, GetGame());
    RefreshEntries();
}

void TClinicGame::GiveLevelBack(std::map<std::string, std::shared_ptr<TUpgradeConfig>>& upgrades,
                                const std::string& upgradeName,
                                const std::shared_ptr<IGame>& game) {
    // Whether the item was owned is what it was when the dialog opened, not
    // whether a look key exists: an item owned from the start has no key, and
    // a reset leaves keys on items it took away.
    if (!CurrentProfile() || !mOpenUpgradeOwned) return;
    mOpenUpgradeOwned = false;
    const auto found = upgrades.find(upgradeName);
    if (found == upgrades.end() || !found->second) return;
    TUpgradeConfig& upgrade = *found->second;
    if (const std::shared_ptr<TUpgrade> current = upgrade.GetCurrentUpgrade())
        current->Revert(game);
    upgrade.SetLevel(upgrade.GetLevel() + 1);
}
