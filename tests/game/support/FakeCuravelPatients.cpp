// The harness session's stored requests and patients in the play update,
// and the teardown of their chains.
#include <algorithm>

#include "game/characters/TCuravelDoctor.h"
#include "game/characters/TCuravelParamedic.h"
#include "game/characters/TCuravelPatient.h"
#include "game/characters/TCuravelVisitor.h"
#include "game/characters/TPlayerCharacter.h"
#include "game/support/FakeCuravel.h"
#include "game/world/TCuravelRequest.h"
#include "scene/Clip.h"

namespace GameTest {

namespace {

// A request is parked only when its requester is a patient whose parked request is this very
// object; any other requester never parks a request.
bool IsParked(const std::shared_ptr<TRequest>& request) {
    const auto patient = std::dynamic_pointer_cast<TCuravelPatient>(request->GetRequester());
    return patient && patient->GetParkedRequest() == request;
}

}  // namespace

void FakeCuravel::StepRequests(float dt) {
    // The factor is always 1, so active requests advance by plain dt.
    requests.Update(dt, [](const std::shared_ptr<TRequest>&) { return 1.0f; }, IsParked);
}

void FakeCuravel::StepPatients(float dt) {
    // A copy: an update may change the list.
    const auto present = patients;
    // Removal waits until every patient has updated, so a patient leaving does not shift or skip
    // another patient's update this frame.
    std::vector<std::shared_ptr<TCuravelPatient>> gone;
    for (const auto& patient : present) {
        if (!patient) continue;
        patient->Update(dt);
        const auto state = patient->GetState();
        // Both conditions are needed: a patient that is healed or lost stays in the list until it
        // has also left its place.
        if (patient->HasLeftPlace() &&
            (state == EPatientState::Healed || state == EPatientState::Lost))
            gone.push_back(patient);
    }
    for (const auto& patient : gone) {
        const auto clip = patient->GetClip();
        // The clip is taken off its parent, if it has one, so the scene no longer holds or draws
        // the departed patient.
        if (const auto parent = clip ? clip->GetParent() : nullptr) parent->RemoveChild(clip);
        patients.erase(std::remove(patients.begin(), patients.end(), patient), patients.end());
    }
}

void FakeCuravel::ReleaseChains() {
    for (const auto& patient : patients) {
        if (!patient) continue;
        // Pending calls are cleared before the patient is stopped and detached, so none of them
        // runs during teardown.
        patient->ClearPendingCalls();
        patient->StopAndDetach();
    }
    if (nurse) nurse->StopAndDetach();
    for (const auto& paramedic : paramedics)
        if (paramedic) paramedic->StopAndDetach();
    for (const auto& doctor : doctors)
        if (doctor) doctor->StopAndDetach();
    for (const auto& visitor : visitors)
        if (visitor) visitor->StopAndDetach();
}

}  // namespace GameTest
