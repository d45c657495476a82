/*
 * Keeps the door's own copy of where its image sits (mPosition) and writes it onto the image
 * whenever it changes. Creation snaps the image to the stop clip for the starting state. SetState
 * records the target and queues a move. Each Update steps mPosition between the two stops found
 * under the clip. Every path that moves the image first needs the image and both stops.
 */
#include "game/world/TSlidingDoor.h"

#include "scene/Clip.h"

std::shared_ptr<TSlidingDoor> TSlidingDoor::Create(const ClipPtr& clip,
                                                   const std::shared_ptr<void>& owner,
                                                   int32_t state) {
    auto door = std::make_shared<TSlidingDoor>();
    door->InitClips(door, state, clip, owner);
    return door;
}

void TSlidingDoor::InitClips(const std::shared_ptr<TDoorBase>& self, int32_t state,
                             const ClipPtr& clip, const std::shared_ptr<void>& owner) {
    Init(self, state, clip, owner);
    // The stops are cleared before the lookup, so reinitialising with a null clip leaves no stops
    // and CanMove stays false.
    mOpenStop.reset();
    mCloseStop.reset();
    if (!clip) return;
    mOpenStop = clip->FindChild("Open");
    mCloseStop = clip->FindChild("Close");
    const ClipPtr image = GetImage();
    // Only state 0 picks the Open stop; any other picks Close, but the snap below runs for 0 and 1
    // alone, so state 2 leaves mPosition where it was.
    const ClipPtr& stop = state == 0 ? mOpenStop : mCloseStop;
    if (image && stop && (state == 0 || state == 1)) {
        mPosition = stop->GetPositionV();
        image->SetPositionV(mPosition);
    }
}

bool TSlidingDoor::CanMove() const {
    return GetImage() && mOpenStop && mCloseStop;
}

void TSlidingDoor::SetState(int32_t state) {
    mState = state;
    if (!CanMove()) return;
    // States 0 and 2 head for Open; every other value (1, 3, -1, ...) heads for Close.
    if (state == 0 || state == 2)
        QueueOpen(nullptr);
    else
        QueueClose(nullptr);
    // A 0.1 step starts the motion at once, under the same checks Update makes.
    Update(0.1f);
}

void TSlidingDoor::Update(float dt) {
    const ClipPtr image = GetImage();
    if (!HasWork() || !image || !mOpenStop || !mCloseStop) return;
    const int32_t arrived = StepFront(mPosition, mCloseStop->GetPositionV(),
                                      mOpenStop->GetPositionV(), mCloseStop->GetPositionV(), dt,
                                      mState);
    image->SetPositionV(mPosition);
    // A return of zero or more is handed to Arrive; a negative one reports no arrival, though the
    // image has already been moved.
    if (arrived >= 0) Arrive(arrived);
}
