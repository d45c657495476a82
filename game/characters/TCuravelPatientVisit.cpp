// The call for a visitor: a free visitor walks into the patient's room for
// a random time and leaves by the way out kept in mOnRequestDone.
#include "foundation/CRandom.h"
#include "game/characters/ErrandNodes.h"
#include "game/characters/TCuravelPatient.h"
#include "game/characters/TCuravelVisitor.h"
#include "game/world/TCuravel.h"
#include "game/world/TCuravelRoom.h"
#include "scene/Clip.h"

namespace {

// Item kind whose request is finished when the visitor has left.
constexpr int kVisitorKind = 6;

struct VisitNodes {
    ErrandNodes::NodeList entrances, doors, spots;
};

// Entrance nodes are searched even without a room. Door and spot nodes are named after the room's
// clip, e.g. clip "Room03" gives "Room03Def" and "Room03Visitor".
VisitNodes FindVisitNodes(const std::shared_ptr<IGame>& owner,
                          const std::shared_ptr<TCuravelRoom>& room) {
    VisitNodes nodes;
    const auto clip = room ? room->GetClip() : nullptr;
    nodes.entrances = ErrandNodes::Find(owner, "Entrance");
    if (!clip) return nodes;
    nodes.doors = ErrandNodes::Find(owner, clip->GetName() + "Def");
    nodes.spots = ErrandNodes::Find(owner, clip->GetName() + "Visitor");
    return nodes;
}

}  // namespace

bool TCuravelPatient::HasVisitNodes() const {
    const VisitNodes nodes = FindVisitNodes(GetOwner(), GetRoom());
    return !nodes.entrances.empty() && !nodes.doors.empty() && !nodes.spots.empty();
}

// Without a visitor, the call offers a task and returns true only when the offer is taken, setting
// state Visit only then. With a visitor, it runs the visit and returns false on every path.
bool TCuravelPatient::CallForVisitor(const std::shared_ptr<TCuravelVisitor>& visitor) {
    const std::shared_ptr<TCuravelPatient> self = GetPatientSelf();
    if (!visitor) {
        Log(0, this, "Calling for visitor");
        // Tested before the offer: a visitor engaged without nodes would
        // never leave.
        if (!HasVisitNodes()) {
            Log(3, this, "No \"Entrance\", door or \"Visitor\" nodes for the room; no visit");
            return false;
        }
        const auto game = GetGame();
        if (!game || !game->OfferVisitorTask([self](const std::shared_ptr<TCuravelVisitor>& taker) {
                return self && taker && self->CallForVisitor(taker);
            }))
            return false;
        SetState(EPatientState::Visit);
        return true;
    }

    // Marked busy before the node check, so the failure path can free it through ReleaseCharacter.
    visitor->SetBusy(true);
    const std::shared_ptr<TCuravelRoom> room = GetRoom();
    const VisitNodes nodes = FindVisitNodes(GetOwner(), room);
    const ClipPtr home = visitor->GetClip() ? visitor->GetClip()->GetParent() : nullptr;
    if (nodes.entrances.empty() || nodes.doors.empty() || nodes.spots.empty()) {
        Log(3, this, "No \"Entrance\", door or \"Visitor\" nodes for the room; no visit");
        ReleaseCharacter(visitor, nullptr);
        return false;
    }
    // Visit time is 4 plus up to 8 scaled by Rand(); a Rand() of 16383 gives 4 + 8 × 0.5 = 8.
    const float time = 4.0f + 8.0f * static_cast<float>(Engine::Rand()) / 32766.0f;
    using WanderNodes::PickRandom;

    // The way out, built when it runs: the patient keeps it, so it holds
    // the patient weakly until then. The way in stops once it has started.
    const auto leaving = std::make_shared<bool>(false);
    const std::weak_ptr<TCuravelPatient> weak = self;
    // The way-out nodes are drawn now, at call time, not when the way out runs.
    const NodePtr o2Node = PickRandom(nodes.spots);
    const NodePtr o4Node = PickRandom(nodes.entrances);
    // Sets `leaving` first so any way-in step not yet run is skipped. Then it opens the doors,
    // walks to a spot, moves the clip home, walks to an entrance, frees the visitor and restores
    // the state.
    mOnRequestDone = [weak, leaving, visitor, home, o2Node, o4Node] {
        const auto patient = weak.lock();
        if (!patient) return;
        *leaving = true;
        const Callback o6 = [patient] {
            // A patient lost meanwhile stays lost.
            if (patient->mState != EPatientState::Visit) return;
            // The state is InRoom before the visitor request is finished.
            RunInOrder2([patient] { patient->SetState(EPatientState::InRoom); },
                        [patient] { patient->FinishRequestOfKind(kVisitorKind, nullptr); });
        };
        const Callback o5 = [patient, visitor, o6] { patient->ReleaseCharacter(visitor, o6); };
        const Callback o4 = [patient, visitor, o4Node, o5] {
            patient->RecallCharacter(visitor, o4Node, o5);
        };
        const Callback o3 = [patient, visitor, home, o4] {
            patient->MoveVisitorClip(visitor, home, o4);
        };
        const Callback o2 = [patient, visitor, o2Node, o3] {
            patient->MoveCharacterTo(visitor, o2Node, o3);
        };
        patient->OpenRoomDoors(o2);
    };

    // The way in.
    const auto unlessLeaving = [leaving](Callback step) -> Callback {
        // The flag is read when the step runs, not when the wrapper is built.
        return [leaving, step] {
            if (!*leaving) step();
        };
    };
    // No continuation: the visit ends only through mOnRequestDone.
    const Callback i6 = unlessLeaving([self, time] { self->StartVisit(time, nullptr); });
    const Callback i5 = unlessLeaving([self, i6] { self->CloseRoomDoors(i6); });
    const NodePtr i4Node = PickRandom(nodes.spots);
    const Callback i4 = unlessLeaving([self, visitor, i4Node, i5] {
        self->MoveCharacterTo(visitor, i4Node, i5);
    });
    // Without a room the part is null, and MoveVisitorClip leaves the clip where it is.
    const ClipPtr part = room ? room->GetVisitorPart() : nullptr;
    const Callback i3 = unlessLeaving([self, visitor, part, i4] {
        self->MoveVisitorClip(visitor, part, i4);
    });
    const NodePtr i2Node = PickRandom(nodes.doors);
    // This first walk is not guarded; the guard takes effect from the clip move on.
    const Callback i2 = [self, visitor, i2Node, i3] {
        self->MoveCharacterTo(visitor, i2Node, i3);
    };
    PlaceCharacterAt(visitor, PickRandom(nodes.entrances), i2);
    return false;
}
