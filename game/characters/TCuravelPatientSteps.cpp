// The patient's seat pose, reception place, room assignment and the steps
// that its sequences chain. Each step runs its continuation once when it is
// done; the door steps wait for the doors through the room's queue.
#include <algorithm>
#include <cstdio>

#include "foundation/CRandom.h"
#include "game/characters/TCuravelParamedic.h"
#include "game/characters/TCuravelPatient.h"
#include "game/characters/TPatience.h"
#include "game/config/GameLinks.h"
#include "game/world/TCuravel.h"
#include "game/world/TCuravelRequest.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TCuravelSurgeryRoom.h"
#include "game/world/TItem.h"
#include "game/world/TReception.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TGraph.h"

namespace {

constexpr int kLaundryKind = 3;

// Maps a room type to the name of a child pose clip. Types outside 0 to 8 fall back to "Front":
// type 4 gives "SkewRight", and type 12 or -1 gives "Front".
const char* SeatPoseName(int type) {
    static const char* const names[] = {"Front",
                                        "FrontLeft",
                                        "FrontRight",
                                        "SkewLeft",
                                        "SkewRight",
                                        "SkewLeftPairLeft",
                                        "SkewLeftPairRight",
                                        "SkewRightPairLeft",
                                        "SkewRightPairRight"};
    return type >= 0 && type < 9 ? names[type] : names[0];
}

const char* ClipName(const std::shared_ptr<TCharacter>& character) {
    const auto clip = character ? character->GetClip() : nullptr;
    return clip ? clip->GetName().c_str() : "<none>";
}

// Runs a continuation only when one is set, so a step given nullptr ends its chain quietly instead
// of calling an empty function.
void Run(const TCharacter::Callback& then) {
    if (then) then();
}

// Returns -1 when there is no request or the request has no item, which differs from both kinds
// compared in these files (3 and 6).
int KindOf(const std::shared_ptr<TRequest>& request) {
    const auto item = request ? request->GetItem() : nullptr;
    return item ? item->GetType() : -1;
}

}  // namespace

// Looks for a child clip named after the room's type, e.g. room type 1 looks up "FrontLeft". It
// returns the given clip unchanged when there is no room, no clip or no such child.
TCharacter::ClipPtr TCuravelPatient::SelectSeatPoseClip(const ClipPtr& clip) const {
    const auto room = GetRoom();
    if (!room || !clip) return clip;
    const ClipPtr child = clip->FindChild(SeatPoseName(room->GetType()));
    return child ? child : clip;
}

// The base class stores the place before the patient is put on the slot's wait node. An expired
// slot is logged as -1 and places nothing.
void TCuravelPatient::SetPlace(const std::weak_ptr<TReceptionSlot>& place) {
    const auto slot = place.lock();
    Log(0, this, "In reception at slot %d", slot ? slot->mNumber : -1);
    TCustomer::SetPlace(place);
    if (slot && slot->mWaitNode) PlaceAtNode(slot->mWaitNode);
}

// The base PickUp gets nullptr and the continuation is run here directly, so the chain goes on
// whether or not the base calls back. With a null character, as in SeatWithoutTransport, no
// carrying flag is set.
void TCuravelPatient::PickUp(const std::shared_ptr<TCharacter>& character, Callback callback) {
    Log(0, this, "Picking from reception");
    if (const auto paramedic = std::dynamic_pointer_cast<TCuravelParamedic>(character))
        paramedic->SetCarrying(true);
    SetAction(EAction::Wheelchair, EAction::None);
    TCustomer::PickUp(character, nullptr);
    Run(callback);
}

// Frees the room and queues its doors to close with no continuation, so nothing waits for them. An
// open request is cancelled, and it is dropped either way before the base leave runs.
void TCuravelPatient::LeavePlace() {
    if (const auto room = GetRoom()) {
        room->SetOccupant(nullptr);
        room->QueueCloseDoors(nullptr);
    }
    if (mRequest) {
        if (!mRequest->IsClosed()) mRequest->Cancel();
        mRequest.reset();
    }
    mLeftPlace = 1;
    TCustomer::LeavePlace();
}

