// The Clinic's board: one entry per available upgrade showing what the
// hearts afford, and the per-tick preview of the hovered item with its
// tooltip.
#include <climits>

#include "app/WidgetContainer.h"
#include "foundation/Color.h"
#include "foundation/SaturatingCast.h"
#include "game/clinic/ClinicVariants.h"
#include "game/clinic/TClinicGame.h"
#include "game/config/TClipSet.h"
#include "game/config/TCuravelConfig.h"
#include "game/config/TUpgrade.h"
#include "game/config/TUpgradeConfig.h"
#include "game/shell/ClipHelpers.h"
#include "game/shell/TButtonEx.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TTutorial.h"
#include "game/shell/TextClips.h"
#include "graphics/GraphicsServices.h"
#include "scene/Clip.h"
#include "scene/GetNamedClipContent.h"
#include "scene/Scene.h"
#include "scene/TImageExRenderable.h"
#include "scene/sVar.h"

namespace {

// Full alpha, used for the preview of a hovered entry.
const Engine::Color kOpaque(255, 255, 255, 255);
// A look not owned yet stays in the scene as a ghost.
const Engine::Color kGhost(255, 255, 255, 80);
// Gap in pixels between an entry and its tooltip, and the distance the tooltip keeps from the
// screen's right and bottom edges.
const int kTooltipMargin = 5;

// The locked look: checked, without a hover image.
void Lock(TMenuControl& control) {
    if (control.mWidget) control.mWidget->SetImage(Engine::ButtonWidget::kHoverImage, "");
    control.Check();
}

// value starts as the fallback, so the fallback is returned when the variable is null or the read
// leaves it unchanged.
std::string ReadText(const std::shared_ptr<Engine::sVar>& variable, const char* name,
                     const std::string& fallback) {
    std::string value = fallback;
    if (variable) variable->GetString(name, value, fallback);
    return value;
}

}  // namespace

void TClinicGame::ClearEntries() {
    // Moved out first so that RemoveControl never runs while mEntries is being iterated; clear()
    // then leaves a defined empty list, since a moved-from vector is only valid but unspecified.
    const std::vector<ControlPtr> entries = std::move(mEntries);
    mEntries.clear();
    for (const ControlPtr& control : entries) RemoveEntry(control);
}

// Used after a purchase, a cancel or a reset, so captions, prices and locks reflect the new levels
// and hearts.
void TClinicGame::RefreshEntries() {
    ClearEntries();
    BuildEntries();
}

void TClinicGame::RemoveEntry(const ControlPtr& control) {
    const std::shared_ptr<Engine::Clip> clip = control ? control->GetClip() : nullptr;
    // The control's clip sits inside an entry clip; that entry clip is removed from its own
    // parent, and a missing link at any step just skips the removal.
    const std::shared_ptr<Engine::Clip> entry = clip ? clip->GetParent() : nullptr;
    if (const std::shared_ptr<Engine::Clip> holder = entry ? entry->GetParent() : nullptr)
        holder->RemoveChild(entry);
    if (control) RemoveControl(control);
}

void TClinicGame::BuildEntries() {
    if (!mConfig) return;
    const std::shared_ptr<TGameProfile> profile = CurrentProfile();
    // minimum ends as the cheapest next price over all entries; with no next level anywhere it
    // stays INT_MAX, and a negative result is stored as INT_MAX as well.
    int minimum = INT_MAX;
    for (const auto& entry : mConfig->GetUpgrades()) {
        if (!entry.second) continue;
        BuildEntry(entry.first, *entry.second, profile, minimum);
    }
    if (!profile) return;
    if (minimum < 0) minimum = INT_MAX;
    profile->SetSpecialStageMinimumPoints(minimum);
    profile->SetSpecialStageVisited(true);
}

bool TClinicGame::BuildEntry(const std::string& name, TUpgradeConfig& upgrade,
                             const std::shared_ptr<TGameProfile>& profile, int& minimum) {
    const std::shared_ptr<IGame> face = Face();
    upgrade.Apply(face);
    if (!upgrade.IsAvailable(face) || !upgrade.mSource) return false;
    // Example: an upgrade at level 0 of 3 levels gets " (1/3)", one not owned (level -1) gets "
    // (0/3)".
    const std::string suffix = " (" + std::to_string(upgrade.GetLevel() + 1) + "/" +
                               std::to_string(upgrade.mLevels.size()) + ")";
    const ControlPtr control = ParseControl(name, -1, -1, *upgrade.mSource);
    if (!control) return false;
    control->AppendToCaption(suffix);

    int variant = 1;
    // With these defaults variant 1 never equals count -1, so an entry without a current clip set
    // is never removed as fully bought.
    int count = -1;
    int nextPrice = 0;
    const std::shared_ptr<TUpgrade> next = upgrade.GetNextUpgrade();
    if (next) minimum = std::min(minimum, upgrade.GetNextPrice());
    const std::shared_ptr<TUpgrade> current = upgrade.GetCurrentUpgrade();
    if (current && current->GetClipSet() && profile) {
        // With several items the last one decides.
        for (const std::string& item : current->GetClipSet()->mNames) {
            variant = profile->GetInt("Clinic." + item, 1);
            const std::shared_ptr<Engine::Clip> clip = FindClip(item);
            count = clip ? clip->GetChildCount() : -1;
            // Example: look 1 of an item with 3 children asks the price of "A.B_2", which is
            // upgrade "B" plus 20; at look 3 of 3 the next look stays 3.
            const int nextVariant = variant < count ? variant + 1 : count;
            nextPrice = GetUpgradePrice(item + "_" + std::to_string(nextVariant));
        }
    }

    // Locked when a further look exists but costs more than the hearts on hand.
    if (variant < count && nextPrice > mHearts) Lock(*control);
    // Every look is owned: a plain entry is dropped from the board, a checkable one stays but
    // disabled.
    if (variant == count) {
        if (!control->HasCheckState()) {
            RemoveEntry(control);
            return false;
        }
        control->SetEnabled(false);
    } else if (control->HasCheckState() && next) {
        if (next->mPrice > mHearts)
            Lock(*control);
        else
            control->Uncheck();
    } else if (next && next->mPrice > mHearts) {
        // The disabled image becomes the checked image before locking, so a locked plain entry
        // shows as disabled.
        control->mCheckedImage = control->mDisabledImage;
        Lock(*control);
    }
    mEntries.push_back(control);
    return true;
}

