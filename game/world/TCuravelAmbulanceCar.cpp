/*
 * Moves the ambulance image between three marker clips, "Open", "Close" and "End", found under the
 * car clip. InitClips runs the door base's Init and places the image at the stop for the starting
 * state. Queued open and close commands set the direction, and Update advances mPosition with
 * StepFront each frame, passing any arrival back to the door base.
 */
#include "game/world/TCuravelAmbulanceCar.h"

#include "scene/Clip.h"

std::shared_ptr<TCuravelAmbulanceCar> TCuravelAmbulanceCar::Create(
    const ClipPtr& clip, const std::shared_ptr<void>& owner, int32_t state) {
    auto car = std::make_shared<TCuravelAmbulanceCar>();
    car->InitClips(car, state, clip, owner);
    return car;
}

void TCuravelAmbulanceCar::InitClips(const std::shared_ptr<TDoorBase>& self, int32_t state,
                                     const ClipPtr& clip, const std::shared_ptr<void>& owner) {
    Init(self, state, clip, owner);
    mCarState = state;
    mOpenStop.reset();
    mCloseStop.reset();
    mEndStop.reset();
    if (!clip) return;
    mOpenStop = clip->FindChild("Open");
    mCloseStop = clip->FindChild("Close");
    mEndStop = clip->FindChild("End");
    const ClipPtr image = GetImage();
    // State 0 starts at "Open" and state 1 at "Close"; any other state leaves the image where the
    // clip put it.
    const ClipPtr& stop = state == 0 ? mOpenStop : mCloseStop;
    if (image && stop && (state == 0 || state == 1)) {
        mPosition = stop->GetPositionV();
        image->SetPositionV(mPosition);
    }
}

void TCuravelAmbulanceCar::MoveToState(int32_t state) {
    mCarState = state;
    if (!GetImage() || !mOpenStop || !mCloseStop) return;
    // States 0 and 2 count as open; the immediate Update of 0.1 s moves the car without waiting
    // for the next frame.
    if (state == 0 || state == 2)
        QueueOpen(nullptr);
    else
        QueueClose(nullptr);
    Update(0.1f);
}

void TCuravelAmbulanceCar::Update(float dt) {
    const ClipPtr image = GetImage();
    if (!HasWork() || !image || !mOpenStop || !mCloseStop) return;
    // Without "End" the car is put back at "Close" below and never shows.
    const Engine::Vector2 end = mEndStop ? mEndStop->GetPositionV() : Engine::Vector2();
    const int32_t arrived = StepFront(mPosition, mCloseStop->GetPositionV(),
                                      mOpenStop->GetPositionV(), end, dt, mCarState);
    // Driven away: wait out of sight at "Close" for the next arrival.
    if (mPosition.Length() >= end.Length()) mPosition = mCloseStop->GetPositionV();
    image->SetPositionV(mPosition);
    if (arrived >= 0) Arrive(arrived);
}
