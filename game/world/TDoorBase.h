#pragma once
// A door: an image that slides between stops of the level scene, driven by
// a queue of open and close commands that its owner fills. The owner's
// update moves it; on arrival the completions of every queued command of
// the arriving kind run, in queue order. Main thread only.
//
//   state      0 open, 1 closed, 2 opening, 3 closing
//   command    0 open, 1 close
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "foundation/Vector2.h"

namespace Engine {
class Clip;
}

struct TDoorCommand {
    int32_t mCommand = 0;
    std::function<void()> mCompletion;
};

class TDoorBase {
public:
    using ClipPtr = std::shared_ptr<Engine::Clip>;

    TDoorBase() = default;
    TDoorBase(const TDoorBase&) = delete;
    TDoorBase& operator=(const TDoorBase&) = delete;
    // Pending commands are dropped without running their completions.
    virtual ~TDoorBase() = default;

    virtual void SetState(int32_t state) { mState = state; }
    virtual void Update(float /*dt*/) {}
    virtual void SetTag(int32_t tag) { mTag = tag; }
    virtual void Init(const std::shared_ptr<TDoorBase>& self, int32_t state, const ClipPtr& clip,
                      const std::shared_ptr<void>& owner);

    void QueueOpen(std::function<void()> completion);
    void QueueClose(std::function<void()> completion);
    // 0.0 or less becomes 0.01.
    void SetSpeed(float speed);
    float GetSpeed() const { return mSpeed; }
    void Disable() { mDisabled = 1; }
    void Enable() { mDisabled = 0; }
    bool IsDisabled() const { return mDisabled != 0; }
    int32_t GetState() const { return mState; }
    bool IsOpen() const { return mState == 0; }
    bool IsClosed() const { return mState == 1; }
    bool IsOpening() const { return mState == 2; }
    bool IsClosing() const { return mState == 3; }
    bool HasPendingOpen() const { return !mCommands.empty() && mCommands.front().mCommand == 0; }
    bool HasPendingClose() const { return !mCommands.empty() && mCommands.front().mCommand == 1; }
    int32_t GetTag() const { return mTag; }
    size_t GetQueuedCommandCount() const { return mCommands.size(); }
    // The clip's name without a trailing "Door" ("LeftDoor" gives "Left");
    // empty without an image or its parent.
    std::string GetName() const;
    ClipPtr GetClip() const { return mClip.lock(); }
    ClipPtr GetImage() const { return mImage.lock(); }

protected:
    // False while disabled, without commands, or inside an arrival.
    bool HasWork() const { return !mDisabled && !mCommands.empty() && !mArriving; }
    // One update of the front command: an open command moves `position`
    // from `closed` to `open`, a close command from `open` to `away`;
    // `state` becomes 2 or 3, and 0 or 1 on arrival. The command on arrival,
    // else -1.
    int32_t StepFront(Engine::Vector2& position, const Engine::Vector2& closed,
                      const Engine::Vector2& open, const Engine::Vector2& away, float dt,
                      int32_t& state) const;
    // On arrival of `command`: runs the completions of the commands of that
    // kind queued now, in queue order, then drops every command of that
    // kind, including those the completions queued.
    void Arrive(int32_t command);

    std::weak_ptr<TDoorBase> mSelf;
    std::weak_ptr<void> mOwner;
    std::weak_ptr<Engine::Clip> mClip;
    std::weak_ptr<Engine::Clip> mImage;
    int32_t mState = 0;
    std::deque<TDoorCommand> mCommands;
    float mSpeed = 300.0f;
    uint8_t mDisabled = 0;
    int32_t mTag = 0;

private:
    // Nested updates from a completion wait for the next frame, so a
    // completion cannot arrive at the same commands again.
    bool mArriving = false;
};
