/*
 * Runs the in-game upgrade shop. Each visit builds one entry control per available upgrade from
 * the game config, marked against the points the current level has in the profile. Buying reverts
 * the upgrade's current level, applies the next one, charges its price and rebuilds every entry.
 * With a pointer, each tick previews the hovered entry's next level on the level scene and places
 * a tooltip beside it. With touch, a first tap previews and shows a tooltip, then BuyButton or a
 * cancel button buys or dismisses. A scene tutorial limits clicks to its step's target and hides
 * the back button while a step is current.
 */
#include "game/menus/TMenuUpgradeDialog.h"

#include <string>

#include "app/InputManager.h"
#include "app/System.h"
#include "app/WidgetManager.h"
#include "game/config/TClipSet.h"
#include "game/config/TConfig.h"
#include "game/config/TUpgrade.h"
#include "game/config/TUpgradeConfig.h"
#include "game/menus/MenuContext.h"
#include "game/shell/ClipHelpers.h"
#include "game/shell/GameplayLog.h"
#include "game/shell/IGame.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/TButtonEx.h"
#include "game/shell/TGameBase.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TTutorial.h"
#include "game/shell/TextClips.h"
#include "graphics/GraphicsServices.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TClipContent.h"
#include "scene/TImageExRenderable.h"
#include "scene/sVar.h"

namespace {

// Opaque white marks bought or hovered levels. The ghost colour, with an alpha of 160 out of 255,
// tints a first level that is previewed but not hovered.
const Engine::Color kOpaqueWhite(255, 255, 255, 255);
const Engine::Color kGhostWhite(255, 255, 255, 160);
// The pixel gap between an entry and its tooltip, and the gap kept from the game's edges.
const int kTooltipMargin = 5;
// ShowTooltip hides all four of these before it shows the one that fits.
const char* const kTooltipTemplates[] = {"UpgradeEnabled", "UpgradeDisabled", "UpgradeTapEnabled",
                                         "UpgradeTapDisabled"};

std::shared_ptr<Engine::Clip> GameSceneClip(const std::shared_ptr<IGame>& game,
                                            const std::string& path) {
    // Searches the running game's screen scene, not the dialog's own. The result is null at any
    // missing link.
    const std::shared_ptr<TMenuBase> screen = game ? game->GetScreen() : nullptr;
    const std::shared_ptr<Engine::Scene> scene = screen ? screen->GetScene() : nullptr;
    const std::shared_ptr<Engine::Clip> root = scene ? scene->GetRootClip() : nullptr;
    return root ? root->FindChild(path) : nullptr;
}

// Colours every clip of the level's clip set that the level scene has.
void ColorLevelClips(const std::shared_ptr<IGame>& game, const std::shared_ptr<TUpgrade>& level,
                     const Engine::Color& color) {
    // Levels without a TClipSet are skipped, and names the level scene lacks are ignored.
    const std::shared_ptr<TClipSet> clips =
        level ? std::dynamic_pointer_cast<TClipSet>(level->GetClipSet()) : nullptr;
    if (!clips) return;
    for (const std::string& name : clips->mNames)
        if (const auto clip = GameSceneClip(game, name)) SetClipTreeColor(clip, color);
}

std::shared_ptr<TUpgradeConfig> FindUpgrade(const std::shared_ptr<IGame>& game,
                                            const std::string& name) {
    // Entry controls carry the config key as their name, so a control's mName finds its upgrade
    // here. Null without a config or a match.
    const std::shared_ptr<TConfig> config = game ? game->GetConfig() : nullptr;
    if (!config) return nullptr;
    const auto found = config->GetUpgrades().find(name);
    return found != config->GetUpgrades().end() ? found->second : nullptr;
}

}  // namespace

