/*
 * Runs one customer request as a small state machine driven by Update, with both timers counting
 * time scaled by the speed factor. A delay or countdown of -1 marks "none", so the countdown tests
 * below skip it. Every transition stores the new state, keeps the request alive through its self
 * pointer, then runs the overridable hook followed by a copy of the holder's callback. Expired and
 * closed requests ignore Update; only Restart, Finish and Cancel move them on.
 */
#include "game/world/TRequest.h"

#include <utility>

#include "game/world/TItem.h"

TRequest::~TRequest() = default;

int32_t TRequest::GetState() const {
    return mState;
}

std::shared_ptr<TItem> TRequest::GetItem() const {
    return mItem;
}

void TRequest::Update(float dt) {
    // A callback may drop the holder's pointer; the rest of the update still
    // reads the fields.
    const std::shared_ptr<TRequest> keep = GetSelf();
    // Scaled before anything else: dt 0.1 at factor 2 counts as 0.2 for the delay, the countdown
    // and the update callback.
    const float scaled = dt * mSpeedFactor;
    // An expired request's countdown does not run; it stays expired until Restart.
    if (mState != ERequestState::Waiting && mState != ERequestState::Active) return;
    // With delay 0.5 and 0.2 per update the delay reads 0.3, 0.1, then -0.1, and the third update
    // activates.
    if (mDelayLeft >= 0.0f) mDelayLeft -= scaled;
    if (!mActivated) {
        // Without a delay both fields are -1 from Init, so activation happens on the very first
        // update.
        const bool noDelayRunning = mDelay < 0.0f && mDelayLeft < 0.0f;
        const bool delayOver = mDelay > 0.0f && mDelayLeft <= 0.0f;
        if (noDelayRunning || delayOver) {
            if (mState == ERequestState::Waiting) mState = ERequestState::Active;
            // Set before the announcement, so an update run from its callback
            // cannot announce it twice.
            mActivated = true;
            FireActivated();
            // The activating update runs neither the update callback nor the active-time
            // countdown; those start on the next update.
            return;
        }
    }
    if (mState != ERequestState::Active) return;
    FireUpdate(scaled);
    // An active time of 0 means no limit, so the countdown is skipped.
    if (mActiveTime == 0.0f) return;
    if (mActiveTimeLeft >= 0.0f) {
        // Active time 1.0 at 0.4 per update leaves 0.6, 0.2, then -0.2, so Expire runs on the
        // third update, after that update's callback.
        mActiveTimeLeft -= scaled;
        if (mActiveTimeLeft <= 0.0f) Expire();
    }
}

void TRequest::SetSpeedFactor(float factor) {
    mSpeedFactor = factor;
}

float TRequest::GetSpeedFactor() const {
    return mSpeedFactor;
}

void TRequest::Restart() {
    if (mState != ERequestState::Expired) return;
    const std::shared_ptr<TRequest> keep = GetSelf();
    // The countdown restarts from the full active time; the expiry count is not reset and no
    // activation is announced.
    mActiveTimeLeft = mActiveTime;
    mState = ERequestState::Active;
    FireRestarted();
}

void TRequest::Finish() {
    if (IsClosed()) return;
    const std::shared_ptr<TRequest> keep = GetSelf();
    // Finishing a waiting request never fires the activation; only the finished notification runs.
    mState = ERequestState::Finished;
    FireFinished();
}

void TRequest::Cancel() {
    if (IsClosed()) return;
    const std::shared_ptr<TRequest> keep = GetSelf();
    mState = ERequestState::Cancelled;
    FireCancelled();
}

void TRequest::Expire() {
    if (mState != ERequestState::Active) return;
    const std::shared_ptr<TRequest> keep = GetSelf();
    // Counted before the notification, so the expired callback already sees the new count.
    ++mExpiryCount;
    mState = ERequestState::Expired;
    FireExpired();
}

bool TRequest::IsClosed() const {
    return mState == ERequestState::Cancelled || mState == ERequestState::Finished;
}

float TRequest::GetDelay() const {
    // The -1 marking "no delay" is reported as 0.
    return mDelay > 0.0f ? mDelay : 0.0f;
}

