// The patient's moves: taking its seat in its room, the move to its place,
// the per-frame update, the ADHD run, leaving the medical centre, and its
// pet. Stand-ins until the moves arrive: each says so and keeps a chain
// going where it has a continuation.
#include "game/characters/TCuravelPatient.h"

void TCuravelPatient::EnterRoom(const std::shared_ptr<TCharacter>& /*carrier*/, Callback then) {
    Log(3, this, "Entering the room is not available; continuing");
    if (then) then();
}

void TCuravelPatient::MoveToPlace() {
    TCustomer::MoveToPlace();
}

void TCuravelPatient::Update(float dt) {
    TCustomer::Update(dt);
}

void TCuravelPatient::OnAdhdReturned() {
    Log(3, this, "The ADHD run is not available");
}

void TCuravelPatient::ReturnFromAdhd() {
    Log(3, this, "The ADHD run is not available");
}

void TCuravelPatient::LeaveMedicalCentre(const std::shared_ptr<TCuravelParamedic>& /*paramedic*/) {
    Log(3, this, "Leaving the medical centre is not available");
}

void TCuravelPatient::CreatePet(const ClipPtr& /*petClip*/) {
    Log(3, this, "Pets are not available");
}

void TCuravelPatient::SendPetToRoom(const std::shared_ptr<TCuravelRoom>& /*room*/) {}

void TCuravelPatient::ReleasePet() {
    mPet.reset();
}