// The recreate function captures the screen file so the registry can build the shop again from the
// same file.
std::shared_ptr<TMenuBase> TMenuUpgradeDialog::Create(
    const std::shared_ptr<IGameApplication>& application, const std::string& screenFile) {
    auto screen = std::make_shared<TMenuUpgradeDialog>();
    screen->Init(screen, application, screenFile,
                 [screenFile](const std::shared_ptr<IGameApplication>& app) {
                     return Create(app, screenFile);
                 });
    return screen;
}

TMenuUpgradeDialog::TMenuUpgradeDialog() = default;
TMenuUpgradeDialog::~TMenuUpgradeDialog() = default;

void TMenuUpgradeDialog::Init(const std::weak_ptr<TMenuBase>& self,
                              const std::shared_ptr<IGameApplication>& application,
                              const std::string& sceneFile, RecreateFunction recreate) {
    TMenuBase::Init(self, application, sceneFile, std::move(recreate));
}

void TMenuUpgradeDialog::Initialise() {
    TMenuBase::Initialise();
    mProfile = CurrentGameProfileOf(*this);
    const std::shared_ptr<IGameApplication> application = GetApplication();
    // A tutorial exists only when the scene has a "Tutorial" clip.
    if (const auto clip = FindSceneClip("Tutorial"))
        mTutorial = TTutorial::Create(GetGame(), std::string(), GetSelf(), clip);
    if (mTutorial) {
        const bool endless = application && application->GetEndlessMode();
        // The flag defaults to true. A first visit outside endless play runs the tutorial and then
        // clears the flag, so later visits skip it. In endless play the tutorial is always skipped
        // and the flag is left alone. Without a profile the tutorial counts as enabled.
        const bool enabled = !mProfile || mProfile->GetBool("UpgradeDialog.Tutorial.Enable", true);
        if (!enabled || endless) mTutorial->Skip();
        if (!endless && mProfile) mProfile->SetBool("UpgradeDialog.Tutorial.Enable", false);
        mTutorial->NextStep(nullptr);
    }
    ApplyBackButtonRule();
    const std::shared_ptr<Engine::InputManager> input = Engine::System::GetInputManager();
    // Touch mode is fixed for each Initialise by whether touch input is active. It decides both
    // the tooltip templates and the click flow.
    mTouchMode = input && input->IsTouchActive();
    mTapTooltipShown = false;
    // Starts with every tooltip hidden and no tooltip control or upgrade held.
    ShowTooltip(false, nullptr, nullptr);
}

void TMenuUpgradeDialog::OnAttachedToManager(Engine::WidgetManager* manager) {
    TMenuBase::OnAttachedToManager(manager);
    // The old entries are cleared before a rebuild, so attaching again never duplicates them.
    ClearEntries();
    if (const std::shared_ptr<IGame> game = GetGame()) BuildEntries(game);
}

void TMenuUpgradeDialog::OnDetachedFromManager(Engine::WidgetManager* manager) {
    ClearEntries();
    TMenuBase::OnDetachedFromManager(manager);
}

void TMenuUpgradeDialog::SetInactive(bool inactive) {
    Engine::Widget::SetInactive(inactive);
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    // Entries are rebuilt only when the dialog becomes active again and its scene has a root clip.
    if (inactive || !scene || !scene->GetRootClip()) return;
    ClearEntries();
    if (const std::shared_ptr<IGame> game = GetGame()) BuildEntries(game);
}

void TMenuUpgradeDialog::TickTimed(float seconds) {
    TMenuBase::TickTimed(seconds);
    // Runs every tick because the tutorial step can end on any tick.
    ApplyBackButtonRule();
    // Without a running game the shop has nothing to show or run.
    const std::shared_ptr<IGame> game = GetGame();
    if (!game) return;
    // The game's screen keeps ticking under the shop, but only when it is a TGameBase.
    if (const auto screen = std::dynamic_pointer_cast<TGameBase>(game->GetScreen()))
        screen->TickTimed(seconds);
    // In touch mode, tooltips and previews change only through taps.
    if (mTouchMode) return;
    // The tooltip is hidden each tick and shown again only by the hovered entry's preview. Entries
    // that are not hovered are previewed with on set to false.
    ShowTooltip(false, nullptr, nullptr);
    const std::vector<ControlPtr> entries = mEntries;
    for (const ControlPtr& control : entries) {
        const std::shared_ptr<TUpgradeConfig> upgrade = FindUpgrade(game, control->mName);
        if (!upgrade) continue;
        // An entry counts as hovered only when it has a widget.
        PreviewUpgrade(control, upgrade, control->mWidget && control->mWidget->IsHovered());
    }
}

