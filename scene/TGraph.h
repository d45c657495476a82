#pragma once
// A waypoint graph: named nodes in file order and the cheapest-path search
// that characters walk by. Node order settles every tie of the search.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "scene/TGraphNode.h"

namespace Engine {

class TGraph {
public:
    using NodePtr = std::shared_ptr<TGraphNode>;
    using NodeList = std::vector<NodePtr>;

    const std::string& GetName() const { return mName; }
    void SetName(const std::string& name) { mName = name; }

    // Refuses a null node, an unnamed one and a name already in the graph.
    bool AddNode(const NodePtr& node);
    // Run once after the last node: every link's weight times the distance
    // to its target (a missing target keeps the weight); weights below 0 and
    // NaN become 0, so a search can never come back to a closed node.
    void ScaleWeightsByDistance();

    // Every node, in the order added.
    const NodeList& GetAllNodes() const { return mNodes; }
    NodePtr FindNodeByName(const std::string& name) const;

    // Appends, in graph order, the nodes whose id is `id` and whose groups
    // meet `mask`.
    void FindNodes(NodeList& out, const std::string& id, uint32_t mask) const;
    NodeList GetNodes(const std::string& id, uint32_t mask) const;

    // Appends the cheapest path start ... goal over nodes and links that
    // share a bit with start, goal and `mask`; nothing when start is goal,
    // either is missing or the goal cannot be reached.
    void FindShortestPath(NodeList& out, const NodePtr& start, const NodePtr& goal,
                          uint32_t mask) const;
    NodeList FindPath(const NodePtr& start, const NodePtr& goal, uint32_t mask) const;

private:
    // A link to an existing node, by index; its groups are those of the
    // link and of its target, since a search needs both.
    struct Link {
        int mTarget;
        float mWeight;
        uint32_t mGroups;
    };

    // Builds the index form of the links when nodes were added since.
    void Resolve() const;
    int IndexOf(const NodePtr& node) const;

    std::string mName;
    NodeList mNodes;
    std::map<std::string, NodePtr> mNodesByName;

    // The links of node i are mLinks[mFirstLink[i] .. mFirstLink[i + 1]).
    // Rebuilt when nodes are added or weights scaled, since the graph is only
    // read once loaded.
    mutable std::vector<int> mFirstLink;
    mutable std::vector<Link> mLinks;
    mutable std::unordered_map<const TGraphNode*, int> mIndexByNode;
    mutable bool mResolved = false;
};

}  // namespace Engine
