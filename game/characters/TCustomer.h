#pragma once
// A character that comes to be served: a waiting place at a reception, a
// heart bar from its "Health" child, one delayed callback counted down by
// its update, a dragged flag with a callback that waits for the drop, and
// small step operations that sequences bind as continuations. Every step
// runs its continuation exactly once, so a chain never stalls. Main thread
// only.
#include <memory>

#include "game/characters/TCharacter.h"

class TPatience;
struct TReceptionSlot;

class TCustomer : public TCharacter {
public:
    TCustomer() = default;
    ~TCustomer() override;

    virtual void SetPlace(const std::weak_ptr<TReceptionSlot>& place);
    // Puts the customer on its place's wait node at once.
    virtual void MoveToPlace();
    // The bar goes home hidden, and the place is freed.
    virtual void LeavePlace();
    // The base ignores both arguments: the hit map is cleared and the place
    // freed.
    virtual void PickUp(const std::shared_ptr<TCharacter>& character, Callback callback);
    // The delayed callback first, then the character's update.
    void Update(float dt) override;
    // False, with one warning, when the clip has no "Health" child.
    using TCharacter::Setup;
    bool Setup(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& owner,
               const ClipPtr& clip, const std::shared_ptr<TCharacterConfig>& config) override;

    std::shared_ptr<TReceptionSlot> GetPlace() const { return mPlace.lock(); }
    std::shared_ptr<TPatience> GetPatience() const { return mPatience; }
    bool IsDragged() const { return mDragged != 0; }
    // Ending a drag runs the callback waiting for the drop, once.
    void SetDragged(bool dragged);
    // Replaces a pending callback without running it.
    void Wait(float seconds, Callback callback);
    // Runs the place's release callback and forgets the place.
    void DetachFromPlace();

    // Steps. Without a character, or when its walk cannot start, the
    // continuation runs at once (with a warning for the failed walk).
    void MoveCharacterTo(const std::shared_ptr<TCharacter>& character, const NodePtr& node,
                         Callback callback);
    // Without a node the character stays on its node; the continuation runs.
    void PlaceCharacterAt(const std::shared_ptr<TCharacter>& character, const NodePtr& node,
                          Callback callback);
    // While dragged, waits for the drop; the last one of a drag wins.
    void RunWhenDropped(Callback callback);
    static void RunInOrder2(const Callback& first, const Callback& second);
    static void RunInOrder3(const Callback& first, const Callback& second, const Callback& third);

protected:
    std::weak_ptr<TReceptionSlot> mPlace;
    uint8_t mDragged = 0;
    std::shared_ptr<TPatience> mPatience;
    float mDelay = 0.0f;
    Callback mOnDelay;
    Callback mOnDrop;
};
