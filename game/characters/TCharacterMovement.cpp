// Walking the level's waypoint graph, and the character's side of an
// elevator ride.
#include <algorithm>
#include <vector>

#include "game/characters/TCharacter.h"
#include "game/shell/IGame.h"
#include "game/shell/TMenuBase.h"
#include "game/world/TElevator.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace {

Engine::Vector2 PositionOf(const TCharacter::NodePtr& node) {
    return Engine::Vector2(node->mX, node->mY);
}

// Two decimal digits at `at`, or -1.
int32_t TwoDigits(const std::string& text, size_t at) {
    // Too short a text, or a non-digit at either place, gives -1. An id of "ElevatorShaft"
    // followed by "07" gives shaft 7.
    if (text.size() < at + 2) return -1;
    const char a = text[at];
    const char b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
}

}  // namespace

bool TCharacter::IsElevatorShaftNode(const NodePtr& node) {
    // A prefix test: an id shorter than 13 characters compares unequal.
    return node && node->mId.compare(0, 13, "ElevatorShaft") == 0;
}

int32_t TCharacter::GetShaftNumber(const NodePtr& node) {
    return node ? TwoDigits(node->mId, 13) : -1;
}

int32_t TCharacter::GetShaftFloor(const NodePtr& node) {
    return node ? TwoDigits(node->mId, 20) : -1;
}

void TCharacter::SetClipPosition(const Engine::Vector2& position) {
    if (mClip) mClip->SetWorldPositionV(position);
}

uint32_t TCharacter::GetGroupMask() const {
    const std::shared_ptr<IGame> owner = GetOwner();
    const std::shared_ptr<TMenuBase> screen = owner ? owner->GetScreen() : nullptr;
    const std::shared_ptr<Engine::Scene> scene = screen ? screen->GetScene() : nullptr;
    // Without a screen or scene, every group bit is set, so no node is excluded.
    return scene ? scene->GetGroupMask() : 0xFFFFFFFFu;
}

TCharacter::NodePtr TCharacter::GetNextNode() const {
    // mPath[0] is the node being left, so the one being approached is mPath[1].
    if (mWalking && mPath.size() >= 2) return mPath[1];
    return mNode;
}

bool TCharacter::CheckShafts(const std::vector<NodePtr>& path) const {
    const std::shared_ptr<IGame> owner = GetOwner();
    // Every shaft node must carry both numbers, name an elevator the owner knows and a floor that
    // elevator serves. The first failure logs and stops the check.
    for (const NodePtr& node : path) {
        if (!IsElevatorShaftNode(node)) continue;
        const int32_t number = GetShaftNumber(node);
        const int32_t floor = GetShaftFloor(node);
        if (number < 0 || floor < 0) {
            Log(3, this, "Shaft node %s has no elevator and floor number", node->mName.c_str());
            return false;
        }
        const std::shared_ptr<TElevator> elevator = owner ? owner->GetObjectAt(number) : nullptr;
        if (!elevator) {
            Log(3, this, "No elevator %d for shaft node %s", number, node->mName.c_str());
            return false;
        }
        if (elevator->FindFloorIndex(floor) < 0) {
            Log(3, this, "Elevator %d has no floor %d", number, floor);
            return false;
        }
    }
    return true;
}

bool TCharacter::MoveTo(const NodePtr& target, Callback onArrive) {
    if (mWalking) {
        if (mRidingElevator) {
            // The ride goes on; the new path starts where the cabin is left.
            if (!mPath.empty()) mNode = mPath.front();
        } else if (mWaitingForElevator) {
            // Stop waiting: the queued call finds the character not waiting.
            mNode = mWaitNode;
            mWaitingForElevator = 0;
            mPath.clear();
            mWalking = 0;
        } else {
            // A plain walk re-plans from the node it was heading to.
            mNode = GetNextNode();
        }
        // The old arrival callback is dropped without running.
        mOnArrive = nullptr;
    }
    if (!target) {
        Log(3, this, "Moving to no node");
        return false;
    }
    if (target == mNode) {
        // Already at the target: the callback runs at once and no walk starts.
        if (onArrive) onArrive();
        return true;
    }
    if (!mNode) {
        Log(3, this, "Moving to %s from no node", target->mName.c_str());
        return false;
    }
    const std::shared_ptr<Engine::Scene> scene = mClip ? mClip->GetScene() : nullptr;
    std::vector<NodePtr> path;
    if (scene && !scene->GetGraphs().empty())
        path = scene->GetGraphs().front().FindPath(mNode, target, GetGroupMask());
    if (path.empty()) {
        Log(3, this, "No path from %s to %s", mNode->mName.c_str(), target->mName.c_str());
        return false;
    }
    // Checked before the path is stored, so a bad shaft leaves no walk started.
    if (!CheckShafts(path)) return false;
    mPath.assign(path.begin(), path.end());
    mOnArrive = std::move(onArrive);
    mWalking = 1;
    mWalkPaused = 0;
    return true;
}

