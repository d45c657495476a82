// The patient's moves: taking its seat in its room, the move to its place,
// the per-frame update, the ADHD run, leaving the medical centre, and its
// pet.
#include "foundation/CRandom.h"
#include "game/characters/JoinCall.h"
#include "game/characters/TCuravelParamedic.h"
#include "game/characters/TCuravelPatient.h"
#include "game/characters/TCuravelPet.h"
#include "game/characters/TPatience.h"
#include "game/characters/WanderNodes.h"
#include "game/shell/TTutorial.h"
#include "game/world/TCuravel.h"
#include "game/world/TCuravelRequest.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TItem.h"
#include "game/world/TReception.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TGraphNode.h"

namespace {

constexpr int kPetKind = 17;

void Run(const TCharacter::Callback& then) {
    if (then) then();
}

// The nodes a leave needs, drawn in this order when the patient sets off.
struct LeaveNodes {
    TCharacter::NodePtr entrance;
    TCharacter::NodePtr roomDef;
    TCharacter::NodePtr roomFloorParamedic;
    TCharacter::NodePtr groundParamedic;
};

WanderNodes::NodeList WithNamePrefix(const WanderNodes::NodeList& nodes, const std::string& text) {
    WanderNodes::NodeList kept;
    for (const auto& node : nodes)
        if (!TCuravelPatient::NodeNameLacksPrefix(node, text)) kept.push_back(node);
    return kept;
}

LeaveNodes DrawLeaveNodes(const std::shared_ptr<IGame>& owner,
                          const std::shared_ptr<TCuravelRoom>& room) {
    const std::shared_ptr<Engine::Scene> scene = WanderNodes::GetScreenScene(owner);
    const unsigned mask = scene ? scene->GetGroupMask() : 0xFFFFFFFFu;
    LeaveNodes nodes;
    nodes.entrance = WanderNodes::PickRandom(WanderNodes::FindNodes(scene, "Entrance", mask));
    const TCharacter::ClipPtr roomClip = room ? room->GetClip() : nullptr;
    if (roomClip)
        nodes.roomDef = WanderNodes::PickRandom(
            WanderNodes::FindNodes(scene, roomClip->GetName() + "Def", mask));
    const std::string floor = nodes.roomDef ? nodes.roomDef->mName.substr(0, 7) : std::string();
    const WanderNodes::NodeList paramedics = WanderNodes::FindNodes(scene, "Paramedic", mask);
    // A room without a def node draws from every paramedic spot; a floor
    // without spots of its own gives none, and the paramedic sets off from
    // where he stands rather than from another floor.
    nodes.roomFloorParamedic = WanderNodes::PickRandom(
        floor.empty() ? paramedics : WithNamePrefix(paramedics, floor));
    nodes.groundParamedic = WanderNodes::PickRandom(WithNamePrefix(paramedics, "Floor00"));
    return nodes;
}

}  // namespace

// ---- Taking the seat ----

void TCuravelPatient::EnterRoom(const std::shared_ptr<TCharacter>& carrier, Callback then) {
    Log(0, this, "Entering the room");
    const std::shared_ptr<TCuravelRoom> room = GetRoom();
    if (mState == EPatientState::Waiting && mPet && room) {
        mPet->SetAction(EAction::Idle, EAction::None);
        mPet->PlaceAtNode(room->GetVisitorNode());
    }
    if (const auto paramedic = std::dynamic_pointer_cast<TCuravelParamedic>(carrier))
        paramedic->SetCarrying(false);
    const ClipPtr clip = GetClip();
    mHomeLayer = clip ? clip->GetParent() : nullptr;
    const ClipPtr seat = room ? room->GetPatientPart() : nullptr;
    if (seat && clip) {
        if (const ClipPtr parent = clip->GetParent()) parent->RemoveChild(clip);
        seat->AddChild(clip);
        PlaceAtPoint(seat->GetWorldPositionV());
    }
    const ClipPtr health = room ? room->GetHealthPart() : nullptr;
    if (health && mPatience) {
        mPatience->AttachTo(health);
        mPatience->MoveClipTo(health->GetWorldPositionV());
    }
    const std::shared_ptr<IGame> owner = GetOwner();
    if (const auto tutorial = owner ? owner->GetTutorial() : nullptr) {
        if (tutorial->HasCurrentStep() && !tutorial->IsCurrentStepHidden() &&
            tutorial->GetActiveStepAction().compare(0, 9, "PatientTo") == 0)
            tutorial->HideAndAdvance(nullptr);
    }
    const auto game = GetGame();
    if (room && room->HasFlowers() && game && room->GetClip()) {
        const Engine::Vector2 at = room->GetClip()->GetWorldPositionV();
        game->AwardFlowersPoints(1, at.x, at.y);
    }
    ApplyStateAnimation(EPatientState::InRoom);
    Run(then);
}