// A null room is ignored. The old room is read before mRoom is overwritten, so a shown request
// moves from the old room's list to the new one. A request not yet shown is added to no room.
void TCuravelPatient::AssignRoom(const std::shared_ptr<TCuravelRoom>& room) {
    if (!room) return;
    const auto clip = room->GetClip();
    Log(0, this, "Room \"%s\" assigned", clip ? clip->GetName().c_str() : "");
    SendPetToRoom(room);
    const auto previous = GetRoom();
    if (mRequest && previous && previous != room) previous->RemoveRequest(mRequest);
    mRoom = room;
    if (mRequest && mRequest->IsShown()) room->AddRequest(mRequest, false);
}

TCharacter::NodePtr TCuravelPatient::FindRoomDefNode() const {
    const auto room = GetRoom();
    const ClipPtr clip = GetClip();
    const auto scene = clip ? clip->GetScene() : nullptr;
    const auto level = GetGameScene(GetOwner());
    if (!room || !scene || scene->GetGraphs().empty() || !level) return nullptr;
    char id[32];
    // The room number becomes a two-digit id, e.g. room 7 gives "Room07Def".
    std::snprintf(id, sizeof id, "Room%02dDef", room->GetRoomNumber());
    const auto nodes = scene->GetGraphs().front().GetNodes(id, level->GetGroupMask());
    if (nodes.empty()) return nullptr;
    // Takes the matching nodes of the first graph under the level's group mask and picks one at
    // random. Rand() modulo the count, e.g. 5 % 3 picks index 2.
    return nodes[static_cast<size_t>(Engine::Rand()) % nodes.size()];
}

// ---- Staff ----

void TCuravelPatient::RecallCharacter(const std::shared_ptr<TCharacter>& character,
                                      const NodePtr& node, Callback then) {
    Log(0, this, "Recalling character \"%s\"", ClipName(character));
    if (!node) {
        // Dropping the continuation would leave the chain and its staff busy.
        Log(3, this, "No node to recall the character to; continuing");
        Run(then);
        return;
    }
    // The continuation is handed to the move and runs when the character arrives.
    MoveCharacterTo(character, node, std::move(then));
}

void TCuravelPatient::ReleaseCharacter(const std::shared_ptr<TCharacter>& character,
                                       Callback then) {
    Log(0, this, "Releasing character \"%s\"", ClipName(character));
    // The escort is cleared only when it is the character being released. Any paramedic also loses
    // its patient and carrying flag, and every released character becomes free before the
    // continuation runs.
    if (mEscort && mEscort == character) {
        mEscort->SetPatient(nullptr);
        mEscort->SetCarrying(false);
        mEscort.reset();
    }
    if (const auto paramedic = std::dynamic_pointer_cast<TCuravelParamedic>(character)) {
        paramedic->SetPatient(nullptr);
        paramedic->SetCarrying(false);
    }
    if (character) character->SetBusy(false);
    Run(then);
}

// ---- The surgery room ----

void TCuravelPatient::EnterSurgeryRoom(const std::shared_ptr<TCharacter>& character,
                                       Callback then) {
    // The paramedic stops carrying and the surgery room takes the patient. The patience bar is
    // re-attached to the room's health clip at that clip's world position only when both exist.
    // The continuation runs even without a surgery room.
    Log(0, this, "Entering the surgery room");
    if (const auto paramedic = std::dynamic_pointer_cast<TCuravelParamedic>(character))
        paramedic->SetCarrying(false);
    const auto game = GetGame();
    const auto surgery = game ? game->GetSurgeryRoom() : nullptr;
    if (surgery) {
        surgery->SetOccupant(GetSelf());
        const ClipPtr health = surgery->GetHealthClip();
        if (mPatience && health) {
            mPatience->AttachTo(health);
            mPatience->MoveClipTo(health->GetWorldPositionV());
        }
    }
    Run(then);
}

