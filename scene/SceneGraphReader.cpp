// The "graph" element: a waypoint graph of "node" elements with their
// "neighbour" links. It belongs to the scene, wherever in the trees it is.
#include "foundation/XMLParser.h"
#include "scene/Scene.h"

namespace Engine {

void Scene::HandleGraph(const XMLItem& item, const std::shared_ptr<Clip>&, int) {
    ParseGraph(item);
}

void Scene::ParseGraph(const XMLItem& item) {
    TGraph graph;
    std::string name;
    item.GetAttributeString("name", name);
    graph.SetName(name);
    XMLItem child(false);
    while (NextItem(child)) {
        if (child.mType == XMLItemType::End && child.NameIs("graph")) break;
        if (child.mType != XMLItemType::Start) continue;
        auto node = std::make_shared<TGraphNode>();
        ParseGraphNode(child, *node);
        graph.AddNode(node);  // refused without a name or with a taken one
    }
    graph.ScaleWeightsByDistance();
    mGraphs.push_back(std::move(graph));
}

void Scene::ParseGraphNode(const XMLItem& item, TGraphNode& node) {
    item.GetAttributeString("name", node.mName);
    item.GetAttributeString("id", node.mId);
    ReadFloatAttribute(item, "transx", node.mX, 0.0f);
    ReadFloatAttribute(item, "transy", node.mY, 0.0f);
    ParseGroupMask(item, "group", node.mGroups, 0xFFFFFFFFu);
    // Up to this element's own end, so that a child of another name cannot
    // swallow the rest of the graph.
    const std::string element = item.mName;
    XMLItem child(false);
    while (NextItem(child)) {
        if (child.mType == XMLItemType::End && child.NameIs(element.c_str())) break;
        if (child.mType != XMLItemType::Start || !child.NameIs("neighbour")) continue;
        auto link = std::make_shared<TGraphNeighbour>();
        if (!ReadStringAttribute(child, "name", link->mTarget)) continue;
        ReadFloatAttribute(child, "weight", link->mWeight, 0.0f);
        ParseGroupMask(child, "group", link->mGroups, 0xFFFFFFFFu);
        node.mNeighbours.push_back(link);
    }
}

}  // namespace Engine