void TMenuUpgradeDialog::OnControlClick(const ControlPtr& control) {
    HandleClick(control);
}

void TMenuUpgradeDialog::OnCheckChanged(const ControlPtr& control) {
    // OnCheckChanged arrives after the box has changed state. Toggling it back restores the state
    // BuildEntries gave it, which Buy reads as "checked means refused".
    if (control) control->ToggleCheck();
    OnControlClick(control);
}

void TMenuUpgradeDialog::OnKeyDown(int key) {
    const std::shared_ptr<TMenuManager> menus = MenuManagerOf(*this);
    // Escape goes to the in-game menu rather than the previous screen.
    if (menus && menus->IsEscapeEnabled() && key == 27) menus->ShowDialog(EMenuId::ID_IN_GAME);
}

std::shared_ptr<IGame> TMenuUpgradeDialog::GetGame() const {
    const std::shared_ptr<IGameApplication> application = GetApplication();
    return application ? application->GetGame() : nullptr;
}

bool TMenuUpgradeDialog::IsStepShowing() const {
    // A current step that is hidden does not count as showing.
    return mTutorial && mTutorial->HasCurrentStep() && !mTutorial->IsCurrentStepHidden();
}

std::string TMenuUpgradeDialog::StepTarget() const {
    return mTutorial ? mTutorial->GetActiveStepAction() : std::string();
}

bool TMenuUpgradeDialog::StepTargetsOther(const std::string& name) const {
    // True only while a visible step names some other control. In that case clicks are dropped and
    // previews are forced off.
    return IsStepShowing() && StepTarget() != name;
}

void TMenuUpgradeDialog::ApplyBackButtonRule() {
    if (const ControlPtr back = GetControl("BackButton"))
        back->SetVisible(!mTutorial || !mTutorial->HasCurrentStep());
}

int TMenuUpgradeDialog::PointBank() const {
    // The bank is 0 without a profile, so every priced level counts as unaffordable.
    return mProfile ? mProfile->GetCurrentLevelPoints() : 0;
}

std::shared_ptr<Engine::Clip> TMenuUpgradeDialog::FindSceneClip(const std::string& path) const {
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const std::shared_ptr<Engine::Clip> root = scene ? scene->GetRootClip() : nullptr;
    return root ? root->FindChild(path) : nullptr;
}

void TMenuUpgradeDialog::RemoveEntry(const ControlPtr& control) {
    // The clip one level above the control's clip is removed from its parent, taking the entry's
    // whole subtree out of the scene before the control itself goes.
    if (const std::shared_ptr<Engine::Clip> clip = control->GetClip())
        if (const std::shared_ptr<Engine::Clip> entry = clip->GetParent())
            if (const std::shared_ptr<Engine::Clip> owner = entry->GetParent())
                owner->RemoveChild(entry);
    RemoveControl(control);
}

void TMenuUpgradeDialog::ClearEntries() {
    std::vector<ControlPtr> entries;
    // The swap empties mEntries first, so the list is already empty while the old controls are
    // removed.
    entries.swap(mEntries);
    for (const ControlPtr& control : entries) RemoveEntry(control);
}

void TMenuUpgradeDialog::RefreshEntries() {
    ClearEntries();
    // With no running game, BuildEntries returns at once and the shop shows no entries.
    BuildEntries(GetGame());
}