void TCuravelPatient::LeaveSurgeryRoom(const std::shared_ptr<TCharacter>& character,
                                       Callback then) {
    Log(0, this, "Leaving the surgery room");
    // The bar goes home before the occupant is cleared. The paramedic then takes the patient back
    // and carries it again.
    ReturnPatienceBar();
    const auto paramedic = std::dynamic_pointer_cast<TCuravelParamedic>(character);
    if (paramedic) paramedic->SetCarrying(true);
    const auto game = GetGame();
    if (const auto surgery = game ? game->GetSurgeryRoom() : nullptr) surgery->SetOccupant(nullptr);
    if (paramedic) paramedic->SetPatient(GetSelf());
    Run(then);
}

void TCuravelPatient::OpenSurgeryRoom(Callback then) {
    const auto game = GetGame();
    const auto surgery = game ? game->GetSurgeryRoom() : nullptr;
    // While the doors are not open, the open is queued with a continuation that calls this method
    // again. The state is checked anew and `then` runs only once the doors report open. The
    // captured shared pointer keeps the patient alive until the queue runs it.
    if (surgery && !surgery->AreDoorsOpen()) {
        Log(0, this, "Opening surgery room");
        const auto self = GetPatientSelf();
        surgery->QueueOpenDoors([self, then] { self->OpenSurgeryRoom(then); });
        return;
    }
    Run(then);
}

void TCuravelPatient::CloseSurgeryRoom(Callback then) {
    const auto game = GetGame();
    const auto surgery = game ? game->GetSurgeryRoom() : nullptr;
    // Same retry pattern as OpenSurgeryRoom: `then` runs only after the doors report closed, or at
    // once when there is no surgery room.
    if (surgery && !surgery->AreDoorsClosed()) {
        Log(0, this, "Closing surgery room");
        const auto self = GetPatientSelf();
        surgery->QueueCloseDoors([self, then] { self->CloseSurgeryRoom(then); });
        return;
    }
    Run(then);
}

void TCuravelPatient::StartSurgeryProgress(Callback then) {
    const auto game = GetGame();
    // Without a game or a surgery room, no timer starts, but the chain still goes on.
    if (const auto surgery = game ? game->GetSurgeryRoom() : nullptr) surgery->StartSurgeryTimer();
    Run(then);
}

void TCuravelPatient::StopSurgeryProgress(Callback then) {
    const auto game = GetGame();
    // The timer is hidden, not reset. As with the start, the chain continues even with no surgery
    // room.
    if (const auto surgery = game ? game->GetSurgeryRoom() : nullptr) surgery->HideSurgeryTimer();
    Run(then);
}

// ---- The room ----

void TCuravelPatient::OpenRoomDoors(Callback then) {
    const auto room = GetRoom();
    // Re-enters itself through the room's door queue until the doors report open, then runs
    // `then`. With no room it continues at once.
    if (room && !room->AreDoorsOpen()) {
        Log(0, this, "Openning doors.");
        const auto self = GetPatientSelf();
        room->QueueOpenDoors([self, then] { self->OpenRoomDoors(then); });
        return;
    }
    Log(0, this, "Room doors are open.");
    Run(then);
}

void TCuravelPatient::CloseRoomDoors(Callback then) {
    const auto room = GetRoom();
    // Mirrors OpenRoomDoors: it retries through the queue until the doors report closed.
    if (room && !room->AreDoorsClosed()) {
        Log(0, this, "Closing doors.");
        const auto self = GetPatientSelf();
        room->QueueCloseDoors([self, then] { self->CloseRoomDoors(then); });
        return;
    }
    Log(0, this, "Room doors are closed.");
    Run(then);
}

// Sends the patience bar home and restores its clip to the saved mPatienceBarPos.
void TCuravelPatient::ReturnPatienceBar() {
    if (!mPatience) return;
    mPatience->ReturnToHome();
    if (const ClipPtr bar = mPatience->GetClip()) bar->SetPositionV(mPatienceBarPos);
}

// Re-parents the patient's clip back under the remembered home layer, then forgets that layer, so
// a second call does nothing.
void TCuravelPatient::ReturnToHomeLayer() {
    const ClipPtr home = mHomeLayer.lock();
    const ClipPtr clip = GetClip();
    if (!home) return;
    if (clip) {
        if (const ClipPtr parent = clip->GetParent()) parent->RemoveChild(clip);
        home->AddChild(clip);
    }
    mHomeLayer.reset();
}

