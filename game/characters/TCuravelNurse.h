#pragma once
// The nurse, steered by the player: she carries items in the cart chosen by
// the level's "Cart" upgrade, hands them over, throws them away and mops,
// keeps the score, walks slower and shows climate variants while the air
// conditioner is broken, and stops at her next node when the session asks.
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/characters/TPlayerCharacter.h"

class TCuravelCart;
class TItem;

class TCuravelNurse : public TPlayerCharacter {
public:
    // Empty when the character set-up fails.
    static std::shared_ptr<TCuravelNurse> Create(const std::weak_ptr<IGame>& owner,
                                                 const ClipPtr& clip);

    ~TCuravelNurse() override;
    void Update(float dt) override;
    int32_t GetElevatorPriority() const override { return 5; }
    float GetSpeed() const override;
    void ShowAnimationClip(const ClipPtr& clip) override;
    void HideAnimationClip(const ClipPtr& clip) override;
    ClipPtr AdjustAnimationClip(const ClipPtr& clip) override;
    // Turns the carts after the action and direction.
    void OnAnimationChanged() override;
    void PerformAction(uint32_t follow, Callback callback) override;
    void CompleteAction(uint32_t action) override;

    // False when the cart has no free slot or no item of the kind can be
    // made; the pick-up sound only on success.
    virtual bool PickUpItem(int kind);
    // The sounds play whether or not the cart holds anything to remove.
    virtual void UseItem(int kind);
    virtual void DropItem(int kind);
    virtual void UseTrash();
    virtual bool HasItemOfType(int kind) const;
    virtual bool HasCarriedItem() const;
    virtual int CountItemsOfType(int kind) const;
    virtual bool HasFreeSlot() const;
    virtual std::shared_ptr<TItem> FindItemOfType(int kind) const;
    // A change while an action animation plays waits for its end.
    virtual void SetAirConditionerWorking(bool working);
    virtual void SetAirConditionerType(int type);
    using TPlayerCharacter::Setup;
    virtual bool Setup(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& owner,
                       const ClipPtr& clip);
    // The walk ends at the reached node while the session's stop flag is set.
    virtual bool OnPathNode(const std::shared_ptr<TCharacter>& character, const NodePtr& from,
                            const NodePtr& reached, const NodePtr& next);
    // The child named after the climate; the clip itself without one.
    virtual ClipPtr GetClimateClip(const ClipPtr& clip) const;

    // The cart the "Cart" upgrade chooses now; empty when she has none.
    std::shared_ptr<TCuravelCart> GetCart() const;
    const std::vector<std::shared_ptr<TCuravelCart>>& GetCarts() const { return mCarts; }
    void SetCartsDirection(int32_t direction);
    bool IsAirConditionerWorking() const { return mAirConditionerWorking != 0; }
    int32_t GetAirConditionerType() const { return mAirConditionerType; }

private:
    void BuildCarts();
    void PlaySound(const char* name) const;
    void ApplyPendingClimate();

    std::vector<std::shared_ptr<TCuravelCart>> mCarts;
    uint8_t mAirConditionerWorking = 1;
    int32_t mAirConditionerType = 0;
    // An action started by PerformAction is still playing.
    uint8_t mActionPlaying = 0;
    // A working state waiting for that action's end: -1 none, else 0 or 1.
    int8_t mPendingWorking = -1;
};
