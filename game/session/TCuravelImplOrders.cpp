// The click mapping: the name of what was clicked becomes one order of the
// nurse, with its node, its handler and its badge, or is refused silently.
#include <functional>
#include <string>

#include "game/characters/TCuravelIntruder.h"
#include "game/characters/TCuravelNurse.h"
#include "game/characters/TCuravelPatient.h"
#include "game/session/TCuravelImpl.h"
#include "game/session/TQueuedAction.h"
#include "game/shell/TGameBase.h"
#include "game/shell/TTutorial.h"
#include "game/world/TCuravelRoom.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TGraphNode.h"

namespace {

// The queue limit while a tutorial step exists, even a hidden one.
const size_t kTutorialQueueLimit = 1;
const size_t kQueueLimit = 20;
// The library symbol copied under "RequestQueue" as the badge of each queued order.
const char kBadgeTemplate[] = "_library.RequestQueueTemplate";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// "Room" + two decimal digits + "Def": the room's number; -1 otherwise.
int RoomKey(const std::string& name) {
    if (name.size() != 9 || name.compare(0, 4, "Room") != 0 || name.compare(6, 3, "Def") != 0 ||
        !IsDigit(name[4]) || !IsDigit(name[5]))
        return -1;
    return (name[4] - '0') * 10 + (name[5] - '0');
}

// The caller passes the prefix length. A name shorter than the prefix simply fails the compare.
bool HasPrefix(const std::string& name, const char* prefix, size_t length) {
    return name.compare(0, length, prefix) == 0;
}

// Compares against the room's def node id, which is what the tutorial step names for rooms.
bool NodeIdIs(const std::shared_ptr<TCuravelRoom>& room, const std::string& id) {
    const auto node = room ? room->GetDefNode() : nullptr;
    return node && node->mId == id;
}

}  // namespace

// A hidden step does not count as active, so clicks are not filtered while it is hidden.
bool TCuravelImpl::IsTutorialActive() const {
    return mTutorial && mTutorial->HasCurrentStep() && !mTutorial->IsCurrentStepHidden();
}

// Queues the order named prefix + "At" + node name + suffix, with its badge anchored half the
// character's hit width right of the node and its hit height above it. Without a node nothing is
// queued.
void TCuravelImpl::QueueActionAtNode(const std::string& prefix, const std::string& suffix,
                                     const std::shared_ptr<TCharacter>& who,
                                     const std::shared_ptr<Engine::TGraphNode>& node) {
    if (!node) return;
    const float width = who ? who->GetHitWidth() : 0.0f;
    const float height = who ? who->GetHitHeight() : 0.0f;
    // Above the character's head.
    const auto anchor =
        std::make_shared<Engine::Vector2>(node->mX + width / 2.0f, node->mY - height);
    QueueActionForClip(prefix + "At" + node->mName + suffix, nullptr, anchor);
}

