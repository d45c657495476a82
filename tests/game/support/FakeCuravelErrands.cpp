// The harness session's doctor queue and visitor offer, as the level
// session hands them out.
#include <utility>

#include "game/characters/TCuravelDoctor.h"
#include "game/characters/TCuravelPatient.h"
#include "game/characters/TCuravelVisitor.h"
#include "game/support/FakeCuravel.h"
#include "game/world/TCuravelRequest.h"
#include "game/world/TItem.h"

namespace GameTest {

void FakeCuravel::StepDoctors(float dt) {
    // A copy: a task may change the list.
    const auto staff = doctors;
    for (const auto& doctor : staff) {
        if (!doctor) continue;
        doctor->Update(dt);
        if (doctor->IsMoving() || doctor->IsBusy() || doctorTasks.empty()) continue;
        const DoctorTask task = std::move(doctorTasks.front());
        doctorTasks.pop_front();
        if (task) task(doctor);
    }
}

bool FakeCuravel::ServeRoom(const std::shared_ptr<TCuravelPatient>& patient) {
    constexpr int kSurgeryKind = 5;
    constexpr int kVisitorKind = 6;
    constexpr int kReceptionKind = 7;
    const auto request = patient ? patient->GetRequest() : nullptr;
    if (!request || request->GetState() != ERequestState::Active) return false;
    const auto item = request->GetItem();
    const int kind = item ? item->GetType() : -1;
    // No item of the nurse's serves these.
    if (kind == kSurgeryKind || kind == kReceptionKind) return false;
    if (kind == kVisitorKind) {
        if (!patient->IsRequestExpired()) return false;
        patient->OnRequestDone();
        return true;
    }
    request->Finish();
    return true;
}

}  // namespace GameTest
