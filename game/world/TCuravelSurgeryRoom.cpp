/*
 * Runs the surgery room. Create takes the level's "SurgeryRoom" config, and Init builds the doors,
 * a curtain, the sign and the bar from the clip's parts. Each door callback first lets the curtain
 * follow the occupant; the opening and closing callbacks then play the curtain sound once per
 * change of direction, using two flags that each clear the other. Update shows the sign. While an
 * occupant is in and StartSurgeryTimer has set a positive time, Update also counts mTimeLeft down
 * and drives the bar from it.
 */
#include "game/world/TCuravelSurgeryRoom.h"

#include "foundation/Conversions.h"
#include "game/characters/TCuravelDoctor.h"
#include "game/config/TConfig.h"
#include "game/config/TRoomConfig.h"
#include "game/world/TCuravel.h"
#include "game/world/TCuravelProgressBar.h"
#include "game/world/TSlidingDoor.h"
#include "game/world/VehicleSteps.h"
#include "scene/Clip.h"

std::shared_ptr<TCuravelSurgeryRoom> TCuravelSurgeryRoom::Create(const std::shared_ptr<IGame>& game,
                                                                 const ClipPtr& clip) {
    const auto store = game ? game->GetConfig() : nullptr;
    const auto config = store ? store->GetRoomConfig("SurgeryRoom") : nullptr;
    auto room = std::make_shared<TCuravelSurgeryRoom>();
    room->Init(room, game, clip, config);
    return room;
}

TCuravelSurgeryRoom::~TCuravelSurgeryRoom() = default;

void TCuravelSurgeryRoom::Init(const std::shared_ptr<TRoomBase>& self,
                               const std::shared_ptr<IGame>& owner, const ClipPtr& clip,
                               const std::shared_ptr<TRoomConfig>& config) {
    TRoomBase::Init(self, owner, clip, config);
    // -1 marks no countdown: Update runs the timer only once the surgery time is above 0.
    mSurgeryTime = mTimeLeft = -1.0f;
    mHideSoundPlayed = mShowSoundPlayed = false;
    const ClipPtr parent = clip ? clip->GetParent() : nullptr;
    // Without a parent the room gets no doors, curtain, sign, health clip or bar.
    if (!parent) return;

    for (const char* name : {"LeftDoor", "RightDoor"})
        if (const ClipPtr part = FindPart(name)) AddDoor(TSlidingDoor::Create(part, owner, 1), 0);
    if (const ClipPtr part = FindPart("Curtain")) {
        // The curtain starts disabled; FollowOccupancy enables it once a patient is in.
        const auto curtain = TSlidingDoor::Create(part, owner, 0);
        curtain->Disable();
        AddDoor(curtain, 1);
    }
    mSign = FindPart("Sign");
    mHealthClip = parent->FindChild("SurgeryRoomHealth.Health");
    if (const ClipPtr part = FindPart("ProgressBar")) {
        mProgressBar = TCuravelProgressBar::Create(owner, part);
        if (mProgressBar) mProgressBar->SetVisible(false);
    }
}

void TCuravelSurgeryRoom::StartSurgeryTimer() {
    const auto session = std::dynamic_pointer_cast<TCuravel>(GetOwner());
    const auto doctor = session ? session->GetDoctor(0) : nullptr;
    if (!doctor) return;
    // Both times are set even when there is no bar, so Update still counts down.
    mSurgeryTime = mTimeLeft = doctor->GetSurgeryTime();
    if (!mProgressBar) return;
    mProgressBar->SetVisible(true);
    mProgressBar->SetProgress(0.0f);
}

void TCuravelSurgeryRoom::HideSurgeryTimer() {
    if (mProgressBar) mProgressBar->SetVisible(false);
}

void TCuravelSurgeryRoom::FollowOccupancy() {
    const auto curtain = FindDoor("Curtain");
    if (!curtain) return;
    if (GetOccupant())
        curtain->Enable();
    else
        curtain->Disable();
}

void TCuravelSurgeryRoom::OnDoorsOpening() {
    FollowOccupancy();
    const auto curtain = FindDoor("Curtain");
    // The hide sound plays once per opening run; a closing run re-arms it, and the reverse holds
    // in OnDoorsClosing.
    if (!curtain || curtain->IsDisabled() || mHideSoundPlayed) return;
    VehicleSteps::PlaySound(GetOwner(), "SOUND_H_CURTAIN_HIDE");
    mHideSoundPlayed = true;
    mShowSoundPlayed = false;
}

void TCuravelSurgeryRoom::OnDoorsClosing() {
    FollowOccupancy();
    const auto curtain = FindDoor("Curtain");
    if (!curtain || curtain->IsDisabled() || mShowSoundPlayed) return;
    VehicleSteps::PlaySound(GetOwner(), "SOUND_H_CURTAIN_SHOW");
    mShowSoundPlayed = true;
    mHideSoundPlayed = false;
}

void TCuravelSurgeryRoom::OnDoorsOpened() {
    FollowOccupancy();
}
void TCuravelSurgeryRoom::OnDoorsClosed() {
    FollowOccupancy();
}

void TCuravelSurgeryRoom::Update(float dt) {
    TRoomBase::Update(dt);
    if (mSign) mSign->Show(AreDoorsClosed() && !GetOccupant());
    if (!GetOccupant() || mSurgeryTime <= 0.0f) return;
    // The clamp keeps mTimeLeft within [0, surgery time]. Example: 5 s in total, 2 s left and dt
    // 0.5 give 1.5 s left and progress 1 - 1.5 / 5 = 0.7.
    mTimeLeft = Engine::ClampFloat(mTimeLeft - dt, 0.0f, mSurgeryTime);
    if (!mProgressBar) return;
    mProgressBar->SetProgress(1.0f - mTimeLeft / mSurgeryTime);
    // Once time runs out the icon stops, and the bar keeps progress 1 on later frames.
    if (mTimeLeft == 0.0f) mProgressBar->PauseIcon();
}
