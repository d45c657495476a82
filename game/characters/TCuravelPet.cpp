/*
 * A pet that waits, then walks from its home node to a random room visitor spot and on between
 * such spots, going into a room only when that room will take it. Update counts the wait down only
 * while the pet stands unsettled, and when it runs out picks a target with ChooseTarget and starts
 * a walk. OnNode, the walk's node handler, moves the clip into a room's visitor part when it
 * passes that room's door, or refuses and stops the walk. It settles the pet and registers it with
 * the room when the walk ends inside it. Release walks it home, and SetOwner must give it a home
 * node before Update will move it.
 */
#include "game/characters/TCuravelPet.h"

#include "foundation/CRandom.h"
#include "game/characters/TCuravelPatient.h"
#include "game/characters/TCuravelStaff.h"
#include "game/characters/WanderNodes.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TItem.h"
#include "game/world/TRequest.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TGraph.h"

using WanderNodes::RandomWait;

std::shared_ptr<TCuravelPet> TCuravelPet::Create(const std::shared_ptr<IGame>& owner,
                                                 const ClipPtr& clip) {
    // Null when SetupPet fails; the shared template hands the new object in as its own weak self.
    return CuravelStaff::Create<TCuravelPet, &TCuravelPet::SetupPet>(owner, clip);
}

bool TCuravelPet::SetupPet(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& owner,
                           const ClipPtr& clip) {
    // Pets walk by the intruder's record.
    if (!CuravelStaff::Setup(*this, self, owner, clip, "Intruder")) return false;
    // The first wait is span 10 on base 15, so from 15 to about 25 seconds.
    mWaitTime = RandomWait(10.0f, 15.0f);
    // The pet starts unsettled and outside any room; SetOwner later marks it as in its home room.
    mSettled = 0;
    mInRoom = 0;
    BuildHitMapFromClip(GetAnimationClip());
    // The handler lives in the pet itself, so `this` outlives it.
    SetNodeHandler([this](const std::shared_ptr<TCharacter>&, const NodePtr& from,
                          const NodePtr& reached,
                          const NodePtr& next) { return OnNode(from, reached, next); });
    return true;
}

void TCuravelPet::Update(float dt) {
    TCharacter::Update(dt);
    // The wait runs only while the pet stands unsettled, so a settled pet stays put until Release
    // clears mSettled.
    if (!IsMoving() && !mSettled) mWaitTime -= dt;
    // Nothing starts until the wait goes negative, and never without a clip or a home node, so
    // SetOwner has to run first.
    if (mSettled || IsMoving() || mWaitTime >= 0.0f || !mClip || !mHomeNode) return;
    // The next pause is from 1 to about 4 seconds.
    mWaitTime = RandomWait(3.0f, 1.0f);
    // First outing: the pet is put on the home node and only then sent off; with no visitor spot
    // anywhere it simply waits again.
    if (!mTarget) {
        const NodePtr target = ChooseTarget(nullptr, false);
        if (!target) return;
        PlaceAtNode(mHomeNode);
        MoveTo(target, nullptr);
        mTarget = target;
        return;
    }
    // Later walks exclude the current target, so the pet never picks the spot it was already
    // heading to.
    mTarget = ChooseTarget(mTarget, false);
    MoveTo(mTarget, nullptr);
}

TCharacter::NodePtr TCuravelPet::ChooseTarget(const NodePtr& exclude, bool enterableOnly) const {
    const std::shared_ptr<Engine::Scene> scene = mClip ? mClip->GetScene() : nullptr;
    // Without a clip, a scene or a graph there is nothing to choose.
    if (!scene || scene->GetGraphs().empty()) return nullptr;
    const std::shared_ptr<IGame> owner = GetOwner();
    WanderNodes::NodeList candidates;
    for (const NodePtr& node : scene->GetGraphs().front().GetAllNodes()) {
        // Only visitor spots pass: "Room03Visitor" is a room node but not a door, while
        // "Room03Def" is a door.
        const bool visitorSpot =
            !WanderNodes::IsRoomNode(node, true) && WanderNodes::IsRoomNode(node, false);
        if (!visitorSpot || node == exclude || node == mHomeNode) continue;
        // Spots whose number has no room in the session are skipped.
        if (!WanderNodes::GetRoomOfNode(owner, node)) continue;
        if (enterableOnly && !CanEnterRoom(node)) continue;
        candidates.push_back(node);
    }
    return WanderNodes::PickRandom(candidates);
}

