/*
 * Runs the ambulance's arrival chain on a sliding door created in state 1. Each step is wrapped
 * around mSelf by VehicleSteps::Weakly and delayed through the owner's RunLater. The sound and the
 * particles depend on whether the teleporter clip exists when each step runs.
 */
#include "game/world/TCuravelHelicopter.h"

#include "game/shell/IGame.h"
#include "game/world/TSlidingDoor.h"
#include "game/world/VehicleSteps.h"

using Step = std::function<void()>;

namespace {
const char* const kTeleport = "_root.Teleport";
}

std::shared_ptr<TCuravelHelicopter> TCuravelHelicopter::Create(
    const std::shared_ptr<Engine::Clip>& clip, const std::shared_ptr<IGame>& owner) {
    auto helicopter = std::make_shared<TCuravelHelicopter>();
    helicopter->Init(helicopter, clip, owner);
    return helicopter;
}

void TCuravelHelicopter::Init(const std::weak_ptr<TCuravelHelicopter>& self,
                              const std::shared_ptr<Engine::Clip>& clip,
                              const std::shared_ptr<IGame>& owner) {
    mSelf = self;
    mClip = clip;
    mOwner = owner;
    mDoor = TSlidingDoor::Create(clip, owner, 1);
}

bool TCuravelHelicopter::HasTeleport() const {
    // Found by scene path on every call, not cached, so each step sees the scene as it is then.
    return VehicleSteps::FindSceneClip(mOwner.lock(), kTeleport) != nullptr;
}

void TCuravelHelicopter::Update(float dt) {
    if (mDoor) mDoor->Update(dt);
}

void TCuravelHelicopter::Arrive(Step completion) {
    VehicleSteps::PlaySound(mOwner.lock(), HasTeleport() ? "SOUND_H_TELEPORT" : "SOUND_H_CHOPPER");
    const Step depart = VehicleSteps::Weakly(mSelf, &TCuravelHelicopter::Depart, Step());
    const Step release = VehicleSteps::Weakly(mSelf, &TCuravelHelicopter::ReleasePatient,
                                              std::move(completion), depart);
    if (mDoor) mDoor->QueueOpen(VehicleSteps::Weakly(mSelf, &TCuravelHelicopter::OnDoorOpened, release));
}

void TCuravelHelicopter::OnDoorOpened(Step release) {
    const std::shared_ptr<IGame> owner = mOwner.lock();
    // The release is scheduled before the particles fire; both belong to the same door-opened
    // step.
    VehicleSteps::RunLater(owner, std::move(release), 0.25f);
    if (HasTeleport()) VehicleSteps::FireParticles(owner, kTeleport);
}

void TCuravelHelicopter::ReleasePatient(Step completion, Step depart) {
    if (completion) completion();
    VehicleSteps::RunLater(mOwner.lock(), std::move(depart), 0.75f);
}

void TCuravelHelicopter::Depart(Step callback) {
    // Closing takes no callback; Arrive passes an empty one, so nothing follows.
    if (mDoor) mDoor->QueueClose(nullptr);
    if (callback) callback();
}