float TRequest::GetDelayLeft() const {
    return mDelayLeft > 0.0f ? mDelayLeft : 0.0f;
}

void TRequest::SetActiveTime(float time) {
    if (time < 0.0f) time = 0.0f;
    mActiveTime = time;
    // Setting while active restarts the countdown from the new full time.
    mActiveTimeLeft = time;
}

void TRequest::AddActiveTime(float time) {
    if (time < 0.0f) time = 0.0f;
    // Both grow by the same amount: limit 2 with 0.5 left, plus 1, gives 3 and 1.5.
    mActiveTime += time;
    mActiveTimeLeft += time;
}

float TRequest::GetActiveTime() const {
    return mActiveTime;
}

float TRequest::GetActiveTimeLeft() const {
    return mState == ERequestState::Expired ? 0.0f : mActiveTimeLeft;
}

int32_t TRequest::GetExpiryCount() const {
    return mExpiryCount;
}

void TRequest::SetOnActivated(Callback callback) {
    mOnActivated = std::move(callback);
}

TRequest::Callback TRequest::GetOnActivated() const {
    return mOnActivated;
}

void TRequest::SetOnExpired(Callback callback) {
    mOnExpired = std::move(callback);
}

TRequest::Callback TRequest::GetOnExpired() const {
    return mOnExpired;
}

void TRequest::SetOnRestarted(Callback callback) {
    mOnRestarted = std::move(callback);
}

TRequest::Callback TRequest::GetOnRestarted() const {
    return mOnRestarted;
}

void TRequest::SetOnFinished(Callback callback) {
    mOnFinished = std::move(callback);
}

TRequest::Callback TRequest::GetOnFinished() const {
    return mOnFinished;
}

void TRequest::SetOnCancelled(Callback callback) {
    mOnCancelled = std::move(callback);
}

TRequest::Callback TRequest::GetOnCancelled() const {
    return mOnCancelled;
}

void TRequest::SetOnUpdate(UpdateCallback callback) {
    mOnUpdate = std::move(callback);
}

TRequest::UpdateCallback TRequest::GetOnUpdate() const {
    return mOnUpdate;
}

// Init resets every timer, flag and counter but keeps callbacks already set.
bool TRequest::Init(const std::shared_ptr<TRequest>& self, const std::shared_ptr<IGame>& owner,
                    const std::shared_ptr<TRequestSource>& requester,
                    const std::shared_ptr<TItem>& item, float delay) {
    mSelf = self;
    mOwner = owner;
    mRequester = requester;
    mItem = item;
    // A delay of exactly 0 or below counts as no delay and starts active.
    if (delay > 0.0f) {
        mDelay = delay;
        mDelayLeft = delay;
        mState = ERequestState::Waiting;
    } else {
        mDelay = -1.0f;
        mDelayLeft = -1.0f;
        mState = ERequestState::Active;
    }
    mActivated = false;
    mSpeedFactor = 1.0f;
    mActiveTime = 0.0f;
    mActiveTimeLeft = 0.0f;
    mExpiryCount = 0;
    return true;
}

void TRequest::Notify(const Callback& callback) {
    if (!callback) return;
    // The copy runs, so the callback may replace its own slot meanwhile.
    const Callback copy = callback;
    copy(GetSelf());
}

void TRequest::FireActivated() {
    // The subclass hook sees the new state before the holder's callback runs.
    OnActivatedHook();
    Notify(mOnActivated);
}

void TRequest::FireExpired() {
    OnExpiredHook();
    Notify(mOnExpired);
}

void TRequest::FireRestarted() {
    OnRestartedHook();
    Notify(mOnRestarted);
}

void TRequest::FireFinished() {
    OnFinishedHook();
    Notify(mOnFinished);
}

void TRequest::FireCancelled() {
    OnCancelledHook();
    Notify(mOnCancelled);
}

void TRequest::FireUpdate(float dt) {
    OnUpdateHook(dt);
    if (!mOnUpdate) return;
    // Copied for the same reason as in Notify: the callback may replace or clear its own slot.
    const UpdateCallback copy = mOnUpdate;
    copy(GetSelf(), dt);
}
