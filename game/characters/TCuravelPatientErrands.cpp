// The patient's errands with staff: the transport to its room, the call to
// surgery and the call for a visitor. Stand-ins until the errands arrive:
// each says so; the visitor call is refused, so the treatment retries it.
#include "game/characters/TCuravelPatient.h"

void TCuravelPatient::TransportToRoom(const std::shared_ptr<TCuravelParamedic>& /*paramedic*/) {
    Log(3, this, "The transport to the room is not available");
}

void TCuravelPatient::CallToSurgery(const std::shared_ptr<TCuravelParamedic>& /*paramedic*/,
                                    const std::shared_ptr<TCuravelDoctor>& /*doctor*/) {
    Log(3, this, "The call to surgery is not available");
}

bool TCuravelPatient::CallForVisitor(const std::shared_ptr<TCuravelVisitor>& /*visitor*/) {
    Log(3, this, "The call for a visitor is not available");
    return false;
}