void TCuravelPatient::LeaveRoom(const std::shared_ptr<TCharacter>& character, Callback then) {
    Log(0, this, "Leaving the room");
    ReturnPatienceBar();
    if (const auto paramedic = std::dynamic_pointer_cast<TCuravelParamedic>(character))
        paramedic->SetCarrying(true);
    SetAction(EAction::Wheelchair, EAction::None);
    ReturnToHomeLayer();
    // The pet is released only for a patient that is Lost or Healed. Any other state keeps it.
    if (mState == EPatientState::Lost || mState == EPatientState::Healed) ReleasePet();
    Run(then);
}

void TCuravelPatient::VacateRoom(const std::shared_ptr<TCharacter>& /*character*/, Callback then,
                                 const std::shared_ptr<TCuravelPatient>& patient) {
    // Acts on the given patient, or on this one when none is given. The room is freed, its doors
    // are queued to close and the room reference is dropped, so a second call finds no room.
    TCuravelPatient* const target = patient ? patient.get() : this;
    if (const auto room = target->GetRoom()) {
        room->SetOccupant(nullptr);
        room->QueueCloseDoors(nullptr);
        target->mRoom.reset();
    }
    Run(then);
}

// ---- Visits, surgery, requests ----

void TCuravelPatient::StartVisit(float time, Callback then) {
    // The request gets the visit's active time and the room shows its progress bar. Either step is
    // skipped when its object is missing.
    if (mRequest) mRequest->SetActiveTime(time);
    if (const auto room = GetRoom()) room->ShowProgressBar(true);
    Run(then);
}

void TCuravelPatient::MoveDoctorClip(const std::shared_ptr<TCharacter>& character,
                                     const ClipPtr& layer, Callback then) {
    const ClipPtr clip = character ? character->GetClip() : nullptr;
    if (clip && layer) {
        // The world position is read before the clip is re-parented and re-applied afterwards, so
        // a clip at world (100, 50) stays at (100, 50) whatever the new layer's offset. A null
        // clip or layer moves nothing.
        const Engine::Vector2 position = clip->GetWorldPositionV();
        if (const ClipPtr parent = clip->GetParent()) parent->RemoveChild(clip);
        layer->AddChild(clip);
        clip->SetWorldPositionV(position);
    }
    Run(then);
}

void TCuravelPatient::MoveVisitorClip(const std::shared_ptr<TCharacter>& character,
                                      const ClipPtr& layer, Callback then) {
    MoveDoctorClip(character, layer, std::move(then));
}

void TCuravelPatient::WaitForLaundry(Callback then) {
    // Any request whose item is not of the laundry kind continues at once.
    if (!mRequest || KindOf(mRequest) != kLaundryKind) {
        Run(then);
        return;
    }
    mInWheelchair = 1;
    // The request's finish handler is wrapped. When the request finishes, the previous handler
    // runs first, then `then`, then the wheelchair flag is cleared. `then` does not run now.
    const TRequest::Callback previous = mRequest->GetOnFinished();
    const Callback clear = Weakly(&TCuravelPatient::ClearInWheelchair);
    mRequest->SetOnFinished([previous, then, clear](const RequestPtr& request) {
        RunInOrder3([&previous, &request] { if (previous) previous(request); }, then, clear);
    });
}

void TCuravelPatient::FinishRequestOfKind(int kind, Callback then) {
    // The request is finished only when its item kind matches. The continuation runs in either
    // case.
    if (mRequest && KindOf(mRequest) == kind) mRequest->Finish();
    Run(then);
}

void TCuravelPatient::FinishRequest(Callback then) {
    if (mRequest) mRequest->Finish();
    Run(then);
}

void TCuravelPatient::FinishHealing() {
    // The patience bar goes home and is hidden, and both actions are reset.
    if (mPatience) {
        mPatience->ReturnToHome();
        mPatience->Show(false);
    }
    SetAction(EAction::None, EAction::None);
}

bool TCuravelPatient::NodeNameLacksPrefix(const NodePtr& node, const std::string& text) {
    if (!node) return true;
    // A null node counts as lacking the prefix. A name shorter than the text never matches, so
    // "Roo" checked against "Room" returns true.
    return node->mName.compare(0, text.size(), text) != 0;
}
