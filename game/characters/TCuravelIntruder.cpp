/*
 * Runs the intruder's wandering off a wait timer. The timer counts down only while it stands and
 * has not been stopped. When the timer expires, an intruder outside (no target) enters at a
 * ground-floor entrance and walks to an "Intruder" spot; one already inside walks to another spot.
 * SendOut walks it to an entrance, clears the target and releases the stop, so a later expiry
 * brings it back in.
 */
#include "game/characters/TCuravelIntruder.h"

#include "foundation/CRandom.h"
#include "game/characters/TCuravelStaff.h"
#include "game/characters/WanderNodes.h"
#include "scene/Clip.h"
#include "scene/TGraphNode.h"

using WanderNodes::RandomWait;

std::shared_ptr<TCuravelIntruder> TCuravelIntruder::Create(const std::shared_ptr<IGame>& owner,
                                                           const ClipPtr& clip) {
    return CuravelStaff::Create<TCuravelIntruder, &TCuravelIntruder::SetupIntruder>(owner, clip);
}

bool TCuravelIntruder::SetupIntruder(const std::weak_ptr<TCharacter>& self,
                                     const std::weak_ptr<IGame>& owner, const ClipPtr& clip) {
    if (!CuravelStaff::Setup(*this, self, owner, clip, "Intruder")) return false;
    mWaitTime = RandomWait(20.0f, 5.0f);
    mStopped = 0;
    // The hit map is built from the animation clip that the set-up chose.
    BuildHitMapFromClip(GetAnimationClip());
    return true;
}

TCharacter::NodePtr TCuravelIntruder::ChooseIntruderNode(const NodePtr& exclude) const {
    const WanderNodes::NodeList nodes =
        WanderNodes::FindNodes(mClip ? mClip->GetScene() : nullptr, "Intruder", GetGroupMask());
    if (nodes.empty()) return nullptr;
    size_t index = static_cast<size_t>(Engine::Rand()) % nodes.size();
    // With three nodes, for example, drawing index 2 when node 2 is `exclude` moves to index 0.
    // With a single node, `exclude` may still be returned.
    if (nodes[index] == exclude && nodes.size() >= 2) index = (index + 1) % nodes.size();
    return nodes[index];
}

TCharacter::NodePtr TCuravelIntruder::ChooseEntranceNode() const {
    // The ground floor's: the first seven characters of a name name its floor.
    WanderNodes::NodeList entrances;
    for (const NodePtr& node :
         WanderNodes::FindNodes(mClip ? mClip->GetScene() : nullptr, "Entrance", GetGroupMask()))
        if (node->mName.compare(0, 7, "Floor00") == 0) entrances.push_back(node);
    return WanderNodes::PickRandom(entrances);
}

void TCuravelIntruder::Update(float dt) {
    TCharacter::Update(dt);
    // The timer runs only while it stands and has not been stopped.
    if (!IsMoving() && !mStopped) mWaitTime -= dt;
    // Nothing happens until the wait has dropped below zero.
    if (mStopped || IsMoving() || mWaitTime >= 0.0f || !mClip) return;
    // A new wait is drawn before any choice, so a failed entry below simply waits again.
    mWaitTime = RandomWait(10.0f, 15.0f);
    if (!mTarget) {
        // Outside: without an entrance or a spot it stays out and waits again.
        const NodePtr entrance = ChooseEntranceNode();
        const NodePtr spot = ChooseIntruderNode(entrance);
        if (!entrance || !spot) return;
        PlaceAtNode(entrance);
        MoveTo(spot, nullptr);
        mTarget = spot;
        return;
    }
    mTarget = ChooseIntruderNode(mTarget);
    MoveTo(mTarget, nullptr);
}

void TCuravelIntruder::SendOut() {
    // While outside or walking this does nothing, and the stop stays set.
    if (!mTarget || IsMoving()) return;
    MoveTo(ChooseEntranceNode(), nullptr);
    mTarget = nullptr;
    mStopped = 0;
}