void TCuravelPatient::MoveToPlace() {
    TCustomer::MoveToPlace();
    if (mRequest) mRequest->SetShown(true);
    TransportToRoom(nullptr);
}

// ---- The frame and the ADHD run ----

void TCuravelPatient::Update(float dt) {
    TCustomer::Update(dt);
    if (mPet) mPet->Update(dt);
    if (mState != EPatientState::Adhd) return;
    if (!IsMoving() && !mHeld) mAdhdTimer -= dt;
    // A step needs the timer strictly below 0, so the first frame of the
    // run steps at once.
    if (mHeld || IsMoving() || mAdhdTimer >= 0.0f) return;
    mAdhdTimer = 1.0f + 2.0f * static_cast<float>(Engine::Rand()) / 32766.0f;
    if (!mAdhdNode) {
        if (IsHitMapEmpty() && !BuildHitMapFromClip(GetAnimationClip()))
            Log(3, this, "Failed to create hit map.");
        const NodePtr start = FindRoomDefNode();
        const NodePtr target = PickAdhdNode(start);
        if (!target) {
            Log(3, this, "Failed to locate any graph node with ID \"ADHD\".");
            OnAdhdReturned();
            return;
        }
        // Without a def node it sets off from where it stands.
        if (start) PlaceAtNode(start);
        MoveTo(target, nullptr);
        mAdhdNode = target;
        return;
    }
    const NodePtr next = PickAdhdNode(mAdhdNode);
    if (!next) {
        Log(3, this,
            "Failed to locate graph node with ID \"ADHD\". Probably only one \"ADHD\" node is in "
            "the graph.");
        OnAdhdReturned();
        return;
    }
    mAdhdNode = next;
    MoveTo(next, nullptr);
}

void TCuravelPatient::ReturnFromAdhd() {
    if (!mAdhdNode || IsMoving()) return;
    mAdhdNode.reset();
    ClearHitMap();
    mHeld = 0;
    // Weakly: the walk is the patient's own. A walk that cannot start ends
    // the run at once, so the patient is never left out of its room.
    const Callback back = Weakly(&TCuravelPatient::OnAdhdReturned);
    if (!MoveTo(FindRoomDefNode(), back)) back();
}

void TCuravelPatient::OnAdhdReturned() {
    SetAction(EAction::None, EAction::None);
    SetState(EPatientState::InRoom);
    if (const ClipPtr bar = mPatience ? mPatience->GetClip() : nullptr) bar->Show(true);
    EnterRoom(GetSelf(), nullptr);
    mHeld = 0;
    const auto room = GetRoom();
    if (const ClipPtr seat = room ? room->GetPatientPart() : nullptr)
        PlaceAtPoint(seat->GetWorldPositionV());
    if (mRequest) mRequest->Finish();
}

// ---- Leaving the medical centre ----