void TClinicGame::PassEntries() {
    for (const char* name : {"UpgradeEnabled", "UpgradeDisabled"})
        if (const std::shared_ptr<Engine::Clip> clip = FindClip(name)) clip->Show(false);
    auto* upgrades = RunningUpgrades();
    if (!upgrades) return;
    const std::shared_ptr<IGame> game = GetGame();
    const std::shared_ptr<TGameProfile> profile = CurrentProfile();
    // A copy: nothing below changes the list, but the controls are shared.
    const std::vector<ControlPtr> entries = mEntries;
    for (const ControlPtr& control : entries) {
        const auto found = upgrades->find(control->mName);
        if (found == upgrades->end() || !found->second) continue;
        const TUpgradeConfig& upgrade = *found->second;
        const std::shared_ptr<TUpgrade> current = upgrade.GetCurrentUpgrade();
        const std::shared_ptr<TUpgrade> next = upgrade.GetNextUpgrade();
        const bool hovered =
            control->mWidget && control->mWidget->IsHovered() && !TutorialStepShown();

        // Not owned: the first level is applied and its items shown at their stored look, opaque
        // when hovered and a ghost otherwise.
        if (!current && next) {
            next->Apply(game);
            if (next->GetClipSet()) {
                for (const std::string& item : next->GetClipSet()->mNames) {
                    const int variant = profile ? profile->GetInt("Clinic." + item, 1) : 1;
                    const std::shared_ptr<Engine::Clip> clip = FindClip(item);
                    if (clip) clip->Show(true);
                    SetClipContentFlag(FindClip(ClinicVariants::VariantPath(item, variant)), true);
                    SetClipTreeColor(clip, hovered ? kOpaque : kGhost);
                }
            }
        } else if (current && next) {
            // Owned with a further level: hovering swaps in the next level, and since this runs
            // every tick, leaving the entry swaps the current level back.
            if (hovered) {
                current->Revert(game);
                next->Apply(game);
            } else {
                current->Apply(game);
                next->Revert(game);
            }
        }
        if (hovered) ShowTooltip(*control, upgrade);
    }
}

void TClinicGame::ShowTooltip(const TMenuControl& control, const TUpgradeConfig& upgrade) {
    const std::shared_ptr<Engine::Clip> tooltip = FindClip("UpgradeEnabled");
    if (!tooltip) return;
    SetTextKeyClip(tooltip->FindChild("Title"),
                   ReadText(upgrade.mSource, "title", "!!!NO TITLE!!!"));
    SetTextKeyClip(tooltip->FindChild("Hint"), ReadText(upgrade.mSource, "hint", "!!!NO HINT!!!"));
    const std::shared_ptr<Engine::Clip> frame = tooltip->GetChildAt(0);
    const auto image = Engine::GetClipContentAs<Engine::TImageExRenderable>(frame);
    if (!image || !control.mWidget) return;
    // The tooltip's size is its first child's image size times that child's scale.
    const int w =
        Engine::SaturatingCast<int>(static_cast<float>(image->GetWidth()) * frame->GetScale().x);
    const int h =
        Engine::SaturatingCast<int>(static_cast<float>(image->GetHeight()) * frame->GetScale().y);

    const Engine::WidgetPoint origin = control.mWidget->GetScreenPosition();
    const int right = origin.x + control.mWidget->GetWidth() + kTooltipMargin;
    const int below = origin.y + control.mWidget->GetHeight() + kTooltipMargin;
    // Beside the entry, flipped to its left or above it near the screen's
    // edges, and never clamped: a tooltip may start off the screen.
    const int x = right + w < Engine::GetGameWidth() - kTooltipMargin ? right : origin.x - w;
    const int y = below + h < Engine::GetGameHeight() - kTooltipMargin ? below : origin.y - h;
    if (const std::shared_ptr<Engine::Clip> parent = tooltip->GetParent()) {
        // Removing and re-adding the tooltip makes it the last of its parent's children.
        parent->RemoveChild(tooltip);
        parent->AddChild(tooltip);
    }
    tooltip->SetWorldPositionV(Engine::Vector2(static_cast<float>(x), static_cast<float>(y)));
    tooltip->Show(true);
}
