/*
 * Drives the player's nurse on top of TPlayerCharacter with the "Nurse" character configuration.
 * She owns one cart per child of her "Cart" clip and passes every item operation to the cart that
 * the "Cart" upgrade level chooses. Each update turns the carts to match her action and direction,
 * and clears the session's stop flag once she stands still. Her node handler ends a walk while
 * that flag is set. The air conditioner state picks the climate variant of her clips and halves
 * her speed; a change made during an action waits on that action's end callback.
 */
#include "game/characters/TCuravelNurse.h"

#include <algorithm>

#include "game/characters/StaffSupport.h"
#include "game/characters/TCuravelCart.h"
#include "game/config/TCharacterConfig.h"
#include "game/config/TConfig.h"
#include "game/config/TItemConfig.h"
#include "game/shell/TGameBase.h"
#include "game/world/TCuravel.h"
#include "game/world/TCuravelAirConditioner.h"
#include "game/world/TItem.h"
#include "scene/Clip.h"
#include "scene/TImageExRenderable.h"

namespace {

// UseItem plays the mop sound for this kind instead of the drop sound.
constexpr int kBucket = 12;

// Runs the first callback, then the second.
std::function<void()> RunBoth(std::function<void()> first, std::function<void()> second) {
    // Both callbacks are captured by value, so the combined callback stays valid after the
    // originals go.
    return [first, second] {
        if (first) first();
        if (second) second();
    };
}

// Character direction to cart direction; -1 keeps the previous one.
int32_t CartDirectionOf(uint32_t direction) {
    // Any direction not listed maps to -1 and keeps the carts as they are.
    switch (direction) {
        case EDirection::Right: return 2;
        case EDirection::Left: return 1;
        case EDirection::UpRight: return 6;
        case EDirection::UpLeft: return 5;
        case EDirection::DownRight: return 4;
        case EDirection::DownLeft: return 3;
        default: return -1;
    }
}

}  // namespace

std::shared_ptr<TCuravelNurse> TCuravelNurse::Create(const std::weak_ptr<IGame>& owner,
                                                     const ClipPtr& clip) {
    auto nurse = std::make_shared<TCuravelNurse>();
    if (!nurse->Setup(nurse, owner, clip)) return nullptr;
    return nurse;
}

TCuravelNurse::~TCuravelNurse() {
    // Releases the carts before the base class's members are torn down.
    mCarts.clear();
}

bool TCuravelNurse::Setup(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& owner,
                          const ClipPtr& clip) {
    const std::shared_ptr<IGame> game = owner.lock();
    const std::shared_ptr<TConfig> config = game ? game->GetConfig() : nullptr;
    if (!TPlayerCharacter::Setup(self, owner, clip,
                                 config ? config->GetCharacterConfig("Nurse") : nullptr))
        return false;
    mAirConditionerWorking = 1;
    mAirConditionerType = 0;
    mActionPlaying = 0;
    mPendingWorking = -1;
    SetAction(EAction::Idle, 0);
    BuildCarts();
    const std::weak_ptr<TCharacter> weak = self;
    // The handler holds only a weak pointer, so it does not keep her alive. Once she is gone it
    // returns true and the walk goes on.
    SetNodeHandler([weak](const std::shared_ptr<TCharacter>& character, const NodePtr& from,
                          const NodePtr& reached, const NodePtr& next) {
        const auto nurse = std::dynamic_pointer_cast<TCuravelNurse>(weak.lock());
        return nurse ? nurse->OnPathNode(character, from, reached, next) : true;
    });
    return true;
}

void TCuravelNurse::BuildCarts() {
    mCarts.clear();
    const ClipPtr carts = mClip ? mClip->FindChild("Cart") : nullptr;
    if (carts)
        for (const ClipPtr& child : carts->GetChildren())
            mCarts.push_back(TCuravelCart::Create(mOwner, child));
    const auto current = GetCart();
    for (const auto& cart : mCarts)
        if (cart->GetClip()) cart->GetClip()->Show(cart == current);
    // Carts start facing Right (cart direction 2).
    SetCartsDirection(2);
}

