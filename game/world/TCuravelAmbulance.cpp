/*
 * Drives a patient arrival as a chain of callbacks on an ambulance car created in state 1. Arrive
 * queues the car's opening, and each later step is wrapped around mSelf by VehicleSteps::Weakly.
 * The delays between steps run through the owner's RunLater.
 */
#include "game/world/TCuravelAmbulance.h"

#include "game/shell/IGame.h"
#include "game/world/TCuravelAmbulanceCar.h"
#include "game/world/VehicleSteps.h"

using Step = std::function<void()>;

std::shared_ptr<TCuravelAmbulance> TCuravelAmbulance::Create(
    const std::shared_ptr<Engine::Clip>& clip, const std::shared_ptr<IGame>& owner) {
    auto ambulance = std::make_shared<TCuravelAmbulance>();
    // Init cannot fail, so Create always returns an ambulance.
    ambulance->Init(ambulance, clip, owner);
    return ambulance;
}

void TCuravelAmbulance::Init(const std::weak_ptr<TCuravelAmbulance>& self,
                             const std::shared_ptr<Engine::Clip>& clip,
                             const std::shared_ptr<IGame>& owner) {
    mSelf = self;
    mClip = clip;
    mOwner = owner;
    mCar = TCuravelAmbulanceCar::Create(clip, owner, 1);
}

void TCuravelAmbulance::Update(float dt) {
    if (mCar) mCar->Update(dt);
}

void TCuravelAmbulance::Arrive(Step completion) {
    VehicleSteps::PlaySound(mOwner.lock(), "SOUND_H_NEW_PATIENT");
    // Built back to front: depart first, then release holding both completion and depart, so each
    // step carries the next one.
    const Step depart = VehicleSteps::Weakly(mSelf, &TCuravelAmbulance::Depart, Step());
    const Step release =
        VehicleSteps::Weakly(mSelf, &TCuravelAmbulance::ReleasePatient, std::move(completion), depart);
    if (mCar) mCar->QueueOpen(VehicleSteps::Weakly(mSelf, &TCuravelAmbulance::OnCarArrived, release));
}

void TCuravelAmbulance::OnCarArrived(Step release) {
    VehicleSteps::RunLater(mOwner.lock(), std::move(release), 0.25f);
}

void TCuravelAmbulance::ReleasePatient(Step completion, Step depart) {
    if (completion) completion();
    VehicleSteps::RunLater(mOwner.lock(), std::move(depart), 0.75f);
}

void TCuravelAmbulance::Depart(Step callback) {
    // Queued with no callback; the callback passed in from Arrive is empty, so nothing runs after
    // it.
    if (mCar) mCar->QueueClose(nullptr);
    if (callback) callback();
}