// A click first goes to any badge under the pointer, then passes the tutorial filter and the queue
// limit, and then picks a handler by name. An order is queued only with a handler and a node. The
// queued entry only records mStart; the walk begins when mStart is called.
void TCuravelImpl::QueueActionForClip(const std::string& clipName, const ControlPtr& owner,
                                      const std::shared_ptr<Engine::Vector2>& anchor) {
    if (ToggleBadgeAtPointer()) return;
    std::string name = clipName;
    const int roomKey = RoomKey(name);
    std::shared_ptr<TCuravelRoom> room = roomKey >= 0 ? FindRoom(roomKey) : nullptr;
    if (IsTutorialActive()) {
        const std::string step = mTutorial->GetActiveStepAction();
        if (room) {
            // Either room of a pair satisfies a tutorial step that names the other.
            if (!NodeIdIs(room, step) && !NodeIdIs(room->GetPairedRoom(), step)) return;
        } else if (name != step) {
            return;
        }
    }
    std::shared_ptr<Engine::TGraphNode> node = FindGraphNode(name);
    const size_t limit = mTutorial && mTutorial->HasCurrentStep() ? kTutorialQueueLimit
                                                                    : kQueueLimit;
    // At the limit the click is dropped silently, with no sound.
    if (mActions.size() >= limit) return;

    const std::weak_ptr<TCuravelImpl> weak = mSelf;
    std::function<void()> action;
    using Handler = void (TCuravelImpl::*)();
    static const struct {
        const char* name;
        Handler handler;
    } kSupplies[] = {{"LaundryDef", &TCuravelImpl::OnLaundryAction},
                     {"SyringeDef", &TCuravelImpl::OnSyringeAction},
                     {"ClothesDef", &TCuravelImpl::OnClothesAction},
                     {"PharmacyDef", &TCuravelImpl::OnPharmacyAction},
                     {"ChartDef", &TCuravelImpl::OnChartAction},
                     {"FlowerBasketDef", &TCuravelImpl::OnFlowerBasketAction},
                     {"TrashDef", &TCuravelImpl::OnTrashAction},
                     {"AirConditionerDef", &TCuravelImpl::OnAirConditionerAction},
                     {"PillsDef", &TCuravelImpl::OnPillsAction},
                     {"FirstAidKitDef", &TCuravelImpl::OnFirstAidKitAction},
                     {"MopDef", &TCuravelImpl::OnMopAction},
                     {"IceCreamDef", &TCuravelImpl::OnIceCreamAction}};
    if (roomKey >= 0) {
        // A room number without a room has no handler.
        if (!room) return;
        const auto occupant = std::dynamic_pointer_cast<TCuravelPatient>(room->GetOccupant());
        const std::shared_ptr<TCuravelRoom> pair = room->GetPairedRoom();
        // Clicking the room of a companion patient redirects the order to the paired room, and the
        // order takes that room's node id as its name.
        if (occupant && occupant->GetState() == EPatientState::Companion && pair) {
            room = pair;
            node = pair->GetDefNode();
            name = node ? node->mId : std::string();
        }
        action = [weak, room] {
            if (const auto session = weak.lock()) session->OnRoomAction(room);
        };
    } else if (HasPrefix(name, "PatientAt", 9)) {
        // The patient is the one being dragged at click time, not when the order runs.
        node = FindGraphNodeByName(name.substr(9));
        const std::shared_ptr<TCuravelPatient> patient = mDraggedPatient.lock();
        action = [weak, patient] {
            if (const auto session = weak.lock()) session->UseFirstAidKitOnPatient(patient);
        };
    } else if (HasPrefix(name, "IntruderAt", 10)) {
        node = FindGraphNodeByName(name.substr(10));
        const std::shared_ptr<TCuravelIntruder> intruder = mPickedIntruder;
        // Captures the intruder but not the session, so SendOut runs even if the session is gone.
        action = [intruder] {
            if (intruder) intruder->SendOut();
        };
    } else if (HasPrefix(name, "AdhdAt", 6)) {
        node = FindGraphNodeByName(name.substr(6));
        const std::shared_ptr<TCuravelPatient> patient = mPickedRunner;
        action = [weak, patient] {
            if (const auto session = weak.lock()) session->SendPatientToPendingRoom(patient);
        };
    } else {
        for (const auto& supply : kSupplies)
            if (name == supply.name) action = Bind(supply.handler);
        if (!action) return;
    }
    // Also drops rooms whose def node is missing, after their action was built.
    if (!node) return;

    auto entry = std::make_shared<TQueuedAction>();
    entry->mName = name;
    const std::shared_ptr<Engine::Scene> scene = GetScene();
    const ClipPtr root = scene ? scene->GetRootClip() : nullptr;
    const ClipPtr queue = root ? root->FindChild("RequestQueue") : nullptr;
    const ClipPtr symbol = scene ? scene->FindClip(kBadgeTemplate) : nullptr;
    if (queue && symbol) {
        entry->mBadge = queue->AddChildClip(symbol);
        // Pre-increment gives each badge a distinct suffix starting at 1.
        if (entry->mBadge) entry->mBadge->SetName(symbol->GetName() + std::to_string(++mBadgeSerial));
    }
    entry->mOwner = owner;
    if (anchor) entry->mAnchor = *anchor;
    entry->mStart = [weak, node, action] {
        if (const auto session = weak.lock()) session->WalkToFrontAction(node, action);
    };
    if (const std::shared_ptr<TGameBase> screen = mScreen.lock())
        screen->PlaySound("SOUND_H_ADD_TASK");
    mActions.push_back(entry);
    RefreshActionBadges();
}

// Starts the nurse toward the front order's node. On arrival the action is completed through
// CompleteFrontAction.
void TCuravelImpl::WalkToFrontAction(const std::shared_ptr<Engine::TGraphNode>& node,
                                     const std::function<void()>& action) {
    if (!mNurse || mActions.empty()) return;
    const std::weak_ptr<TCuravelImpl> weak = mSelf;
    const bool walking = mNurse->MoveTo(node, [weak, action] {
        if (const auto session = weak.lock()) session->CompleteFrontAction(action);
    });
    if (walking) return;
    // No path: the order is dropped, so the queue behind it still moves.
    const std::shared_ptr<TQueuedAction> front = mActions.front();
    TCharacter::Log(3, mNurse.get(), "order \"%s\" dropped: its node cannot be reached",
                    front ? front->mName.c_str() : "");
    if (front) front->mCancelled = true;
    // Completing with no action, and the cancelled flag set, pops the order without running it.
    CompleteFrontAction(nullptr);
}