bool TCuravelPet::CanEnterRoom(const NodePtr& node) const {
    // A null node passes this check and then finds no room, so it is admitted below.
    if (!WanderNodes::IsRoomNode(node, false)) return false;
    const std::shared_ptr<TCuravelRoom> room = WanderNodes::GetRoomOfNode(GetOwner(), node);
    // A room node with no matching room in the session does not block the pet.
    if (!room) return true;
    // Closed doors, or a pet already registered there, refuse it.
    if (room->AreDoorsClosed() || room->GetPet()) return false;
    const auto patient = std::dynamic_pointer_cast<TCuravelPatient>(room->GetOccupant());
    // An empty room, or one held by something other than a patient, refuses it.
    if (!patient) return false;
    const std::shared_ptr<TRequest> stay = patient->GetStayTarget();
    if (stay && !stay->IsClosed()) {
        // An open need of the patient that the nurse does not carry in.
        const std::shared_ptr<TItem> item = stay->GetItem();
        if (!item || !item->IsCarriedCategory()) return false;
    }
    // Even with its needs covered, the patient must be in its InRoom state.
    return patient->GetState() == EPatientState::InRoom;
}

void TCuravelPet::LeaveRoom() {
    const std::shared_ptr<Engine::Scene> scene = WanderNodes::GetScreenScene(GetOwner());
    const ClipPtr root = scene ? scene->GetRootClip() : nullptr;
    // The clip goes under the screen scene's "Characters" child at its current world position;
    // without that layer it stays where it is.
    WanderNodes::MoveClipTo(mClip, root ? root->FindChild("Characters") : nullptr);
    // The room state is cleared even when the clip could not move.
    mInRoom = 0;
    mRoom.reset();
}

bool TCuravelPet::OnNode(const NodePtr& from, const NodePtr& reached, const NodePtr& next) {
    const std::shared_ptr<IGame> owner = GetOwner();
    const std::shared_ptr<TCuravelRoom> fromRoom = WanderNodes::GetRoomOfNode(owner, from);
    const bool fromDoor = WanderNodes::IsRoomNode(from, true);
    // Entering means the pet was outside any room and has just passed a door of the room its
    // target belongs to.
    const bool entering =
        !mInRoom && fromDoor && fromRoom == WanderNodes::GetRoomOfNode(owner, mTarget);
    // Leaving means the pet was inside, passed a door and reached a node that is not a door; a
    // null reached node counts as a door here.
    const bool leaving = mInRoom && fromDoor && !WanderNodes::IsRoomNode(reached, true);
    if (leaving) {
        LeaveRoom();
    } else if (entering && fromRoom) {
        if (!CanEnterRoom(from)) {
            // Refused: it stops at the node after the door and chooses again.
            mInRoom = 0;
            mRoom.reset();
            mWaitTime = RandomWait(4.0f, 1.0f);
            // False stops the walk, and mTarget is kept, so Update's next pick excludes this
            // room's spot; the retry comes after 1 to about 5 seconds.
            return false;
        }
        // The clip joins the room's visitor part at its current world position.
        WanderNodes::MoveClipTo(mClip, fromRoom->GetVisitorPart());
        mInRoom = 1;
        mRoom = fromRoom;
    }
    // The last node of the walk reached inside the room that took it.
    const std::shared_ptr<TCuravelRoom> room = mRoom.lock();
    // It settles only on the final node (no next) inside the room it entered; the settled flag
    // then stops Update's wait.
    if (mInRoom && !next && room && WanderNodes::GetRoomOfNode(owner, reached) == room) {
        mSettled = 1;
        // Release clears this registration later, but only while it is still this pet.
        room->SetPet(std::static_pointer_cast<TCuravelPet>(GetSelf()));
    }
    return true;
}

void TCuravelPet::SetOwner(const NodePtr& node) {
    mHomeNode = node;
    const std::shared_ptr<TCuravelRoom> room = WanderNodes::GetRoomOfNode(GetOwner(), node);
    // The pet counts as in a room even when the node maps to none; only a found room becomes mRoom
    // and takes the clip.
    mInRoom = 1;
    if (!room) return;
    mRoom = room;
    WanderNodes::MoveClipTo(mClip, room->GetVisitorPart());
}

void TCuravelPet::Release() {
    // A call mid-walk or before any outing is dropped, not deferred.
    if (!mTarget || IsMoving()) return;
    // mInRoom and mRoom stay as they are here, for OnNode to update on the way home.
    MoveTo(mHomeNode, nullptr);
    // Only its own registration: a room that refused it may hold another pet.
    const std::shared_ptr<TCuravelRoom> room = WanderNodes::GetRoomOfNode(GetOwner(), mTarget);
    if (room && room->GetPet().get() == this) room->SetPet(nullptr);
    mTarget = nullptr;
    // The rest after a release is 35 to about 55 seconds.
    mWaitTime = RandomWait(20.0f, 35.0f);
    // Unsettled again, so Update's wait runs once the walk home stops.
    mSettled = 0;
}
