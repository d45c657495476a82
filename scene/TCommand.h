#pragma once
// A timed command: after an optional delay it runs its callbacks once per
// tick until its duration has been used up.
//   waiting   delay > 0
//   running   delay <= 0, duration > 0
//   finished  delay <= 0, duration <= 0
// A negative delay is no delay. A command of duration 0 runs once.
#include <functional>
#include <string>

namespace Engine {

class TCommand {
public:
    using UpdateCallback = std::function<void()>;
    // Receives the time consumed in the tick: dt, or only the part up to the
    // end of the duration.
    using ProgressCallback = std::function<void(float)>;

    TCommand(UpdateCallback update, float duration, float delay);
    TCommand(ProgressCallback progress, float duration, float delay);
    TCommand(const TCommand&) = delete;
    TCommand& operator=(const TCommand&) = delete;
    virtual ~TCommand() = default;

    virtual void Update(float dt);
    virtual bool IsFinished() const;

    void SetName(const std::string& name) { mName = name; }
    const std::string& GetName() const { return mName; }

private:
    UpdateCallback mUpdate;
    ProgressCallback mProgress;
    float mDuration;
    std::string mName;
    float mDelay;
};

}  // namespace Engine