void TMenuUpgradeDialog::BuildEntries(const std::shared_ptr<IGame>& game) {
    const std::shared_ptr<TConfig> config = game ? game->GetConfig() : nullptr;
    if (!config) return;
    const auto& upgrades = config->GetUpgrades();

    // Child 0 is removed again and again until "Buttons" is empty, clearing every child including
    // ones not in mEntries.
    const std::shared_ptr<Engine::Clip> buttons = FindSceneClip("Buttons");
    while (buttons && buttons->GetChildCount() > 0) buttons->RemoveChild(buttons->GetChildAt(0));

    const int bank = PointBank();
    for (const auto& item : upgrades) {
        const std::string& name = item.first;
        const std::shared_ptr<TUpgradeConfig>& upgrade = item.second;
        // Apply runs on every upgrade, available or not, before availability is tested.
        upgrade->Apply(game);
        if (!upgrade->IsAvailable(game) || !upgrade->mSource) continue;
        // The level number is shown 1-based: level 1 of 3 levels gives " (2/3)".
        const std::string suffix = " (" + std::to_string(upgrade->GetLevel() + 1) + "/" +
                                   std::to_string(upgrade->mLevels.size()) + ")";

        std::shared_ptr<Engine::sVar> variable = upgrade->mSource;
        // With a "Buttons" clip, the config's description is cloned so it is never changed. If it
        // names no clip, an empty child named after the upgrade is added under "Buttons", and that
        // child's path becomes its clip.
        if (buttons) {
            variable = variable->Clone();
            std::string path;
            if (!variable->GetString("clip", path, std::string())) {
                buttons->AddChildForward(std::shared_ptr<Engine::TClipContent>(), name);
                if (!variable->mFields) variable->mFields = std::make_shared<Engine::sVar::FieldList>();
                variable->mFields->emplace_back("clip", buttons->GetPath() + "." + name);
            }
        }
        const ControlPtr control = ParseControl(name, -1, -1, *variable);
        if (!control) continue;
        control->AppendToCaption(suffix);

        const std::shared_ptr<TUpgrade> next = upgrade->GetNextUpgrade();
        const bool checkBox = control->HasCheckState();
        // A maxed entry is disabled if it is a check box and removed otherwise. A level it cannot
        // afford is checked, loses its hover image, and a plain button takes its disabled image as
        // the checked look. An affordable box is unchecked. With a bank of 40, a price of 50 is
        // refused and a price of 40 is allowed.
        if (!next) {
            if (checkBox) {
                control->SetEnabled(false);
            } else {
                RemoveEntry(control);
                continue;
            }
        } else if (next->mPrice > bank) {
            if (!checkBox) control->mCheckedImage = control->GetDisabledImageName();
            if (control->mWidget) control->mWidget->SetImage(Engine::ButtonWidget::kHoverImage, "");
            control->Check();
        } else if (checkBox) {
            control->Uncheck();
        }
        mEntries.push_back(control);
    }

    // Every level of every upgrade returns to opaque white, which undoes any ghost tint from
    // previews.
    for (const auto& item : upgrades)
        for (const std::shared_ptr<TUpgrade>& level : item.second->mLevels)
            ColorLevelClips(game, level, kOpaqueWhite);

    if (const auto points = FindSceneClip("PointCount"))
        SetTextClipNarrow(points, std::to_string(bank));

    // The buy and cancel buttons are raised above the entry widgets just added, but only those
    // attached to this manager.
    if (Engine::WidgetManager* manager = GetWidgetManager())
        for (const char* name : {"BuyButton", "Cancel00Button", "Cancel01Button"})
            if (const ControlPtr control = GetControl(name))
                if (control->mWidget && control->mWidget->GetWidgetManager() == manager)
                    manager->RaiseChild(control->mWidget.get());
}

