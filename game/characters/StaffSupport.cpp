/*
 * Reads through the owner and the clip tree: an upgrade value from the owner's configuration, and
 * animation variants picked or hidden by child name. On null input each helper returns a fallback
 * (false, the clip itself, or nothing) instead of failing.
 */
#include "game/characters/StaffSupport.h"

#include "game/config/TConfig.h"
#include "game/config/TItemConfig.h"
#include "game/shell/IGame.h"
#include "scene/Clip.h"

namespace StaffSupport {

bool FirstUpgradeValue(const std::shared_ptr<IGame>& owner, const std::string& name, float& value,
                       bool* configured) {
    const std::shared_ptr<TConfig> config = owner ? owner->GetConfig() : nullptr;
    const auto item = config ? config->GetItemConfig(name) : nullptr;
    // Written before the level value is read, so a caller can tell an item that exists but has no
    // current value from a missing item.
    if (configured) *configured = item != nullptr;
    return item && item->TryFirstValueOfCurrentLevel(value);
}

std::shared_ptr<Engine::Clip> FindClimateClip(const std::shared_ptr<Engine::Clip>& clip,
                                              const std::string& climate) {
    // A null clip or an empty climate name returns the clip unchanged, so callers can use the
    // result without a check.
    if (!clip || climate.empty()) return clip;
    const auto variant = clip->FindChild(climate);
    return variant ? variant : clip;
}

void HideVariantsOf(const std::shared_ptr<Engine::Clip>& variant) {
    const auto parent = variant ? variant->GetParent() : nullptr;
    if (!parent) return;
    // The variant itself is one of its parent's children, so it is hidden too.
    for (const auto& child : parent->GetChildren()) child->Show(false);
}

}  // namespace StaffSupport