void TCharacter::FinishWalk(const NodePtr& node) {
    mNode = node;
    mPath.clear();
    mWalking = 0;
    // Moved out before running, so the callback may start a new MoveTo.
    Callback done = std::move(mOnArrive);
    mOnArrive = nullptr;
    if (done) done();
}

void TCharacter::Update(float dt) {
    // Nothing moves with action None or without a node. A standing character is snapped onto its
    // node each frame.
    if (GetAction() == EAction::None || !mNode) return;
    if (!mWalking) {
        SetClipPosition(PositionOf(mNode));
        return;
    }
    // While waiting or riding, elevator callbacks move the character, not Update.
    if (mWaitingForElevator || mRidingElevator) return;
    // A handler or an arrival callback may drop the last other holder.
    const std::shared_ptr<TCharacter> self = GetSelf();
    // A paused walk consumes no time, so the loop and its arrival checks do not run.
    float remaining = mWalkPaused ? 0.0f : dt;
    // Speed is at least 1, which keeps the division below finite.
    const float speed = std::max(GetSpeed(), 1.0f);
    while (remaining > 0.0f) {
        if (mPath.size() < 2) {
            SetAction(EAction::Idle, 0);
            FinishWalk(mPath.empty() ? mNode : mPath.front());
            return;
        }
        const NodePtr p = mPath[0];
        const NodePtr q = mPath[1];
        const Engine::Vector2 from = PositionOf(p);
        const Engine::Vector2 segment = PositionOf(q) - from;
        const Engine::Vector2 position = mClip ? mClip->GetWorldPositionV() : from;
        // Progress is read back from the clip's position, so the clip's place on the segment is
        // the walk's state.
        float done = (position - from).Length();
        const float length = segment.Length();
        const Engine::Vector2 dir = segment.Normalized();
        done += speed * remaining;
        const bool reached = length <= done;
        if (reached) {
            // Leftover time carries to the next segment. At speed 100 and dt 0.1, with 20 of a
            // 25-long segment done: done becomes 30, 0.05 s is left, and done is clamped to 25.
            remaining = (done - length) / speed;
            done = length;
        } else {
            remaining = 0.0f;
        }
        if (reached && mNodeHandler) {
            const NodePtr after = mPath.size() > 2 ? mPath[2] : nullptr;
            const NodeHandler handler = mNodeHandler;
            // The handler sees the node just left, the one reached and the one after it (null at
            // the end). False stops the walk at the reached node.
            if (!handler(self, p, q, after)) {
                SetClipPosition(from + dir * done);
                if (GetAction() == EAction::Walk || GetAction() == EAction::None)
                    SetAction(EAction::Idle, 0);
                FinishWalk(q);
                return;
            }
            // The handler may have re-planned, placed or stopped the walk.
            if (!mWalking || mPath.size() < 2 || mPath[0] != p || mPath[1] != q) return;
        }
        const bool fromShaft = IsElevatorShaftNode(p);
        const bool toShaft = IsElevatorShaftNode(q);
        // On a plain segment the character faces the segment, moves, and pops the node on arrival,
        // then the loop spends the leftover time.
        if (!fromShaft && !toShaft) {
            SetActionAndDirection(EAction::Walk, DirectionFromVector(dir), 0);
            SetClipPosition(from + dir * done);
            if (reached) mPath.pop_front();
            continue;
        }
        // A segment into a shaft starts waiting at its first shaft node.
        if (!fromShaft) WaitForElevator(q);
        // Waiting ends the update; so does a segment out of a shaft, which
        // moves nothing.
        return;
    }
}

std::function<void(const std::shared_ptr<TElevator>&, int32_t)> TCharacter::AtFloorCallback(
    int32_t destination) const {
    // A weak self, so a queued elevator call does nothing once the character is gone.
    const std::weak_ptr<TCharacter> weak = mSelf;
    return [weak, destination](const std::shared_ptr<TElevator>& elevator, int32_t floor) {
        OnElevatorAtFloor(weak, elevator, floor, destination);
    };
}

void TCharacter::WaitForElevator(const NodePtr& shaftNode) {
    const int32_t number = GetShaftNumber(shaftNode);
    const int32_t start = GetShaftFloor(shaftNode);
    mWaitNode = mPath.front();
    mPath.pop_front();
    while (mPath.size() >= 2 && IsElevatorShaftNode(mPath[1])) mPath.pop_front();
    const int32_t destination = GetShaftFloor(mPath.front());
    mWaitingForElevator = 1;
    SetAction(EAction::Idle, 0);
    const std::shared_ptr<IGame> owner = GetOwner();
    const std::shared_ptr<TElevator> elevator = owner ? owner->GetObjectAt(number) : nullptr;
    if (!elevator) {
        Log(3, this, "No elevator %d to wait for", number);
        return;
    }
    // Queues a call to the start floor. Its callback boards the character toward the destination.
    elevator->AddRequestKind0(start, GetElevatorPriority(), AtFloorCallback(destination));
}

