// The call to surgery: a paramedic fetches the patient from its room, the
// doctor operates in the surgery room and the patient is wheeled back.
//
// Withdrawal: the call shares one record among its steps. When the patient
// is lost the record is marked withdrawn; every later step of the chain
// then stops, the paramedic is left to the patient's leave (it is the
// escort), and the doctor walks out of the surgery room and is released at
// once, wherever it is. A task still in a queue engages nobody.
#include "game/characters/ErrandNodes.h"
#include "game/characters/JoinCall.h"
#include "game/characters/TCuravelDoctor.h"
#include "game/characters/TCuravelParamedic.h"
#include "game/characters/TCuravelPatient.h"
#include "game/world/TCuravel.h"
#include "game/world/TCuravelRequest.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TCuravelSurgeryRoom.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TGraph.h"

namespace {

using Callback = TCharacter::Callback;
using NodePtr = TCharacter::NodePtr;

// What the steps of one call share.
struct SurgeryCall {
    std::shared_ptr<TCuravelPatient> patient;
    std::shared_ptr<TCuravelDoctor> doctor;
    TCharacter::ClipPtr doctorHome;
    NodePtr exitNode;   // R1
    NodePtr awayNode;   // R4
    bool withdrawn = false;
    bool doctorLeaving = false;
};

// The doctor's way out, once: to a "Surgery" node, its clip home, the
// surgery room closed, back to a staff node, released; then `then`.
void DoctorWayOut(const std::shared_ptr<SurgeryCall>& call, const Callback& then) {
    if (call->doctorLeaving) return;
    call->doctorLeaving = true;
    const auto self = call->patient;
    const auto doctor = call->doctor;
    const Callback r5 = [self, doctor, then] { self->ReleaseCharacter(doctor, then); };
    const NodePtr away = call->awayNode;
    const Callback r4 = [self, doctor, away, r5] { self->RecallCharacter(doctor, away, r5); };
    const Callback r3 = [self, r4] { self->CloseSurgeryRoom(r4); };
    const auto home = call->doctorHome;
    const Callback r2 = [self, doctor, home, r3] { self->MoveDoctorClip(doctor, home, r3); };
    self->MoveCharacterTo(doctor, call->exitNode, r2);
}

// `step` while the call stands; after a withdrawal the doctor leaves.
Callback Guard(const std::shared_ptr<SurgeryCall>& call, Callback step) {
    return [call, step] {
        if (call->withdrawn) {
            DoctorWayOut(call, nullptr);
            return;
        }
        step();
    };
}

// The node before `door` on the way from `from`: the first "Wait" node,
// else the next-to-last, else the door itself.
NodePtr FindWaitNode(const std::shared_ptr<IGame>& owner, const NodePtr& from,
                     const NodePtr& door) {
    const auto scene = WanderNodes::GetScreenScene(owner);
    if (!scene || scene->GetGraphs().empty()) return door;
    const auto path =
        scene->GetGraphs().front().FindPath(from, door, ErrandNodes::GroupMask(owner));
    for (const auto& node : path)
        if (node && node->mId == "Wait") return node;
    return path.size() >= 2 ? path[path.size() - 2] : door;
}

}  // namespace

