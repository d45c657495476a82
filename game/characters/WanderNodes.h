#pragma once
// Graph look-ups shared by the wandering characters and the patient's
// moves: nodes by id, a random pick, the room nodes ("RoomNNDef" doors and
// "RoomNNVisitor" spots) and moving a clip to a new parent where it stands.
#include <memory>
#include <string>
#include <vector>

class IGame;
class TCuravelRoom;

namespace Engine {
class Clip;
class Scene;
struct TGraphNode;
}  // namespace Engine

namespace WanderNodes {

using NodePtr = std::shared_ptr<Engine::TGraphNode>;
using NodeList = std::vector<NodePtr>;

// The nodes with that id in the scene's first graph, under `mask`, in graph
// order; none without a scene or a graph.
NodeList FindNodes(const std::shared_ptr<Engine::Scene>& scene, const std::string& id,
                   unsigned mask);
// The scene of the owner's game screen; empty without one.
std::shared_ptr<Engine::Scene> GetScreenScene(const std::shared_ptr<IGame>& owner);
// Element Rand() % size; empty for an empty list (no draw then).
NodePtr PickRandom(const NodeList& nodes);
// Rand() / 32766 × span + base: the divisor lets a draw pass 1 slightly.
float RandomWait(float span, float base);

// The number at id characters 4-5 of a door or visitor node; -1 when the
// node is neither or those characters are not two digits.
int GetRoomNumber(const NodePtr& node);
// True for an empty node and a door node, and for a visitor spot unless
// `doorOnly`.
bool IsRoomNode(const NodePtr& node, bool doorOnly);
// The treatment room of a door or visitor node; empty otherwise.
std::shared_ptr<TCuravelRoom> GetRoomOfNode(const std::shared_ptr<IGame>& owner,
                                            const NodePtr& node);

// Reads the clip's world position, moves it under `parent` and puts it back
// there. Nothing without a clip or a parent.
void MoveClipTo(const std::shared_ptr<Engine::Clip>& clip,
                const std::shared_ptr<Engine::Clip>& parent);

}  // namespace WanderNodes
