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
    mOpenStop.reset();
    mCloseStop.reset();
    if (!clip) return;
    mOpenStop = clip->FindChild("Open");
    mCloseStop = clip->FindChild("Close");
    const ClipPtr image = GetImage();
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
    if (state == 0 || state == 2)
        QueueOpen(nullptr);
    else
        QueueClose(nullptr);
    Update(0.1f);
}

void TSlidingDoor::Update(float dt) {
    if (mDisabled || mCommands.empty() || IsArriving()) return;
    const ClipPtr image = GetImage();
    if (!image || !mOpenStop || !mCloseStop) return;
    const int32_t command = mCommands.front().mCommand;
    const bool open = command == 0;
    mState = open ? 2 : 3;
    const Engine::Vector2 start = (open ? mCloseStop : mOpenStop)->GetPositionV();
    const Engine::Vector2 end = (open ? mOpenStop : mCloseStop)->GetPositionV();
    const bool arrived = Travel(mPosition, start, end, dt);
    if (arrived) mState = open ? 0 : 1;
    image->SetPositionV(mPosition);
    if (arrived) Arrive(command);
}
