#pragma once
// One need a customer shows: an item of its kind, an optional delay before
// it shows and an optional time limit while it is active. The request draws
// nothing; its holder binds callbacks and reacts to each change.
//
//   state        entered by                          left by
//   0 waiting    Init with a delay above 0           Update (1), Finish, Cancel
//   1 active     Init without delay, Update, Restart Expire (2), Finish, Cancel
//   2 expired    Expire                              Restart (1), Finish, Cancel
//   3 cancelled  Cancel                              final
//   4 finished   Finish                              final
//
// The state is stored before its notification runs. Notifications call a
// copy of the stored callback, so a callback may replace or clear its own
// slot, or close its own request; the request keeps itself alive until the
// operation that fired returns, even when the holder lets go meanwhile.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

#include "game/world/TItemSource.h"

class IGame;
class TItem;
class TRequestSource;

struct ERequestState {
    enum TYPE : int32_t { Waiting = 0, Active = 1, Expired = 2, Cancelled = 3, Finished = 4 };
};

class TRequest : public TItemSource {
public:
    // Receives the request locked from its self pointer (empty when no
    // shared pointer owns it any more).
    using Callback = std::function<void(const std::shared_ptr<TRequest>&)>;
    // Also the frame time scaled by the speed factor.
    using UpdateCallback = std::function<void(const std::shared_ptr<TRequest>&, float)>;

    ~TRequest() override;

    virtual int32_t GetState() const;
    virtual std::shared_ptr<TItem> GetItem() const;
    virtual void Update(float dt);
    // Multiplies the frame time of Update; not bounded.
    virtual void SetSpeedFactor(float factor);
    virtual float GetSpeedFactor() const;
    // Only from state 2: the countdown starts again, without a new activation.
    virtual void Restart();
    // From states 0 to 2.
    virtual void Finish();
    virtual void Cancel();
    // Only from state 1.
    virtual void Expire();
    // States 3 and 4.
    virtual bool IsClosed() const;
    // 0 when there is none.
    virtual float GetDelay() const;
    virtual float GetDelayLeft() const;
    // A negative time counts as 0; 0 never expires.
    virtual void SetActiveTime(float time);
    virtual void AddActiveTime(float time);
    virtual float GetActiveTime() const;
    // 0 in state 2.
    virtual float GetActiveTimeLeft() const;
    virtual int32_t GetExpiryCount() const;
    // Setters replace the stored callback (empty switches it off); getters
    // return copies.
    virtual void SetOnActivated(Callback callback);
    virtual Callback GetOnActivated() const;
    virtual void SetOnExpired(Callback callback);
    virtual Callback GetOnExpired() const;
    virtual void SetOnRestarted(Callback callback);
    virtual Callback GetOnRestarted() const;
    virtual void SetOnFinished(Callback callback);
    virtual Callback GetOnFinished() const;
    virtual void SetOnCancelled(Callback callback);
    virtual Callback GetOnCancelled() const;
    virtual void SetOnUpdate(UpdateCallback callback);
    virtual UpdateCallback GetOnUpdate() const;
    // A delay above 0 waits in state 0; otherwise the request is active at
    // once and announces it at its first update. Always true.
    virtual bool Init(const std::shared_ptr<TRequest>& self, const std::shared_ptr<IGame>& owner,
                      const std::shared_ptr<TRequestSource>& requester,
                      const std::shared_ptr<TItem>& item, float delay);

    // The customer that shows the request; empty once it has gone.
    std::shared_ptr<TRequestSource> GetRequester() const { return mRequester.lock(); }

protected:
    // Points of extension, empty here.
    virtual void OnActivatedHook() {}
    virtual void OnExpiredHook() {}
    virtual void OnRestartedHook() {}
    virtual void OnFinishedHook() {}
    virtual void OnCancelledHook() {}
    virtual void OnUpdateHook(float /*dt*/) {}
    // Hook, then the callback.
    virtual void FireActivated();
    virtual void FireExpired();
    virtual void FireRestarted();
    virtual void FireFinished();
    virtual void FireCancelled();
    virtual void FireUpdate(float dt);

    std::shared_ptr<TRequest> GetSelf() const { return mSelf.lock(); }
    // Runs a copy of the callback with the request itself.
    void Notify(const Callback& callback);

private:
    std::weak_ptr<TRequest> mSelf;
    std::weak_ptr<IGame> mOwner;
    std::weak_ptr<TRequestSource> mRequester;
    int32_t mState = ERequestState::Waiting;
    std::shared_ptr<TItem> mItem;
    float mSpeedFactor = 1.0f;
    float mDelay = -1.0f;
    float mDelayLeft = -1.0f;
    bool mActivated = false;
    float mActiveTime = 0.0f;
    float mActiveTimeLeft = 0.0f;
    int32_t mExpiryCount = 0;
    Callback mOnActivated;
    Callback mOnExpired;
    Callback mOnRestarted;
    Callback mOnFinished;
    Callback mOnCancelled;
    UpdateCallback mOnUpdate;
};
