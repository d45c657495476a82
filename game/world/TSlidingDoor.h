#pragma once
// A door whose "Image" child slides between the "Open" and "Close" stops of
// its clip.
#include "game/world/TDoorBase.h"

class TSlidingDoor : public TDoorBase {
public:
    // Initial state 0 (at "Open") or 1 (at "Close").
    static std::shared_ptr<TSlidingDoor> Create(const ClipPtr& clip,
                                                const std::shared_ptr<void>& owner,
                                                int32_t state);

    // Stores the state and, with image and stops, starts moving towards it.
    void SetState(int32_t state) override;
    void Update(float dt) override;
    virtual void InitClips(const std::shared_ptr<TDoorBase>& self, int32_t state,
                           const ClipPtr& clip, const std::shared_ptr<void>& owner);

    const Engine::Vector2& GetPosition() const { return mPosition; }

private:
    bool CanMove() const;

    Engine::Vector2 mPosition;
    ClipPtr mOpenStop;
    ClipPtr mCloseStop;
};