void TMenuUpgradeDialog::HandleClick(const ControlPtr& control) {
    if (!control) return;
    // While a step is showing, a click on any other control is dropped, the back button included.
    if (StepTargetsOther(control->mName)) return;
    const std::shared_ptr<IGame> game = GetGame();
    if (!game) return;
    // A copy: a rebuild releases the entry controls.
    const std::string name = control->mName;

    if (name == "BackButton") {
        // Leaving is the control's own target.
    } else if (name == "ResetButton") {
        // Every upgrade drops to its reset level, and every one of its levels is reverted, before
        // the rebuild.
        if (const std::shared_ptr<TConfig> config = game->GetConfig())
            for (const auto& item : config->GetUpgrades()) {
                item.second->ResetLevel();
                for (const std::shared_ptr<TUpgrade>& level : item.second->mLevels)
                    level->Revert(game);
            }
        RefreshEntries();
    } else if (!mTouchMode) {
        Buy(control);
    } else if (!mTapTooltipShown) {
        ShowTooltip(false, nullptr, nullptr);
        if (const std::shared_ptr<TUpgradeConfig> upgrade = FindUpgrade(game, name))
            PreviewUpgrade(control, upgrade, true);
    } else if (name == "BuyButton") {
        // The target is copied first because ShowTooltip clears mTooltipControl.
        const ControlPtr target = mTooltipControl;
        mTapTooltipShown = false;
        ShowTooltip(false, nullptr, nullptr);
        if (target) Buy(target);
    } else if (name == "Cancel00Button" || name == "Cancel01Button") {
        mTapTooltipShown = false;
        // The rebuild recolours the previewed level clips opaque white and redraws the entries.
        RefreshEntries();
        ShowTooltip(false, nullptr, nullptr);
    }

    // The local name copy is used here because the clicked control may already be gone after a
    // rebuild.
    if (IsStepShowing() && StepTarget() == name) mTutorial->HideAndAdvance(nullptr);
}

void TMenuUpgradeDialog::Buy(const ControlPtr& entry) {
    // Held: the rebuild at the end releases the entry.
    const ControlPtr control = entry;
    const std::shared_ptr<IGame> game = GetGame();
    // A checked check box means it cannot be afforded, and a disabled entry is maxed. A refusal
    // rebuilds the entries to put back their normal look.
    const bool refused = (control->HasCheckState() && control->mChecked) || !control->IsEnabled();
    const std::shared_ptr<TUpgradeConfig> upgrade =
        refused ? nullptr : FindUpgrade(game, control->mName);
    if (!upgrade) {
        if (refused) RefreshEntries();
        return;
    }
    // The checked look is not enough: an entry whose images cannot show it
    // would be sold on credit, so the price is tested against the bank too.
    const std::shared_ptr<TUpgrade> next = upgrade->GetNextUpgrade();
    if (next && next->mPrice > PointBank()) {
        RefreshEntries();
        return;
    }
    // The current level is reverted before the level rises, so the two levels' effects are never
    // applied together.
    if (const std::shared_ptr<TUpgrade> current = upgrade->GetCurrentUpgrade()) current->Revert(game);
    upgrade->SetLevel(upgrade->GetLevel() + 1);
    if (const std::shared_ptr<TUpgrade> level = upgrade->GetCurrentUpgrade()) {
        // The charge is the price of the level now current. A bank of 120 and a price of 50 leave
        // 70.
        if (mProfile) mProfile->SetCurrentLevelPoints(mProfile->GetCurrentLevelPoints() - level->mPrice);
        const auto screen = std::dynamic_pointer_cast<TGameBase>(game->GetScreen());
        if (screen) screen->PlaySound("SOUND_H_BUY_UPGRADE");
        ColorLevelClips(game, level, kOpaqueWhite);
        level->Apply(game);
        if (screen)
            if (const std::shared_ptr<Engine::Clip> clip = control->GetClip())
                screen->SpawnParticlesAt(GetScene(), "PARTICLE_H_BUY_UPGRADE",
                                         clip->GetWorldPositionV());
        WriteGameplayLog(" \tUPGRADE: %s", level->mTitle.c_str());
    }
    // Always rebuilds, so the entry states, prices and point count show the purchase.
    RefreshEntries();
}

