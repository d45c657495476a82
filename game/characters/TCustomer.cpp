/*
 * A customer character with a reception place, a patience bar built from its "Health" child, one
 * delayed callback and a drag state. Update counts the delay down and fires the pending callback
 * before the base update. SetDragged fires the callback that RunWhenDropped left once a drag ends.
 * The step methods call their continuation whether or not the walk or placement happens, so
 * chained sequences keep going.
 */
#include "game/characters/TCustomer.h"

#include "game/characters/TPatience.h"
#include "game/world/TReception.h"
#include "scene/Clip.h"
#include "scene/TGraphNode.h"

namespace {

const char* NodeName(const TCharacter::NodePtr& node) {
    return node ? node->mName.c_str() : "<none>";
}

}  // namespace

TCustomer::~TCustomer() {
    Log(0, this, "Destroyed");
}

bool TCustomer::Setup(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& owner,
                      const ClipPtr& clip, const std::shared_ptr<TCharacterConfig>& config) {
    if (!TCharacter::Setup(self, owner, clip, config)) return false;
    // A null clip fails the same way as a missing child.
    const ClipPtr health = clip ? clip->FindChild("Health") : nullptr;
    if (!health) {
        Log(3, this, "No \"Health\" clip for the patience");
        return false;
    }
    // The bar starts full, with one heart per child of "Health".
    mPatience = TPatience::Create(owner, health);
    Log(0, this, "Created");
    mDragged = 0;
    mDelay = 0.0f;
    mOnDelay = nullptr;
    SetAction(EAction::None, EAction::None);
    return true;
}

void TCustomer::SetPlace(const std::weak_ptr<TReceptionSlot>& place) {
    mPlace = place;
}

void TCustomer::MoveToPlace() {
    Log(0, this, "Moving to room");
    // With no place nothing moves; the hit map is cleared either way.
    if (const auto place = GetPlace()) PlaceAtNode(place->mWaitNode);
    ClearHitMap();
}

void TCustomer::LeavePlace() {
    if (mPatience) {
        mPatience->ReturnToHome();
        mPatience->Show(false);
    }
    DetachFromPlace();
}

void TCustomer::DetachFromPlace() {
    if (const auto place = GetPlace()) {
        // A copy: the release clears the place's own callback.
        const std::function<void()> release = place->mRelease;
        if (release) release();
    }
    mPlace.reset();
}

void TCustomer::PickUp(const std::shared_ptr<TCharacter>& /*character*/, Callback /*callback*/) {
    ClearHitMap();
    DetachFromPlace();
}

void TCustomer::SetDragged(bool dragged) {
    // Only the end of a drag with a waiting callback runs it; starting or repeating a drag just
    // sets the flag.
    if (mDragged && !dragged && mOnDrop) {
        // The callback is taken out and the flag cleared before the call, so a RunWhenDropped
        // inside it runs at once.
        const Callback drop = std::move(mOnDrop);
        mOnDrop = nullptr;
        mDragged = 0;
        drop();
        return;
    }
    mDragged = dragged ? 1 : 0;
}

void TCustomer::Wait(float seconds, Callback callback) {
    mDelay = seconds;
    mOnDelay = std::move(callback);
}

void TCustomer::Update(float dt) {
    mDelay -= dt;
    // The delay clamps at zero: a 0.5 s wait at dt 0.2 fires on the third update and leaves 0.
    if (mDelay <= 0.0f) {
        mDelay = 0.0f;
        if (mOnDelay) {
            // The callback is moved out first, so it can call Wait to queue the next one.
            const Callback run = std::move(mOnDelay);
            mOnDelay = nullptr;
            run();
        }
    }
    TCharacter::Update(dt);
}

void TCustomer::MoveCharacterTo(const std::shared_ptr<TCharacter>& character, const NodePtr& node,
                                Callback callback) {
    Log(0, this, "Moving to %s", NodeName(node));
    if (!character) {
        // Without a character the chain continues with no walk.
        if (callback) callback();
        return;
    }
    // MoveTo keeps the callback only when the walk starts.
    const Callback fallback = callback;
    if (!character->MoveTo(node, std::move(callback))) {
        Log(3, this, "The walk to %s cannot start; continuing", NodeName(node));
        if (fallback) fallback();
    }
}

void TCustomer::PlaceCharacterAt(const std::shared_ptr<TCharacter>& character,
                                 const NodePtr& node, Callback callback) {
    Log(0, this, "Placing at %s", NodeName(node));
    if (character) {
        if (node) {
            character->PlaceAtNode(node);
        } else {
            // Without a node the character could never walk again.
            Log(3, this, "No node to place the character at; it stays where it is");
        }
    }
    if (callback) callback();
}

void TCustomer::RunWhenDropped(Callback callback) {
    if (mDragged) {
        // This lambda captures this, so the customer must outlive the drag; a later call during
        // the same drag replaces it.
        mOnDrop = [this, callback] { RunWhenDropped(callback); };
        return;
    }
    if (callback) callback();
}

void TCustomer::RunInOrder2(const Callback& first, const Callback& second) {
    // Runs whichever callbacks are set, in argument order.
    if (first) first();
    if (second) second();
}

void TCustomer::RunInOrder3(const Callback& first, const Callback& second, const Callback& third) {
    if (first) first();
    if (second) second();
    if (third) third();
}
