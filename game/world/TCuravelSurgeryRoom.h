#pragma once
// The level's surgery room: two sliding doors, a curtain that closes around
// the patient during an operation, a sign shown while the room is closed and
// empty, and a progress bar counting the operation down. The countdown is
// only shown: the patient's sequence decides when the operation ends.
// Main thread only.
#include "game/world/TRoomBase.h"

class TCuravelProgressBar;

class TCuravelSurgeryRoom : public TRoomBase {
public:
    // The room configuration "SurgeryRoom" of the level.
    static std::shared_ptr<TCuravelSurgeryRoom> Create(const std::shared_ptr<IGame>& game,
                                                       const ClipPtr& clip);
    ~TCuravelSurgeryRoom() override;

    // Both times become the first doctor's surgery time and the bar restarts
    // at 0; without a doctor no countdown starts.
    virtual void StartSurgeryTimer();
    virtual void HideSurgeryTimer();

    void Update(float dt) override;
    // A clip that is empty or has no parent gives no parts and no health
    // clip.
    void Init(const std::shared_ptr<TRoomBase>& self, const std::shared_ptr<IGame>& owner,
              const ClipPtr& clip, const std::shared_ptr<TRoomConfig>& config) override;
    void OnDoorsOpening() override;
    void OnDoorsClosing() override;
    void OnDoorsOpened() override;
    void OnDoorsClosed() override;

    ClipPtr GetHealthClip() const { return mHealthClip; }
    ClipPtr GetSign() const { return mSign; }
    float GetSurgeryTime() const { return mSurgeryTime; }
    float GetTimeLeft() const { return mTimeLeft; }
    std::shared_ptr<TCuravelProgressBar> GetProgressBar() const { return mProgressBar; }

private:
    // The curtain takes part in door requests only while a patient is in.
    void FollowOccupancy();

    ClipPtr mHealthClip;
    ClipPtr mSign;
    float mSurgeryTime = -1.0f;
    float mTimeLeft = -1.0f;
    std::shared_ptr<TCuravelProgressBar> mProgressBar;
    bool mHideSoundPlayed = false;
    bool mShowSoundPlayed = false;
};