void TCuravelPatient::LeaveMedicalCentre(const std::shared_ptr<TCuravelParamedic>& paramedic) {
    const std::shared_ptr<TCuravelPatient> self = GetPatientSelf();
    std::shared_ptr<TCuravelParamedic> medic = paramedic;
    if (!medic) {
        Log(0, this, "Leaving from curavel");
        if (!mEscort) {
            // The paramedic that takes the task comes back here.
            if (const auto game = GetGame())
                game->QueueParamedicTask([self](const std::shared_ptr<TCuravelParamedic>& taker) {
                    if (self && taker) self->LeaveMedicalCentre(taker);
                });
            return;
        }
        medic = mEscort;
    } else {
        medic->SetBusy(true);
    }
    medic->SetPatient(self);
    const std::shared_ptr<TCuravelRoom> room = GetRoom();
    const LeaveNodes nodes = DrawLeaveNodes(GetOwner(), room);
    const NodePtr entrance = nodes.entrance;

    if (mEscort) {
        // With the escort: it walks to the entrance while the current
        // request ends; the patient leaves its place when both are done.
        const auto join = JoinCall::Create([self] { self->LeavePlace(); });
        const Callback escortDone =
            join->AddPart1([self, medic] { self->ReleaseCharacter(medic, nullptr); });
        mReplacingRequest = 1;
        if (mParkedRequest) {
            mParkedRequest->SetOnCancelled(nullptr);
            mParkedRequest->Cancel();
            mParkedRequest.reset();
        }
        if (mRequest) {
            const Callback requestDone = join->AddPart2(nullptr);
            // Weakly: the patient owns its request.
            const std::weak_ptr<TCuravelPatient> weak = self;
            mRequest->SetOnFinished([weak, requestDone](const RequestPtr&) {
                if (const auto patient = weak.lock())
                    patient->VacateRoom(nullptr, requestDone, patient);
            });
        }
        ReleasePet();
        MoveCharacterTo(medic, entrance, escortDone);
        mReplacingRequest = 0;
        return;
    }

    const Callback release = [self, medic] { self->ReleaseCharacter(medic, nullptr); };
    const Callback toEntrance = [self, medic, entrance, release] {
        self->MoveCharacterTo(medic, entrance, release);
    };
    if (room) {
        // From the room: fetched in the wheelchair, then the laundry is
        // taken out, which lets the patient leave its place.
        if (mRequest) room->RemoveRequest(mRequest);
        const Callback laundry = [self, toEntrance] {
            self->RequestLaundryOut();
            toEntrance();
        };
        const Callback leaveRoom = [self, medic, laundry] { self->LeaveRoom(medic, laundry); };
        const Callback openDoors = [self, leaveRoom] { self->OpenRoomDoors(leaveRoom); };
        const NodePtr roomDef = nodes.roomDef;
        const Callback toRoom = [self, medic, roomDef, openDoors] {
            self->MoveCharacterTo(medic, roomDef, openDoors);
        };
        const Callback wait = [self, medic, toRoom] { self->Wait(medic->GetDelay(), toRoom); };
        const NodePtr start = nodes.roomFloorParamedic;
        const Callback place = [self, medic, start, wait] {
            self->PlaceCharacterAt(medic, start, wait);
        };
        FinishRequest(place);
        return;
    }

    // From the reception, once the player has let go of the patient.
    const Callback leave = [self, medic] {
        self->ReleaseCharacter(medic, [self] { self->LeavePlace(); });
    };
    const Callback out = [self, medic, entrance, leave] {
        self->MoveCharacterTo(medic, entrance, leave);
    };
    const Callback pickUp = [self, medic, out] { self->PickUp(medic, out); };
    const Callback toPlace = [self, medic, pickUp] {
        const auto place = self->GetPlace();
        self->MoveCharacterTo(medic, place ? place->mNode : nullptr, pickUp);
    };
    const Callback wait = [self, medic, toPlace] { self->Wait(medic->GetDelay(), toPlace); };
    const NodePtr start = nodes.groundParamedic;
    RunWhenDropped([self, medic, start, wait] { self->PlaceCharacterAt(medic, start, wait); });
}

// ---- The pet ----

void TCuravelPatient::CreatePet(const ClipPtr& petClip) {
    mPet = TCuravelPet::Create(GetOwner(), petClip);
    if (!mPet) {
        Log(3, this, "The pet could not be set up");
        return;
    }
    mPet->SetAction(EAction::None, EAction::None);
}

void TCuravelPatient::SendPetToRoom(const std::shared_ptr<TCuravelRoom>& room) {
    if (mPet && room) mPet->SetOwner(room->GetVisitorNode());
}

void TCuravelPatient::ReleasePet() {
    if (!mPet) return;
    const std::shared_ptr<TCuravelPet> pet = std::move(mPet);
    mPet.reset();
    pet->PlaceAt(-1000.0f, -1000.0f);
    const std::shared_ptr<TCuravelRoom> room = pet->GetRoom();
    const auto occupant =
        room ? std::dynamic_pointer_cast<TCuravelPatient>(room->GetOccupant()) : nullptr;
    const RequestPtr stay = occupant ? occupant->GetStayTarget() : nullptr;
    const std::shared_ptr<TItem> item = stay ? stay->GetItem() : nullptr;
    if (occupant.get() != this && item && item->GetType() == kPetKind) stay->Cancel();
    // A room keeps no pet that has gone: it would refuse every other pet.
    if (room && room->GetPet() == pet) room->SetPet(nullptr);
    if (const ClipPtr clip = pet->GetClip())
        if (const ClipPtr parent = clip->GetParent()) parent->RemoveChild(clip);
}