void TCharacter::OnElevatorAtFloor(const std::weak_ptr<TCharacter>& character,
                                   const std::shared_ptr<TElevator>& elevator, int32_t floor,
                                   int32_t destination) {
    if (const auto self = character.lock()) self->BoardElevator(elevator, floor, destination);
}

void TCharacter::OnElevatorRideDone(const std::weak_ptr<TCharacter>& character,
                                    const std::weak_ptr<Engine::Clip>& clip,
                                    const std::shared_ptr<TElevator>& elevator, int32_t floor,
                                    int32_t place) {
    // A rider placed elsewhere has freed its place already, and another
    // rider may hold it now.
    const std::shared_ptr<Engine::Clip> rider = clip.lock();
    // Releases the place only if this rider's clip still occupies it.
    if (elevator && rider && elevator->FindPlaceOfClip(rider) == place)
        elevator->ReleasePlace(place, false);
    if (const auto self = character.lock()) self->ExitElevator(elevator, floor, place);
}

void TCharacter::BoardElevator(const std::shared_ptr<TElevator>& elevator, int32_t floor,
                               int32_t destination) {
    // A stale call is ignored once the character stopped walking or waiting.
    if (!mWalking || !mWaitingForElevator || !elevator) return;
    if (!elevator->HasFreePlaces(1)) {
        // No room: the same call is queued again at this floor, and the character keeps waiting.
        elevator->AddRequestKind0(floor, GetElevatorPriority(), AtFloorCallback(destination));
        return;
    }
    mElevator = elevator;
    mWaitingForElevator = 0;
    // The front is the shaft's last node; a walk that ends in the shaft
    // keeps it, to leave the cabin there.
    if (mPath.size() > 1) mPath.pop_front();
    // The place index is kept for release when leaving or when the ride ends.
    mElevatorPlace = elevator->Board(mClip, 1);
    mRidingElevator = 1;
    SetAction(EAction::Idle, 0);
    const std::weak_ptr<TCharacter> weak = mSelf;
    const std::weak_ptr<Engine::Clip> clip = mClip;
    const int32_t place = mElevatorPlace;
    // A second call takes the cabin to the destination, and OnElevatorRideDone ends the ride.
    elevator->AddRequestKind1(
        destination, GetElevatorPriority(),
        [weak, clip, place](const std::shared_ptr<TElevator>& cabin, int32_t at) {
            OnElevatorRideDone(weak, clip, cabin, at, place);
        });
}

void TCharacter::ExitElevator(const std::shared_ptr<TElevator>& /*elevator*/, int32_t /*floor*/,
                              int32_t /*place*/) {
    // Ignored when the walk was ended or the character was placed meanwhile, since both clear the
    // riding flag.
    if (!mWalking || !mRidingElevator) return;
    mElevator.reset();
    mRidingElevator = 0;
    if (mPath.empty()) return;
    // Puts the clip on the exit node and faces the next segment; Update resumes the walk on the
    // next frame.
    SetClipPosition(PositionOf(mPath.front()));
    if (mPath.size() >= 2) SetDirection(DirectionFromVector(PositionOf(mPath[1]) - PositionOf(mPath[0])));
}

void TCharacter::EndWalk(bool runCallback) {
    mPath.clear();
    mWalking = 0;
    Callback done = std::move(mOnArrive);
    mOnArrive = nullptr;
    if (runCallback && done) done();
}

void TCharacter::LeaveElevator() {
    // Only a live elevator gets its place released.
    if (const std::shared_ptr<TElevator> elevator = mElevator.lock())
        elevator->ReleasePlace(mElevatorPlace, true);
    // Also when the elevator is gone: a stale flag would hold every later walk.
    mRidingElevator = 0;
    mElevator.reset();
    // A queued call stays queued and finds the character no longer waiting.
    mWaitingForElevator = 0;
}

void TCharacter::PlaceAt(float x, float y) {
    // The arrival callback still runs. The node is cleared, so Update idles until the character is
    // placed on a node.
    EndWalk(true);
    mNode.reset();
    LeaveElevator();
    SetClipPosition(Engine::Vector2(x, y));
}

void TCharacter::PlaceAtPoint(const Engine::Vector2& point) {
    PlaceAt(point.x, point.y);
}

void TCharacter::PlaceAtNode(const NodePtr& node) {
    // The node is set before EndWalk, so the arrival callback already sees it.
    mNode = node;
    EndWalk(true);
    LeaveElevator();
    if (node) SetClipPosition(PositionOf(node));
}

void TCharacter::StopAndDetach() {
    // Unlike the Place methods, the arrival callback is dropped without running.
    EndWalk(false);
    mNode.reset();
    LeaveElevator();
}

void TCharacter::PauseWalk() {
    mWalkPaused = 1;
    // ResumeWalk restores no action; the next plain segment in Update sets Walk again.
    SetAction(EAction::Idle, 0);
}

void TCharacter::ResumeWalk() {
    mWalkPaused = 0;
}