std::shared_ptr<TCuravelCart> TCuravelNurse::GetCart() const {
    if (mCarts.empty()) return nullptr;
    const std::shared_ptr<IGame> owner = GetOwner();
    const std::shared_ptr<TConfig> config = owner ? owner->GetConfig() : nullptr;
    const auto upgrade = config ? config->GetItemConfig("Cart") : nullptr;
    // The stored level, unchecked, held inside the list of carts.
    int index = upgrade ? upgrade->mCurrentLevel : 0;
    index = std::max(index, 0);
    // With three carts a stored level of 5 gives index 2, and a negative level gives index 0.
    index = std::min(index, static_cast<int>(mCarts.size()) - 1);
    return mCarts[static_cast<size_t>(index)];
}

void TCuravelNurse::SetCartsDirection(int32_t direction) {
    for (const auto& cart : mCarts)
        if (cart->GetDirection() != direction) cart->SetDirection(direction);
}

void TCuravelNurse::OnAnimationChanged() {
    const uint32_t action = GetAction();
    int32_t direction = -1;
    // No action and cleaning both hide the carts (direction 0).
    if (action == EAction::None || action == EAction::Clean)
        direction = 0;
    else
        direction = CartDirectionOf(GetDirection());
    // No cart in the cabin.
    if (IsRidingElevator()) direction = 0;
    if (direction >= 0) SetCartsDirection(direction);
}

void TCuravelNurse::Update(float dt) {
    TCharacter::Update(dt);
    const auto session = std::dynamic_pointer_cast<TCuravel>(GetOwner());
    // The stop flag is cleared once she stands still, so the next walk is not cut short.
    if (!IsMoving() && session && session->GetNurseStopFlag()) session->ClearNurseStopFlag();
    OnAnimationChanged();
}

bool TCuravelNurse::OnPathNode(const std::shared_ptr<TCharacter>&, const NodePtr&,
                               const NodePtr& reached, const NodePtr&) {
    const auto session = std::dynamic_pointer_cast<TCuravel>(GetOwner());
    // True lets the walk go on; false ends it after she is stopped, detached and placed on the
    // reached node.
    if (!session || !session->GetNurseStopFlag()) return true;
    StopAndDetach();
    PlaceAtNode(reached);
    return false;
}

float TCuravelNurse::GetSpeed() const {
    float factor = 1.0f;
    float value = 1.0f;
    // The "AntiSlipperyFloor" value replaces the factor; a broken air conditioner then halves it.
    // A value of 1.2 with a broken air conditioner gives 0.6 times the configured speed.
    if (StaffSupport::FirstUpgradeValue(GetOwner(), "AntiSlipperyFloor", value)) factor = value;
    if (mAirConditionerWorking == 0) factor *= 0.5f;
    const std::shared_ptr<IGame> owner = GetOwner();
    const std::shared_ptr<TConfig> config = owner ? owner->GetConfig() : nullptr;
    const auto nurse = config ? config->GetCharacterConfig("Nurse") : nullptr;
    return (nurse ? nurse->GetSpeed() : TCharacter::GetSpeed()) * factor;
}

TCharacter::ClipPtr TCuravelNurse::GetClimateClip(const ClipPtr& clip) const {
    // While the air conditioner works, type 0's name is used whatever the stored type is.
    const int32_t type = mAirConditionerWorking != 0 ? 0 : mAirConditionerType;
    return StaffSupport::FindClimateClip(clip, TCuravelAirConditioner::GetTypeName(type));
}

TCharacter::ClipPtr TCuravelNurse::AdjustAnimationClip(const ClipPtr& clip) {
    return GetClimateClip(clip);
}

void TCuravelNurse::ShowAnimationClip(const ClipPtr& clip) {
    const ClipPtr variant = GetClimateClip(clip);
    // When a climate child was picked, HideVariantsOf receives it before the base class shows it.
    if (variant != clip) StaffSupport::HideVariantsOf(variant);
    TCharacter::ShowAnimationClip(variant);
}

void TCuravelNurse::HideAnimationClip(const ClipPtr& clip) {
    const ClipPtr variant = GetClimateClip(clip);
    if (variant != clip) StaffSupport::HideVariantsOf(variant);
    TCharacter::HideAnimationClip(variant);
}

void TCuravelNurse::SetAirConditionerType(int type) {
    mAirConditionerType = type;
    // Restarting the current action makes the new variant show at once.
    StopAnimation();
    PlayAction(GetAction(), 0);
}

