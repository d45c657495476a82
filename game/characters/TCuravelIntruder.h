#pragma once
// The intruder: comes in at a ground-floor entrance, walks between the
// "Intruder" spots with long pauses, and leaves when the session sends it
// out. The player stops it by pressing on it. Main thread only.
#include "game/characters/TCharacter.h"

class TCuravelIntruder : public TCharacter {
public:
    // Empty when the set-up fails.
    static std::shared_ptr<TCuravelIntruder> Create(const std::shared_ptr<IGame>& owner,
                                                    const ClipPtr& clip);

    void Update(float dt) override;
    float GetSpeed() const override { return 100.0f; }

    // The character configuration "Intruder"; idle, with a hit map, and a
    // first wait of 5 to 25 s.
    virtual bool SetupIntruder(const std::weak_ptr<TCharacter>& self,
                               const std::weak_ptr<IGame>& owner, const ClipPtr& clip);
    // No further walk starts until it is sent out.
    virtual void Stop() { mStopped = 1; }
    // The spot it walks to or stands on; empty while it is outside.
    virtual NodePtr GetTarget() const { return mTarget; }
    // Walks it to an entrance; nothing while it is outside or walking.
    virtual void SendOut();

    bool IsStopped() const { return mStopped != 0; }
    float GetWaitTime() const { return mWaitTime; }

protected:
    // A random "Intruder" spot, the one after `exclude` when the draw is
    // `exclude` and there are two or more; empty when none.
    NodePtr ChooseIntruderNode(const NodePtr& exclude) const;
    // A random "Entrance" node on floor "Floor00"; empty when none.
    NodePtr ChooseEntranceNode() const;

    float mWaitTime = 0.0f;
    NodePtr mTarget;
    uint8_t mStopped = 0;
};
