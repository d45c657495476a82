#include "scene/TGraph.h"

#include <cmath>
#include <functional>
#include <queue>
#include <utility>

namespace Engine {

namespace {
// The distance of a node no link has reached yet; such a node is never chosen.
constexpr float kUnreached = 1e20f;
}  // namespace

bool TGraph::AddNode(const NodePtr& node) {
    if (!node || node->mName.empty()) return false;
    if (!mNodesByName.emplace(node->mName, node).second) return false;
    mNodes.push_back(node);
    mResolved = false;
    return true;
}

void TGraph::ScaleWeightsByDistance() {
    for (const NodePtr& node : mNodes) {
        for (const auto& link : node->mNeighbours) {
            if (!link) continue;
            const NodePtr target = FindNodeByName(link->mTarget);
            if (target) {
                const float dx = target->mX - node->mX;
                const float dy = target->mY - node->mY;
                link->mWeight *= std::sqrt(dx * dx + dy * dy);
            }
            // A negative cost would let a search reopen closed nodes and
            // loop its predecessors.
            if (!(link->mWeight >= 0.0f)) link->mWeight = 0.0f;
        }
    }
    mResolved = false;
}

TGraph::NodePtr TGraph::FindNodeByName(const std::string& name) const {
    auto found = mNodesByName.find(name);
    return found != mNodesByName.end() ? found->second : NodePtr();
}

void TGraph::FindNodes(NodeList& out, const std::string& id, uint32_t mask) const {
    for (const NodePtr& node : mNodes)
        if (node->mId == id && (node->mGroups & mask) != 0) out.push_back(node);
}

TGraph::NodeList TGraph::GetNodes(const std::string& id, uint32_t mask) const {
    NodeList out;
    FindNodes(out, id, mask);
    return out;
}

TGraph::NodeList TGraph::FindPath(const NodePtr& start, const NodePtr& goal,
                                  uint32_t mask) const {
    NodeList out;
    FindShortestPath(out, start, goal, mask);
    return out;
}

void TGraph::Resolve() const {
    if (mResolved) return;
    mFirstLink.assign(1, 0);
    mLinks.clear();
    mNodeGroups.clear();
    mIndexByNode.clear();
    for (size_t i = 0; i < mNodes.size(); ++i) {
        mIndexByNode.emplace(mNodes[i].get(), static_cast<int>(i));
        mNodeGroups.push_back(mNodes[i]->mGroups);
    }
    for (const NodePtr& node : mNodes) {
        for (const auto& link : node->mNeighbours) {
            if (!link) continue;
            auto target = mNodesByName.find(link->mTarget);
            const int index =
                target != mNodesByName.end() ? mIndexByNode[target->second.get()] : -1;
            mLinks.push_back(Link{index, link->mWeight, link->mGroups});
        }
        mFirstLink.push_back(static_cast<int>(mLinks.size()));
    }
    mResolved = true;
}

int TGraph::IndexOf(const NodePtr& node) const {
    if (!node) return -1;
    auto found = mNodesByName.find(node->mName);
    if (found == mNodesByName.end() || found->second != node) return -1;
    return mIndexByNode.at(node.get());
}

void TGraph::FindShortestPath(NodeList& out, const NodePtr& start, const NodePtr& goal,
                              uint32_t mask) const {
    if (!start || !goal || start == goal) return;
    const uint32_t groups = start->mGroups & goal->mGroups & mask;
    if (groups == 0) return;
    Resolve();
    const int from = IndexOf(start);
    const int to = IndexOf(goal);
    if (from < 0 || to < 0) return;

    const size_t count = mNodes.size();
    std::vector<float> distance(count, kUnreached);
    std::vector<int> previous(count, -1);
    // 0 outside the search (groups missed), 1 open, 2 closed.
    std::vector<uint8_t> state(count, 0);
    for (size_t i = 0; i < count; ++i)
        if (mNodeGroups[i] & groups) state[i] = 1;
    distance[from] = 0.0f;

    // Ordered by (distance, graph order): the same choice as a walk over the
    // open nodes that keeps only strictly smaller distances.
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    open.emplace(0.0f, from);
    bool reached = false;
    while (!open.empty()) {
        const Entry entry = open.top();
        open.pop();
        const int u = entry.second;
        if (state[u] != 1 || entry.first != distance[u]) continue;  // closed or stale
        if (u == to) {
            reached = true;
            break;
        }
        state[u] = 2;
        for (int l = mFirstLink[u]; l < mFirstLink[u + 1]; ++l) {
            const Link& link = mLinks[l];
            const int v = link.mTarget;
            if (v < 0 || state[v] == 0 || (mNodeGroups[v] & link.mGroups & groups) == 0)
                continue;
            const float alt = link.mWeight + distance[u];
            if (distance[v] > alt) {
                distance[v] = alt;
                previous[v] = u;
                if (state[v] == 1) open.emplace(alt, v);
            }
        }
    }
    if (!reached) return;

    // Bounded by the node count, so a predecessor loop cannot run forever.
    std::vector<int> reversed{to};
    for (int at = to; at != from;) {
        at = previous[at];
        if (at < 0 || reversed.size() >= count) return;
        reversed.push_back(at);
    }
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) out.push_back(mNodes[*it]);
}

}  // namespace Engine
