// The transport of a waiting patient from its reception place to its room
// in a paramedic's wheelchair.
#include "game/characters/ErrandNodes.h"
#include "game/characters/TCuravelParamedic.h"
#include "game/characters/TCuravelPatient.h"
#include "game/world/TCuravel.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TReception.h"
#include "scene/Clip.h"
#include "scene/TGraphNode.h"

void TCuravelPatient::TransportToRoom(const std::shared_ptr<TCuravelParamedic>& paramedic) {
    const std::shared_ptr<TCuravelPatient> self = GetPatientSelf();
    if (!paramedic) {
        Log(0, this, "Transporting patient to room");
        if (const auto game = GetGame())
            game->QueueParamedicTask([self](const std::shared_ptr<TCuravelParamedic>& taker) {
                if (self && taker) self->TransportToRoom(taker);
            });
        return;
    }
    // A patient lost while the task waited is taken out by its leave.
    if (mState != EPatientState::Waiting) {
        Log(3, this, "The patient no longer waits; the transport is dropped");
        return;
    }
    paramedic->SetBusy(true);
    const std::shared_ptr<TCuravelRoom> room = GetRoom();
    const ClipPtr roomClip = room ? room->GetClip() : nullptr;
    if (!roomClip) {
        // Released: the player may still drop the patient on a room.
        Log(3, this, "No room to transport the patient to; it waits at the reception");
        mTransported = 0;
        ReleaseCharacter(paramedic, nullptr);
        return;
    }
    const std::shared_ptr<IGame> owner = GetOwner();
    const ErrandNodes::NodeList staff = ErrandNodes::Find(owner, "Paramedic");
    const ErrandNodes::NodeList doors = ErrandNodes::Find(owner, roomClip->GetName() + "Def");
    const NodePtr floorDoor = WanderNodes::PickRandom(doors);
    const std::shared_ptr<TReceptionSlot> place = GetPlace();
    const ErrandNodes::NodeList roomFloor =
        ErrandNodes::OnFloor(staff, ErrandNodes::FloorOf(floorDoor));
    const ErrandNodes::NodeList placeFloor =
        ErrandNodes::OnFloor(staff, ErrandNodes::FloorOf(place ? place->mNode : nullptr));
    paramedic->SetPatient(self);
    mTransported = 1;
    if (staff.empty() || !place) {
        // The patient stays waiting where it is; the paramedic is freed, or
        // he would stay engaged for good.
        Log(3, this, "No \"Paramedic\" nodes or no place; the patient waits at the reception");
        ReleaseCharacter(paramedic, nullptr);
        return;
    }
    if (doors.empty()) {
        Log(3, this, "No door nodes of the room; seating the patient at once");
        SeatWithoutTransport(paramedic);
        return;
    }

    // Built from the last step backwards; every node drawn now.
    const Callback t12 = [self] {
        RunInOrder2([self] { self->SetState(EPatientState::InRoom); },
                    [self] { self->ContinueTreatment(); });
    };
    const Callback t11 = [self, paramedic, t12] { self->ReleaseCharacter(paramedic, t12); };
    const NodePtr away = WanderNodes::PickRandom(roomFloor);
    const Callback t10 = [self, paramedic, away, t11] {
        self->RecallCharacter(paramedic, away, t11);
    };
    const Callback t9 = [self, t10] { self->FinishRequest(t10); };
    const Callback t8 = [self, paramedic, t9] { self->EnterRoom(paramedic, t9); };
    const Callback t7 = [self, t8] { self->OpenRoomDoors(t8); };
    const NodePtr door = WanderNodes::PickRandom(doors);
    const Callback t6 = [self, paramedic, door, t7] {
        self->MoveCharacterTo(paramedic, door, t7);
    };
    const Callback t5 = [self, paramedic, t6] { self->PickUp(paramedic, t6); };
    const NodePtr waitNode = place->mWaitNode;
    const Callback t4 = [self, paramedic, waitNode, t5] {
        self->MoveCharacterTo(paramedic, waitNode, t5);
    };
    const float delay = paramedic->GetDelay();
    const Callback t3 = [self, delay, t4] { self->Wait(delay, t4); };
    const Callback t2 = [self, waitNode, t3] {
        self->PlaceCharacterAt(self->GetSelf(), waitNode, t3);
    };
    const NodePtr start = WanderNodes::PickRandom(placeFloor);
    PlaceCharacterAt(paramedic, start, t2);
}

void TCuravelPatient::SeatWithoutTransport(const std::shared_ptr<TCuravelParamedic>& paramedic) {
    ReleaseCharacter(paramedic, nullptr);
    const std::shared_ptr<TCuravelPatient> self = GetPatientSelf();
    if (GetPlace()) PickUp(nullptr, nullptr);
    // The waiting request ends in state 0, so its handler does not go on;
    // the treatment starts after state 3.
    EnterRoom(nullptr, [self] {
        self->FinishRequest([self] {
            RunInOrder2([self] { self->SetState(EPatientState::InRoom); },
                        [self] { self->ContinueTreatment(); });
        });
    });
}