void TCuravelNurse::PerformAction(uint32_t follow, Callback callback) {
    // Set first: a still image completes at once.
    mActionPlaying = 1;
    TPlayerCharacter::PerformAction(follow, std::move(callback));
}

void TCuravelNurse::CompleteAction(uint32_t action) {
    // Cleared before the base class runs, so any follow-up work sees no action playing.
    mActionPlaying = 0;
    TPlayerCharacter::CompleteAction(action);
}

void TCuravelNurse::SetAirConditionerWorking(bool working) {
    // A change already waits: the latest wish wins when the action ends.
    if (mPendingWorking >= 0) {
        mPendingWorking = working ? 1 : 0;
        return;
    }
    // A wish equal to the current state does nothing.
    if (working == (mAirConditionerWorking != 0)) return;
    const auto strip = Engine::GetClipContentAs<Engine::TImageExRenderable>(
        AdjustAnimationClip(GetAnimationClip()));
    // Only an action's own end callback defers: variant cycles keep theirs
    // for ever.
    if (mActionPlaying != 0 && strip && strip->GetEndCallback()) {
        mPendingWorking = working ? 1 : 0;
        // The strip belongs to the scene and may outlive her.
        const std::weak_ptr<TCharacter> weak = mSelf;
        // The existing end callback runs first, then the pending state is applied.
        strip->SetEndCallback(RunBoth(strip->GetEndCallback(), [weak] {
            if (const auto nurse = std::dynamic_pointer_cast<TCuravelNurse>(weak.lock()))
                nurse->ApplyPendingClimate();
        }));
        return;
    }
    // Applies at once and restarts the current action in the new variant.
    mAirConditionerWorking = working ? 1 : 0;
    StopAnimation();
    PlayAction(GetAction(), 0);
}

void TCuravelNurse::ApplyPendingClimate() {
    if (mPendingWorking < 0) return;
    const bool working = mPendingWorking != 0;
    // Cleared before the call, so the call is not taken as still waiting. It applies the state
    // now, or defers again if another action is playing.
    mPendingWorking = -1;
    SetAirConditionerWorking(working);
}

void TCuravelNurse::PlaySound(const char* name) const {
    const std::shared_ptr<IGame> owner = GetOwner();
    const auto screen = owner ? std::dynamic_pointer_cast<TGameBase>(owner->GetScreen()) : nullptr;
    // Without an owner or a TGameBase screen the sound is skipped.
    if (screen) screen->PlaySound(name);
}

bool TCuravelNurse::PickUpItem(int kind) {
    const auto cart = GetCart();
    // Without a cart, or when the cart refuses, no sound plays.
    if (!cart || !cart->AddItem(kind)) return false;
    PlaySound("SOUND_H_ITEM_PICK_UP");
    return true;
}

void TCuravelNurse::UseItem(int kind) {
    // The sound plays before removal, whether or not the cart holds that kind.
    PlaySound(kind == kBucket ? "SOUND_H_USE_MOP" : "SOUND_H_ITEM_DROP");
    if (const auto cart = GetCart()) cart->RemoveOneItemOfType(kind);
}

void TCuravelNurse::DropItem(int kind) {
    PlaySound("SOUND_H_ITEM_DROP");
    if (const auto cart = GetCart()) cart->RemoveItemsOfType(kind);
}

void TCuravelNurse::UseTrash() {
    PlaySound("SOUND_H_USE_TRASH");
    if (const auto cart = GetCart()) cart->RemoveCarriedItems();
}

bool TCuravelNurse::HasItemOfType(int kind) const {
    // With no cart this, like the other queries below, answers false, zero or empty.
    const auto cart = GetCart();
    return cart && cart->HasItemOfType(kind);
}

bool TCuravelNurse::HasCarriedItem() const {
    const auto cart = GetCart();
    return cart && cart->HasCarriedItem();
}

int TCuravelNurse::CountItemsOfType(int kind) const {
    const auto cart = GetCart();
    return cart ? cart->CountItemsOfType(kind) : 0;
}

bool TCuravelNurse::HasFreeSlot() const {
    const auto cart = GetCart();
    return cart && cart->HasFreeSlot();
}

std::shared_ptr<TItem> TCuravelNurse::FindItemOfType(int kind) const {
    const auto cart = GetCart();
    return cart ? cart->FindItemOfType(kind) : nullptr;
}
