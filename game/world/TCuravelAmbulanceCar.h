#pragma once
// The ambulance as a door: an open command drives it from "Close" in to
// "Open", a close command away to "End", where it jumps back to wait out of
// sight at "Close". Its movement keeps the car state; the base state only
// stores what SetState was given.
#include "game/world/TDoorBase.h"

class TCuravelAmbulanceCar : public TDoorBase {
public:
    static std::shared_ptr<TCuravelAmbulanceCar> Create(const ClipPtr& clip,
                                                        const std::shared_ptr<void>& owner,
                                                        int32_t state);

    void Update(float dt) override;
    virtual void MoveToState(int32_t state);
    virtual void InitClips(const std::shared_ptr<TDoorBase>& self, int32_t state,
                           const ClipPtr& clip, const std::shared_ptr<void>& owner);

    int32_t GetCarState() const { return mCarState; }
    const Engine::Vector2& GetPosition() const { return mPosition; }

private:
    Engine::Vector2 mPosition;
    ClipPtr mOpenStop;
    ClipPtr mCloseStop;
    ClipPtr mEndStop;
    int32_t mCarState = 0;
};