void TCuravelPatient::CallToSurgery(const std::shared_ptr<TCuravelParamedic>& paramedic,
                                    const std::shared_ptr<TCuravelDoctor>& doctor) {
    const std::shared_ptr<TCuravelPatient> self = GetPatientSelf();
    const auto game = GetGame();
    if (!paramedic) {
        SetState(EPatientState::Surgery);
        Log(0, this, "Calling patient to surgery");
        if (game)
            game->QueueParamedicTask([self](const std::shared_ptr<TCuravelParamedic>& taker) {
                if (self && taker) self->CallToSurgery(taker, nullptr);
            });
        return;
    }
    // Lost while the task waited: nobody is engaged, or the waiting
    // paramedic goes free.
    if (mState != EPatientState::Surgery) {
        Log(3, this, "The patient no longer waits for surgery; the call is dropped");
        if (doctor) ReleaseCharacter(paramedic, nullptr);
        return;
    }
    paramedic->SetBusy(true);
    if (!doctor) {
        if (game)
            game->QueueDoctorTask([self, paramedic](const std::shared_ptr<TCuravelDoctor>& taker) {
                if (self && taker) self->CallToSurgery(paramedic, taker);
            });
        return;
    }
    doctor->SetBusy(true);
    mEscort = paramedic;
    paramedic->SetPatient(self);

    const std::shared_ptr<IGame> owner = GetOwner();
    const std::shared_ptr<TCuravelRoom> room = GetRoom();
    const ClipPtr roomClip = room ? room->GetClip() : nullptr;
    const ErrandNodes::NodeList staff = ErrandNodes::Find(owner, "Paramedic");
    const ErrandNodes::NodeList doors =
        roomClip ? ErrandNodes::Find(owner, roomClip->GetName() + "Def") : ErrandNodes::NodeList();
    const ErrandNodes::NodeList surgeryNodes = ErrandNodes::Find(owner, "Surgery");
    const ErrandNodes::NodeList doctorNodes = ErrandNodes::Find(owner, "SurgeryVisitor");
    if (staff.empty() || doors.empty() || surgeryNodes.empty() || doctorNodes.empty()) {
        Log(3, this,
            "No \"Paramedic\", door, \"Surgery\" or \"SurgeryVisitor\" nodes; the call ends");
        ReleaseCharacter(doctor, nullptr);
        ReleaseCharacter(paramedic, nullptr);
        SetState(EPatientState::InRoom);
        // Its handler goes on with the treatment.
        if (mRequest) mRequest->Cancel();
        return;
    }

    using WanderNodes::PickRandom;
    const ErrandNodes::NodeList roomFloor =
        ErrandNodes::OnFloor(staff, ErrandNodes::FloorOf(PickRandom(doors)));
    const ErrandNodes::NodeList surgeryFloor =
        ErrandNodes::OnFloor(staff, ErrandNodes::FloorOf(PickRandom(surgeryNodes)));
    const NodePtr pathDoor = PickRandom(doors);
    const NodePtr waitNode = FindWaitNode(owner, PickRandom(surgeryNodes), pathDoor);
    const auto scene = WanderNodes::GetScreenScene(owner);
    const ClipPtr levelRoot = scene ? scene->GetRootClip() : nullptr;
    // Without it the doctor's clip stays in its home clip.
    const ClipPtr interior = levelRoot ? levelRoot->FindChild("SurgeryRoom.Interior") : nullptr;
    const float delay = paramedic->GetDelay();
    const float operation = doctor->GetSurgeryTime();

    const auto call = std::make_shared<SurgeryCall>();
    call->patient = self;
    call->doctor = doctor;
    call->doctorHome = doctor->GetClip() ? doctor->GetClip()->GetParent() : nullptr;
    call->exitNode = PickRandom(surgeryNodes);
    call->awayNode = PickRandom(surgeryFloor);
    // Weakly: the patient holds its withdrawal.
    const std::weak_ptr<SurgeryCall> weakCall = call;
    mOnCallWithdrawn = [weakCall] {
        const auto held = weakCall.lock();
        if (!held) return;
        held->withdrawn = true;
        DoctorWayOut(held, nullptr);
    };

    // The end: state 3 before the Surgery request is finished, so its
    // handler goes on; a lost patient stays lost.
    const auto returnJoin = JoinCall::Create(Guard(call, [self] {
        self->mOnCallWithdrawn = nullptr;
        if (self->mState != EPatientState::Surgery) return;
        RunInOrder2([self] { self->SetState(EPatientState::InRoom); },
                    [self] { self->FinishRequest(nullptr); });
    }));

    // The patient's way back.
    const NodePtr b7Node = PickRandom(roomFloor);
    const Callback b8 = [self, paramedic] { self->ReleaseCharacter(paramedic, nullptr); };
    const Callback b7 = Guard(call, [self, paramedic, b7Node, b8] {
        self->RecallCharacter(paramedic, b7Node, b8);
    });
    const Callback b6Done = returnJoin->AddPart2(b7);
    const Callback b6 = Guard(call, [self, paramedic, b6Done] {
        self->EnterRoom(paramedic, b6Done);
    });
    const Callback b5 = Guard(call, [self, b6] { self->OpenRoomDoors(b6); });
    const Callback b4 = Guard(call, [self, paramedic, pathDoor, b5] {
        self->MoveCharacterTo(paramedic, pathDoor, b5);
    });
    const Callback b3 = Guard(call, [self, b4] { self->WaitForLaundry(b4); });
    const Callback b2 = Guard(call, [self, paramedic, waitNode, b3] {
        self->MoveCharacterTo(paramedic, waitNode, b3);
    });
    const Callback b1 = Guard(call, [self, paramedic, b2] {
        self->LeaveSurgeryRoom(paramedic, b2);
    });

    // The doctor's way out ends with part 1 of the return join.
    const Callback doctorOut = returnJoin->AddPart1(nullptr);
    const Callback r1 = Guard(call, [call, doctorOut] { DoctorWayOut(call, doctorOut); });

    // The operation.
    const Callback s7 = Guard(call, [r1, b1] { RunInOrder2(r1, b1); });
    const Callback s6 = Guard(call, [self, s7] { self->OpenSurgeryRoom(s7); });
    const Callback s5 = Guard(call, [self, s6] { self->StopSurgeryProgress(s6); });
    const NodePtr s4Node = PickRandom(surgeryNodes);
    const Callback s4 = Guard(call, [self, paramedic, s4Node, s5] {
        self->MoveCharacterTo(paramedic, s4Node, s5);
    });
    const Callback s3 = Guard(call, [self, operation, s4] { self->Wait(operation, s4); });
    const Callback s2 = Guard(call, [self, s3] { self->StartSurgeryProgress(s3); });
    const Callback s1 = Guard(call, [self, s2] { self->CloseSurgeryRoom(s2); });
    const auto surgeryJoin = JoinCall::Create(s1);

    // The paramedic fetches the patient.
    const NodePtr p9Node = PickRandom(surgeryFloor);
    const Callback p9 = Guard(call, [self, paramedic, p9Node] {
        self->MoveCharacterTo(paramedic, p9Node, nullptr);
    });
    const Callback p8 = Guard(call, [self, paramedic, p9] {
        self->EnterSurgeryRoom(paramedic, p9);
    });
    const Callback patientArrived = surgeryJoin->AddPart2(p8);
    const NodePtr p7Node = PickRandom(surgeryNodes);
    const Callback p7 = Guard(call, [self, paramedic, p7Node, patientArrived] {
        self->MoveCharacterTo(paramedic, p7Node, patientArrived);
    });
    const Callback p6 = Guard(call, [self, paramedic, p7] { self->LeaveRoom(paramedic, p7); });
    const Callback p5 =
        Guard(call, [self, p6] { RunInOrder2([self] { self->RequestLaundry(); }, p6); });
    const Callback p4 = Guard(call, [self, p5] { self->OpenRoomDoors(p5); });
    const NodePtr p3Node = PickRandom(doors);
    const Callback p3 = Guard(call, [self, paramedic, p3Node, p4] {
        self->MoveCharacterTo(paramedic, p3Node, p4);
    });
    const Callback p2 = Guard(call, [self, delay, p3] { self->Wait(delay, p3); });
    const NodePtr p1Node = PickRandom(roomFloor);
    const Callback p1 = Guard(call, [self, paramedic, p1Node, p2] {
        self->PlaceCharacterAt(paramedic, p1Node, p2);
    });

    // The doctor comes to its place.
    const Callback doctorArrived = surgeryJoin->AddPart1(nullptr);
    const NodePtr d5Node = PickRandom(doctorNodes);
    const Callback d5 = Guard(call, [self, doctor, d5Node, doctorArrived] {
        self->MoveCharacterTo(doctor, d5Node, doctorArrived);
    });
    const Callback d4 = Guard(call, [self, doctor, interior, d5] {
        self->MoveDoctorClip(doctor, interior, d5);
    });
    const Callback d3 = Guard(call, [self, d4] { self->OpenSurgeryRoom(d4); });
    const NodePtr d2Node = PickRandom(surgeryNodes);
    const Callback d2 = Guard(call, [self, doctor, d2Node, d3] {
        self->MoveCharacterTo(doctor, d2Node, d3);
    });
    const NodePtr d1Node = PickRandom(surgeryFloor);
    const Callback d1 = [self, doctor, d1Node, d2] { self->PlaceCharacterAt(doctor, d1Node, d2); };

    RunInOrder2(d1, p1);
}

void TCuravelPatient::WithdrawCall() {
    if (!mOnCallWithdrawn) return;
    const Callback withdraw = std::move(mOnCallWithdrawn);
    mOnCallWithdrawn = nullptr;
    Log(0, this, "Withdrawing the call to surgery");
    withdraw();
    // A pending wait of the call (the paramedic's delay, the operation) is
    // dropped: a patient that has left is no longer updated, and the step
    // it holds would keep the patient alive for good.
    Wait(0.0f, nullptr);
    // The surgery room lets the lost patient go.
    const auto game = GetGame();
    if (const auto surgery = game ? game->GetSurgeryRoom() : nullptr) {
        surgery->HideSurgeryTimer();
        if (surgery->GetOccupant() == GetSelf()) surgery->SetOccupant(nullptr);
    }
}
