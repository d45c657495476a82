#include "scene/TGraph.h"

#include <cmath>
#include <cstring>

namespace Engine {

namespace {

// The distance of a node no link has reached yet; such a node is never chosen.
constexpr float kUnreached = 1e20f;

// A 4-ary min-heap of nodes keyed by (distance, node index), packed in one
// 64-bit key whose integer order is the pair's order. A node is in the heap
// at most once; a better distance moves it up in place.
class SearchQueue {
public:
    explicit SearchQueue(size_t nodes) : mPlace(nodes, -1) {}

    bool Empty() const { return mHeap.empty(); }
    bool IsClosed(int index) const { return mPlace[index] == kClosed; }

    // Inserts the node, or moves it up when it is queued already.
    void Set(int index, float distance) {
        const uint64_t key = Key(distance, index);
        size_t at;
        if (mPlace[index] < 0) {
            at = mHeap.size();
            mHeap.push_back(key);
        } else {
            at = static_cast<size_t>(mPlace[index]);
        }
        while (at > 0) {
            const size_t parent = (at - 1) / 4;
            if (mHeap[parent] <= key) break;
            Put(at, mHeap[parent]);
            at = parent;
        }
        Put(at, key);
    }

    // The node with the smallest key, taken out and closed.
    int Pop() {
        const int top = IndexOf(mHeap.front());
        mPlace[top] = kClosed;
        const uint64_t last = mHeap.back();
        mHeap.pop_back();
        const size_t size = mHeap.size();
        if (size == 0) return top;
        size_t at = 0;
        for (;;) {
            const size_t first = at * 4 + 1;
            if (first >= size) break;
            size_t best = first;
            const size_t end = first + 4 < size ? first + 4 : size;
            for (size_t child = first + 1; child < end; ++child)
                if (mHeap[child] < mHeap[best]) best = child;
            if (last <= mHeap[best]) break;
            Put(at, mHeap[best]);
            at = best;
        }
        Put(at, last);
        return top;
    }

private:
    static uint64_t Key(float distance, int index) {
        uint32_t bits;
        std::memcpy(&bits, &distance, sizeof bits);
        // Negative floats order backwards as integers: flip them.
        bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
        return (static_cast<uint64_t>(bits) << 32) | static_cast<uint32_t>(index);
    }
    static int IndexOf(uint64_t key) { return static_cast<int>(key & 0xFFFFFFFFu); }
    void Put(size_t at, uint64_t key) {
        mHeap[at] = key;
        mPlace[IndexOf(key)] = static_cast<int>(at);
    }

    static constexpr int kClosed = -2;

    std::vector<uint64_t> mHeap;
    // Heap position of each node; -1 before it is queued, kClosed once taken.
    std::vector<int> mPlace;
};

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
    mIndexByNode.clear();
    for (size_t i = 0; i < mNodes.size(); ++i)
        mIndexByNode.emplace(mNodes[i].get(), static_cast<int>(i));
    for (const NodePtr& node : mNodes) {
        for (const auto& link : node->mNeighbours) {
            if (!link) continue;
            // A link to a missing node is never followed.
            auto target = mNodesByName.find(link->mTarget);
            if (target == mNodesByName.end()) continue;
            const int index = mIndexByNode[target->second.get()];
            mLinks.push_back(Link{index, link->mWeight, link->mGroups & target->second->mGroups});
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
    struct Mark {
        float mDistance = kUnreached;
        int mPrevious = -1;
    };
    std::vector<Mark> marks(count);
    marks[from].mDistance = 0.0f;

    // Ordered by (distance, graph order): the same choice as a walk over the
    // open nodes that keeps only strictly smaller distances.
    SearchQueue open(count);
    open.Set(from, 0.0f);
    bool reached = false;
    while (!open.Empty()) {
        const int u = open.Pop();
        if (u == to) {
            reached = true;
            break;
        }
        const float base = marks[u].mDistance;
        for (int l = mFirstLink[u]; l < mFirstLink[u + 1]; ++l) {
            const Link& link = mLinks[l];
            const int v = link.mTarget;
            const float alt = link.mWeight + base;
            // Nodes outside the search groups are never entered; closed ones
            // are updated but not reopened.
            if (!(marks[v].mDistance > alt) || (link.mGroups & groups) == 0) continue;
            marks[v].mDistance = alt;
            marks[v].mPrevious = u;
            if (!open.IsClosed(v)) open.Set(v, alt);
        }
    }
    if (!reached) return;

    // Bounded by the node count, so a predecessor loop cannot run forever.
    std::vector<int> reversed{to};
    for (int at = to; at != from;) {
        at = marks[at].mPrevious;
        if (at < 0 || reversed.size() >= count) return;
        reversed.push_back(at);
    }
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) out.push_back(mNodes[*it]);
}

}  // namespace Engine
