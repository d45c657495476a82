/*
 * Builds one upgrade level and passes apply and revert on to its value set and clip set. Create
 * makes the object first and then hands Init a weak pointer to it, so the level does not own
 * itself. Either set may be null and is then skipped.
 */
#include "game/config/TUpgrade.h"

#include "game/config/TClipSet.h"
#include "game/config/TValueSet.h"

std::shared_ptr<TUpgrade> TUpgrade::Create(int price, uint32_t groupMask, const std::string& title,
                                           const std::string& hint, const std::string& icon,
                                           const std::shared_ptr<TValueSet>& values,
                                           const std::shared_ptr<TClipSet>& clips) {
    auto upgrade = std::make_shared<TUpgrade>();
    upgrade->Init(upgrade, price, groupMask, title, hint, icon, values, clips);
    return upgrade;
}

void TUpgrade::Init(const std::weak_ptr<TUpgrade>& self, int price, uint32_t groupMask,
                    const std::string& title, const std::string& hint, const std::string& icon,
                    const std::shared_ptr<TValueSet>& values,
                    const std::shared_ptr<TClipSet>& clips) {
    mSelf = self;
    mPrice = price;
    mGroupMask = groupMask;
    mTitle = title;
    mHint = hint;
    mIcon = icon;
    mValueSet = values;
    mClipSet = clips;
}

void TUpgrade::Apply(const std::shared_ptr<IGame>& game) {
    // The value set goes first; TValueSet declares no Apply or Revert of its own, so only the clip
    // set changes anything here.
    if (mValueSet) mValueSet->Apply(game);
    if (mClipSet) mClipSet->Apply(game);
}

void TUpgrade::Revert(const std::shared_ptr<IGame>& game) {
    if (mValueSet) mValueSet->Revert(game);
    if (mClipSet) mClipSet->Revert(game);
}
