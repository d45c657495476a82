/*
 * Keeps a door's queue of open and close commands and the helpers a derived door's update uses to
 * play them. Init must receive the shared pointer that owns the door, because Arrive locks it to
 * keep the door alive while completions run. A derived update checks HasWork, calls StepFront to
 * move its image towards the stop of the front command, and calls Arrive with the command
 * StepFront returns. Commands leave the queue only in Arrive, grouped by kind.
 */
#include "game/world/TDoorBase.h"

#include <vector>

#include "scene/Clip.h"

// Each call restores the default speed of 300 and re-enables the door. Without a clip the image
// stays empty, so GetName then returns an empty string.
void TDoorBase::Init(const std::shared_ptr<TDoorBase>& self, int32_t state, const ClipPtr& clip,
                     const std::shared_ptr<void>& owner) {
    mSpeed = 300.0f;
    mDisabled = 0;
    mState = state;
    mSelf = self;
    mOwner = owner;
    mClip = clip;
    mImage.reset();
    if (clip) mImage = clip->FindChild("Image");
}

void TDoorBase::QueueOpen(std::function<void()> completion) {
    mCommands.push_back(TDoorCommand{0, std::move(completion)});
}

void TDoorBase::QueueClose(std::function<void()> completion) {
    mCommands.push_back(TDoorCommand{1, std::move(completion)});
}

void TDoorBase::SetSpeed(float speed) {
    // A zero or negative speed would stop StepFront from ever arriving, so it becomes 0.01; for
    // example -5 gives 0.01.
    mSpeed = speed > 0.0f ? speed : 0.01f;
}

std::string TDoorBase::GetName() const {
    const ClipPtr image = mImage.lock();
    if (!image) return std::string();
    const ClipPtr parent = image->GetParent();
    if (!parent) return std::string();
    const std::string& name = parent->GetName();
    const size_t at = name.find("Door");
    // Only a trailing "Door" is cut, and only at its first occurrence: "LeftDoor" gives "Left",
    // but "DoorDoor" finds "Door" at 0, 0 + 4 is not 8, so the whole name is returned.
    if (at != std::string::npos && at + 4 == name.size()) return name.substr(0, at);
    return name;
}

int32_t TDoorBase::StepFront(Engine::Vector2& position, const Engine::Vector2& closed,
                             const Engine::Vector2& open, const Engine::Vector2& away, float dt,
                             int32_t& state) const {
    // The queue must not be empty here, since front() of an empty deque is undefined.
    const int32_t command = mCommands.front().mCommand;
    const bool opening = command == 0;
    state = opening ? 2 : 3;
    const Engine::Vector2 start = opening ? closed : open;
    const Engine::Vector2 end = opening ? open : away;
    const float length = (end - start).Length();
    // Progress is the straight distance of `position` from `start` plus this frame's step. With
    // start (0,0), end (100,0), position (40,0), dt 0.1 and speed 300, travelled is 70, so the
    // image goes to (70,0). The next frame gives 100, which snaps it to the end.
    const float travelled = (position - start).Length() + dt * mSpeed;
    if (travelled >= length) {
        position = end;
        state = opening ? 0 : 1;
        return command;
    }
    position = start + (end - start).Normalized() * travelled;
    return -1;
}

void TDoorBase::Arrive(int32_t command) {
    // A completion may drop the owner's last reference to this door.
    const std::shared_ptr<TDoorBase> keep = mSelf.lock();
    // Completions are copied out first, because a completion may queue commands and so change the
    // deque being walked.
    std::vector<std::function<void()>> completions;
    for (const TDoorCommand& queued : mCommands)
        if (queued.mCommand == command && queued.mCompletion) completions.push_back(queued.mCompletion);
    mArriving = true;
    for (const auto& completion : completions) completion();
    mArriving = false;
    // The removal of the arriving kind runs after the completions, so commands of that kind queued
    // by a completion are removed too, without running.
    for (auto it = mCommands.begin(); it != mCommands.end();) {
        if (it->mCommand == command)
            it = mCommands.erase(it);
        else
            ++it;
    }
}
