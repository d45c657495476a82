#include "scene/TCommand.h"

#include <utility>

namespace Engine {

TCommand::TCommand(UpdateCallback update, float duration, float delay)
    : mUpdate(std::move(update)), mDuration(duration), mDelay(delay) {}

TCommand::TCommand(ProgressCallback progress, float duration, float delay)
    : mProgress(std::move(progress)), mDuration(duration), mDelay(delay) {}

void TCommand::Update(float dt) {
    if (mDelay > 0.0f) {
        mDelay -= dt;
        if (mDelay > 0.0f) return;
        // The part of the tick left after the delay ran out.
        dt = -mDelay;
    }
    mDuration -= dt;
    const float consumed = mDuration >= 0.0f ? dt : dt + mDuration;
    // The callbacks are never replaced, and the manager keeps this command
    // alive across the calls, so they run in place.
    if (mProgress) mProgress(consumed);
    if (mUpdate) mUpdate();
}

bool TCommand::IsFinished() const {
    return mDuration <= 0.0f && mDelay <= 0.0f;
}

}  // namespace Engine
