/*
 * Node helpers for the wandering characters. Room nodes are known by the shape of their id alone,
 * "RoomNNDef" for doors and "RoomNNVisitor" for visitor spots, and their two digits select a room
 * of the current session. The other helpers pick at random, draw waits and re-parent a clip
 * without moving it on screen.
 */
#include "game/characters/WanderNodes.h"

#include <cctype>

#include "foundation/CRandom.h"
#include "game/shell/IGame.h"
#include "game/shell/TMenuBase.h"
#include "game/world/TCuravel.h"
#include "game/world/TCuravelRoom.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TGraph.h"

namespace WanderNodes {

namespace {

bool IsDoorId(const std::string& id) {
    // Exactly 9 characters, as in "Room07Def"; HasRoomDigits checks the two middle characters.
    return id.size() == 9 && id.compare(0, 4, "Room") == 0 && id.compare(6, 3, "Def") == 0;
}

bool IsVisitorId(const std::string& id) {
    return id.size() == 13 && id.compare(0, 4, "Room") == 0 && id.compare(6, 7, "Visitor") == 0;
}

// Callers check the id's length first, so index 5 exists.
bool HasRoomDigits(const std::string& id) {
    return std::isdigit(static_cast<unsigned char>(id[4])) &&
           std::isdigit(static_cast<unsigned char>(id[5]));
}

}  // namespace

NodeList FindNodes(const std::shared_ptr<Engine::Scene>& scene, const std::string& id,
                   unsigned mask) {
    if (!scene || scene->GetGraphs().empty()) return {};
    return scene->GetGraphs().front().GetNodes(id, mask);
}

std::shared_ptr<Engine::Scene> GetScreenScene(const std::shared_ptr<IGame>& owner) {
    const std::shared_ptr<TMenuBase> screen = owner ? owner->GetScreen() : nullptr;
    return screen ? screen->GetScene() : nullptr;
}

NodePtr PickRandom(const NodeList& nodes) {
    if (nodes.empty()) return nullptr;
    // The modulo gives an index from 0 to size - 1.
    return nodes[static_cast<size_t>(Engine::Rand()) % nodes.size()];
}

float RandomWait(float span, float base) {
    return static_cast<float>(Engine::Rand()) / 32766.0f * span + base;
}

int GetRoomNumber(const NodePtr& node) {
    if (!node) return -1;
    const std::string& id = node->mId;
    if (!IsDoorId(id) && !IsVisitorId(id)) return -1;
    if (!HasRoomDigits(id)) return -1;
    // "Room12Visitor" gives 12 and "Room07Def" gives 7.
    return (id[4] - '0') * 10 + (id[5] - '0');
}

bool IsRoomNode(const NodePtr& node, bool doorOnly) {
    // A null node counts as a room node, and as a door too.
    if (!node) return true;
    if (GetRoomNumber(node) < 0) return false;
    return !doorOnly || IsDoorId(node->mId);
}

std::shared_ptr<TCuravelRoom> GetRoomOfNode(const std::shared_ptr<IGame>& owner,
                                            const NodePtr& node) {
    const int number = GetRoomNumber(node);
    // Only a TCuravel session has rooms; any other game gives none.
    const auto session = std::dynamic_pointer_cast<TCuravel>(owner);
    if (number < 0 || !session) return nullptr;
    return session->FindRoom(number);
}

void MoveClipTo(const std::shared_ptr<Engine::Clip>& clip,
                const std::shared_ptr<Engine::Clip>& parent) {
    if (!clip || !parent) return;
    // Held here: the old parent may hold the last reference.
    const std::shared_ptr<Engine::Clip> moved = clip;
    const Engine::Vector2 position = moved->GetWorldPositionV();
    if (const auto old = moved->GetParent()) old->RemoveChild(moved);
    parent->AddChild(moved);
    moved->SetWorldPositionV(position);
}

}  // namespace WanderNodes
