/*
 * Drives a paramedic character who pushes a wheelchair and can carry one patient in it. Create
 * builds the object and runs Setup, which loads the "Paramedic" character config and makes the
 * wheelchair from the clip's "Wheelchair" child. While carrying, Update pins the patient to the
 * wheelchair's patient point and to the paramedic's direction on every frame. It also hides the
 * patient and the wheelchair during an elevator ride. The air conditioner flags halve his speed
 * and pick which climate variant of each animation clip is shown.
 */
#include "game/characters/TCuravelParamedic.h"

#include "game/characters/StaffSupport.h"
#include "game/config/TConfig.h"
#include "game/shell/IGame.h"
#include "game/world/TCuravelAirConditioner.h"
#include "game/world/TCuravelWheelchair.h"
#include "scene/Clip.h"

namespace {

constexpr float kBaseDelay = 2.0f;

}  // namespace

// The new object is passed to Setup as its own weak self; when Setup fails the caller gets an
// empty pointer.
std::shared_ptr<TCuravelParamedic> TCuravelParamedic::Create(const std::weak_ptr<IGame>& owner,
                                                             const ClipPtr& clip) {
    auto paramedic = std::make_shared<TCuravelParamedic>();
    if (!paramedic->Setup(paramedic, owner, clip)) return nullptr;
    return paramedic;
}

TCuravelParamedic::~TCuravelParamedic() {
    mWheelchair.reset();
    mPatient.reset();
}

bool TCuravelParamedic::Setup(const std::weak_ptr<TCharacter>& self,
                              const std::weak_ptr<IGame>& owner, const ClipPtr& clip) {
    // If the game is gone, or has no config, the base setup gets a null character config.
    const std::shared_ptr<IGame> game = owner.lock();
    const std::shared_ptr<TConfig> config = game ? game->GetConfig() : nullptr;
    if (!TCharacter::Setup(self, owner, clip,
                           config ? config->GetCharacterConfig("Paramedic") : nullptr))
        return false;
    mCarrying = 0;
    mAirConditionerWorking = 1;
    mAirConditionerType = 0;
    // A null clip, or one without a "Wheelchair" child, still reaches TCuravelWheelchair::Create,
    // with a null clip.
    mWheelchair = TCuravelWheelchair::Create(owner, clip ? clip->FindChild("Wheelchair") : nullptr);
    SetAction(EAction::Idle, 0);
    return true;
}

void TCuravelParamedic::SetActionAndDirection(uint32_t action, uint32_t direction,
                                              uint32_t fallback) {
    TCharacter::SetActionAndDirection(action, direction, fallback);
}

void TCuravelParamedic::SetAction(uint32_t action, uint32_t fallback) {
    TCharacter::SetAction(action, fallback);
}

void TCuravelParamedic::SetCarrying(bool carrying) {
    // The flag is stored even when there is no patient or wheelchair; only the patient's pose and
    // position are skipped then.
    mCarrying = carrying ? 1 : 0;
    const auto patient = GetPatient();
    if (!patient || !mWheelchair) return;
    if (carrying) {
        patient->SetAction(EAction::Wheelchair, 0);
        patient->PlaceAtPoint(mWheelchair->GetPatientPosition());
    } else {
        patient->SetAction(EAction::None, 0);
    }
}

void TCuravelParamedic::Update(float dt) {
    TCharacter::Update(dt);
    // Runs after the base update. The patient's clip is shown or hidden only when it differs from
    // the wanted state, so Show is not called on every frame.
    const bool riding = IsRidingElevator();
    const auto patient = GetPatient();
    if (mCarrying != 0 && patient && patient->GetClip()) {
        const ClipPtr patientClip = patient->GetClip();
        if (riding && patientClip->IsVisible())
            patientClip->Show(false);
        else if (!riding && !patientClip->IsVisible())
            patientClip->Show(true);
    }
    if (mWheelchair && mWheelchair->GetClip()) mWheelchair->GetClip()->Show(!riding);
    // Re-placed on every frame so the seated patient follows the wheelchair point and faces the
    // paramedic's way.
    if (mCarrying != 0 && patient && mWheelchair) {
        patient->PlaceAtPoint(mWheelchair->GetPatientPosition());
        patient->SetDirection(GetDirection());
    }
}

int32_t TCuravelParamedic::WheelchairDirection(uint32_t action, uint32_t direction, bool riding) {
    // Left wins when both bits are set. Results: idle and not riding gives 1 (left) or 2 (right);
    // walking gives 3 or 4, riding or not; any other case gives 0. For example, Walk with Right
    // while riding gives 4.
    const bool left = (direction & EDirection::Left) != 0;
    const bool right = (direction & EDirection::Right) != 0;
    if (riding || action != EAction::Idle) {
        if (action != EAction::Walk) return 0;
        return left ? 3 : right ? 4 : 0;
    }
    return left ? 1 : right ? 2 : 0;
}

void TCuravelParamedic::OnAnimationChanged() {
    if (!mWheelchair) return;
    mWheelchair->SetDirection(WheelchairDirection(GetAction(), GetDirection(), IsRidingElevator()));
}

float TCuravelParamedic::GetSpeed() const {
    const float speed = TCharacter::GetSpeed();
    // With the air conditioner broken the base speed is halved, for example 120 becomes 60.
    return mAirConditionerWorking != 0 ? speed : speed * 0.5f;
}

TCharacter::ClipPtr TCuravelParamedic::GetClimateClip(const ClipPtr& clip, int type) const {
    return StaffSupport::FindClimateClip(clip, TCuravelAirConditioner::GetTypeName(type));
}

void TCuravelParamedic::ShowAnimationClip(const ClipPtr& clip) {
    if (!clip) return;
    clip->Show(true);
    const ClipPtr variant =
        GetClimateClip(clip, mAirConditionerWorking != 0 ? 0 : mAirConditionerType);
    if (variant && variant != clip) StaffSupport::HideVariantsOf(variant);
    if (variant) variant->Show(true);
    TCharacter::ShowAnimationClip(variant);
}

void TCuravelParamedic::SetAirConditionerWorking(bool working) {
    mAirConditionerWorking = working ? 1 : 0;
    // Shows the current clip again at once, so the new working state is seen without waiting for
    // the next animation.
    ShowAnimationClip(GetAnimationClip());
}

void TCuravelParamedic::SetAirConditionerType(int type) {
    mAirConditionerType = type;
}

float TCuravelParamedic::GetDelay() const {
    bool configured = false;
    float value = 1.0f;
    // An unconfigured upgrade gives no delay at all. A configured one without a value gives the
    // 2-second base; with a value of 1.5 it gives 3 seconds.
    const bool valued = StaffSupport::FirstUpgradeValue(GetOwner(), "ParamedicDelay", value, &configured);
    if (!configured) return 0.0f;
    return valued ? kBaseDelay * value : kBaseDelay;
}
