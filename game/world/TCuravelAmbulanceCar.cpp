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
    const ClipPtr& stop = state == 0 ? mOpenStop : mCloseStop;
    if (image && stop && (state == 0 || state == 1)) {
        mPosition = stop->GetPositionV();
        image->SetPositionV(mPosition);
    }
}

void TCuravelAmbulanceCar::MoveToState(int32_t state) {
    mCarState = state;
    if (!GetImage() || !mOpenStop || !mCloseStop) return;
    if (state == 0 || state == 2)
        QueueOpen(nullptr);
    else
        QueueClose(nullptr);
    Update(0.1f);
}

void TCuravelAmbulanceCar::Update(float dt) {
    if (mDisabled || mCommands.empty() || IsArriving()) return;
    const ClipPtr image = GetImage();
    if (!image || !mOpenStop || !mCloseStop) return;
    const int32_t command = mCommands.front().mCommand;
    const bool open = command == 0;
    mCarState = open ? 2 : 3;
    const Engine::Vector2 start = (open ? mCloseStop : mOpenStop)->GetPositionV();
    // Without "End" the car is put back at "Close" below and never shows.
    const Engine::Vector2 end =
        open ? mOpenStop->GetPositionV() : (mEndStop ? mEndStop->GetPositionV() : Engine::Vector2());
    const bool arrived = Travel(mPosition, start, end, dt);
    if (arrived) mCarState = open ? 0 : 1;
    const float endDistance = mEndStop ? mEndStop->GetPositionV().Length() : 0.0f;
    if (mPosition.Length() >= endDistance) mPosition = mCloseStop->GetPositionV();
    image->SetPositionV(mPosition);
    if (arrived) Arrive(command);
}
