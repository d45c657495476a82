/*
 * Finds the graph nodes of a given id in the scene on the owner's current screen, filtered by that
 * scene's group mask or by all groups when there is no scene, and narrows node lists to one floor,
 * the first seven characters of a node name, keeping the full list when no node matches.
 */
#include "game/characters/ErrandNodes.h"

#include "game/characters/TCuravelPatient.h"
#include "scene/Scene.h"

namespace ErrandNodes {

unsigned GroupMask(const std::shared_ptr<IGame>& owner) {
    const auto scene = WanderNodes::GetScreenScene(owner);
    return scene ? scene->GetGroupMask() : 0xFFFFFFFFu;
}

NodeList Find(const std::shared_ptr<IGame>& owner, const std::string& id) {
    const auto scene = WanderNodes::GetScreenScene(owner);
    return WanderNodes::FindNodes(scene, id, GroupMask(owner));
}

std::string FloorOf(const NodePtr& node) {
    return node ? node->mName.substr(0, 7) : std::string();
}

NodeList OnFloor(const NodeList& nodes, const std::string& floor) {
    if (floor.empty()) return nodes;
    NodeList kept;
    for (const auto& node : nodes)
        if (!TCuravelPatient::NodeNameLacksPrefix(node, floor)) kept.push_back(node);
    return kept.empty() ? nodes : kept;
}

}  // namespace ErrandNodes
