#pragma once
// Waypoint look-ups shared by the patient's errands with staff: the nodes
// of an id under the level scene's group mask, the floor of a node and the
// staff nodes of a floor.
#include <memory>
#include <string>

#include "game/characters/WanderNodes.h"

class IGame;

namespace ErrandNodes {

using WanderNodes::NodeList;
using WanderNodes::NodePtr;

// The nodes with that id in the level scene's first graph, with the scene's
// current group mask; none without a scene.
NodeList Find(const std::shared_ptr<IGame>& owner, const std::string& id);
// The first seven characters of the node's name; empty without a node.
std::string FloorOf(const NodePtr& node);
// The nodes whose name begins with `floor`, in order; the whole list when
// none does or the floor is empty, so a staff member always has a start.
NodeList OnFloor(const NodeList& nodes, const std::string& floor);
// The group mask of the level scene; every group without a scene.
unsigned GroupMask(const std::shared_ptr<IGame>& owner);

}  // namespace ErrandNodes
