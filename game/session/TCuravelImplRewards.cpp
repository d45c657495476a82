// Point rewards: a patient who walks out, a healed patient, delivered
// flowers. They keep the stage's counters, hand out hearts and points and
// show a point effect with the reason.
#include "foundation/Color.h"
#include "game/characters/TCuravelPatient.h"
#include "game/characters/TPatience.h"
#include "game/session/TCuravelImpl.h"
#include "game/shell/TGameBase.h"
#include "game/world/TCuravelDepartment.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TPointEffect.h"
#include "scene/Clip.h"

namespace {

const Engine::Color kPointColor(255, 154, 10, 255);
const int32_t kFlowersKind = 5;
const int32_t kPatientMovedKind = 9;
const int32_t kPatientHealedKind = 10;
const int32_t kPairKind = 15;
const int32_t kPairBonus = 300;

Engine::Vector2 ClipPosition(const std::shared_ptr<TCharacter>& character) {
    const auto clip = character ? character->GetClip() : nullptr;
    return clip ? clip->GetWorldPositionV() : Engine::Vector2(0.0f, 0.0f);
}

// Hearts for a healed patient: 2 for five patience hearts left, 1 for four,
// doubled with a partner.
int HeartsFor(const std::shared_ptr<TCuravelPatient>& patient) {
    const std::shared_ptr<TPatience> patience = patient->GetPatience();
    const int left = patience ? patience->GetValue() : 0;
    const int hearts = left == 5 ? 2 : left == 4 ? 1 : 0;
    return patient->GetPartner() ? 2 * hearts : hearts;
}

// Every department is told that the patient's room, if any, is empty.
void ClearRoomOfPatient(const std::vector<std::shared_ptr<TCuravelDepartment>>& departments,
                        const std::shared_ptr<TCuravelPatient>& patient) {
    const std::shared_ptr<TCuravelRoom> room = patient->GetRoom();
    if (!room) return;
    for (const auto& department : departments)
        if (department) department->SetRoomPatient(room->GetRoomNumber(), nullptr);
}

}  // namespace

void TCuravelImpl::OnPatientMoved(const std::shared_ptr<TCuravelPatient>& patient) {
    ++mPatientsMoved;
    if (mHealth) mHealth->SetValue(mHealth->GetValue() - 1);
    if (!patient) return;
    ClearRoomOfPatient(mDepartments, patient);
    // A level without the effect's template still counts the walk-out.
    if (const auto effect = CreatePointEffectAt(ClipPosition(patient)))
        effect->AddPointLine(kPatientMovedKind, kPointColor);
    if (const std::shared_ptr<TGameBase> screen = mScreen.lock())
        screen->PlaySound("SOUND_H_PATIENT_MOVED");
}

void TCuravelImpl::OnPatientHealed(const std::shared_ptr<TCuravelPatient>& patient) {
    ++mPatientsHealed;
    if (!patient) return;
    mHeartsEarned += HeartsFor(patient);
    ClearRoomOfPatient(mDepartments, patient);
    const std::shared_ptr<TPointEffect> effect = CreatePointEffectAt(ClipPosition(patient));
    if (patient->GetPartner()) {
        if (effect) effect->AddPointsLine(kPairBonus, kPairKind, kPointColor);
        AddPoints(kPairBonus);
    }
    UpdateHud();
    if (effect) effect->AddPointLine(kPatientHealedKind, kPointColor);
}

void TCuravelImpl::AwardFlowersPoints(int /*count*/, float x, float y) {
    const int points = GetRequestPoints("Flowers");
    AddPoints(points);
    if (const auto effect = CreatePointEffect(x, y))
        effect->AddPointsLine(points, kFlowersKind, kPointColor);
}