void TMenuUpgradeDialog::PreviewUpgrade(const ControlPtr& control,
                                        const std::shared_ptr<TUpgradeConfig>& upgrade, bool on) {
    if (!control || !upgrade) return;
    const std::shared_ptr<IGame> game = GetGame();
    const std::shared_ptr<TUpgrade> current = upgrade->GetCurrentUpgrade();
    const std::shared_ptr<TUpgrade> next = upgrade->GetNextUpgrade();
    // While a step targets another control, the preview runs as not hovered.
    if (StepTargetsOther(control->mName)) on = false;
    // With nothing bought, the next level is applied either way and only its colour follows hover.
    // Hover swaps the current level for the next one, and leaving hover swaps it back. A maxed
    // upgrade is left alone.
    if (!current && next) {
        next->Apply(game);
        ColorLevelClips(game, next, on ? kOpaqueWhite : kGhostWhite);
    } else if (current && next) {
        if (on) {
            current->Revert(game);
            next->Apply(game);
        } else {
            next->Revert(game);
            current->Apply(game);
        }
    }
    if (next && on) {
        ShowTooltip(true, control, next);
        // These are stored after ShowTooltip because ShowTooltip clears both fields.
        mTooltipControl = control;
        mTooltipUpgrade = upgrade;
    }
}

void TMenuUpgradeDialog::ShowTooltip(bool show, const ControlPtr& control,
                                     const std::shared_ptr<TUpgrade>& level) {
    for (const char* name : kTooltipTemplates)
        if (const auto clip = FindSceneClip(name)) clip->Show(false);
    mTooltipControl.reset();
    mTooltipUpgrade.reset();
    if (!show || !control || !level) return;

    // A price equal to the bank counts as affordable.
    const bool affordable = level->mPrice <= PointBank();
    const char* name = affordable ? (mTouchMode ? "UpgradeTapEnabled" : "UpgradeEnabled")
                                  : (mTouchMode ? "UpgradeTapDisabled" : "UpgradeDisabled");
    const std::shared_ptr<Engine::Clip> tooltip = FindSceneClip(name);
    if (!tooltip) return;
    SetTextKeyClip(tooltip->FindChild("Title"), level->mTitle);
    SetTextKeyClip(tooltip->FindChild("Hint"), level->mHint);
    SetTextClipNarrow(tooltip->FindChild("Cost.Value"), std::to_string(level->mPrice));

    const auto image = Engine::GetClipContentAs<Engine::TImageExRenderable>(tooltip->GetChildAt(0));
    if (!image || !control->mWidget) return;
    // The tooltip goes right of and below the entry with a 5-pixel gap. It flips left or above
    // when it would come within 5 pixels of the game's edge, and is clamped at 0. With a game
    // width of 800, an entry at x 700 that is 60 wide, and a tooltip 100 wide, right is 765; 865
    // is not below 795, so x becomes 600.
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    const Engine::WidgetPoint origin = control->mWidget->GetScreenPosition();
    const int right = origin.x + control->mWidget->GetWidth() + kTooltipMargin;
    const int below = origin.y + control->mWidget->GetHeight() + kTooltipMargin;
    int x = right + w < Engine::GetGameWidth() - kTooltipMargin ? right : origin.x - w;
    int y = below + h < Engine::GetGameHeight() - kTooltipMargin ? below : origin.y - h;
    if (x < 0) x = 0;
    if (y < 0) y = 0;

    // Removing and re-adding the tooltip moves it to the end of its parent's child list.
    if (const std::shared_ptr<Engine::Clip> parent = tooltip->GetParent()) {
        parent->RemoveChild(tooltip);
        parent->AddChild(tooltip);
    }
    tooltip->SetWorldPositionV(Engine::Vector2(static_cast<float>(x), static_cast<float>(y)));
    tooltip->Show(true);
    // The flag is set only once the tooltip is actually shown. If the clip or its image is
    // missing, the next tap previews again.
    if (mTouchMode) mTapTooltipShown = true;
}
