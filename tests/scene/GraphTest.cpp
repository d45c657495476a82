// Waypoint graph: building, node queries and the cheapest-path search.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "scene/TGraph.h"

using Engine::TGraph;
using Engine::TGraphNeighbour;
using Engine::TGraphNode;

namespace {

using NodePtr = std::shared_ptr<TGraphNode>;

// Nodes default to every group bit, so they pass any query mask unless a test narrows them.
NodePtr MakeNode(const std::string& name, float x, float y, uint32_t groups = 0xFFFFFFFFu,
                 const std::string& id = "") {
    auto node = std::make_shared<TGraphNode>();
    node->mName = name;
    node->mId = id;
    node->mX = x;
    node->mY = y;
    node->mGroups = groups;
    return node;
}

// Links are one-way and name their target; the name is resolved at search time, so it may name a
// node that is absent or added later.
void Link(const NodePtr& from, const std::string& to, float weight,
          uint32_t groups = 0xFFFFFFFFu) {
    auto link = std::make_shared<TGraphNeighbour>();
    link->mTarget = to;
    link->mWeight = weight;
    link->mGroups = groups;
    from->mNeighbours.push_back(link);
}

// Space-separated node names; an empty path gives an empty string, which the tests use for "no
// path".
std::string Names(const std::vector<NodePtr>& path) {
    std::string out;
    for (const NodePtr& node : path) out += (out.empty() ? "" : " ") + node->mName;
    return out;
}

// The search exactly as written down: a linear scan over the open list that
// keeps only strictly smaller distances, then a walk back over predecessors.
std::vector<NodePtr> ReferencePath(const TGraph& graph, const NodePtr& start,
                                   const NodePtr& goal, uint32_t mask) {
    std::vector<NodePtr> out;
    if (!start || !goal || start == goal) return out;
    // Only nodes and links sharing a bit with start, goal and the query mask take part; with no
    // bit shared there is no path.
    const uint32_t b = start->mGroups & goal->mGroups & mask;
    if (b == 0) return out;
    const auto& nodes = graph.GetAllNodes();
    std::vector<int> open;
    // 1e20 marks a node not reached yet.
    std::vector<float> distance(nodes.size(), 1e20f);
    std::vector<int> previous(nodes.size(), -1);
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i]->mGroups & b) open.push_back(static_cast<int>(i));
        if (nodes[i] == start) distance[i] = 0.0f;
    }
    int goalIndex = -1;
    while (!open.empty()) {
        float best = 1e20f;
        // Left at open.size() when no open node is below 1e20: everything left is unreachable, so
        // the search gives up.
        size_t chosen = open.size();
        for (size_t k = 0; k < open.size(); ++k)
            if (distance[open[k]] < best) {
                best = distance[open[k]];
                chosen = k;
            }
        if (chosen == open.size()) return out;
        const int u = open[chosen];
        // The goal ends the search when it is picked, not when it is first reached.
        if (nodes[u] == goal) {
            goalIndex = u;
            break;
        }
        open.erase(open.begin() + static_cast<long>(chosen));
        for (const auto& link : nodes[u]->mNeighbours) {
            const NodePtr target = graph.FindNodeByName(link->mTarget);
            // Skips links whose name finds no node, and links whose own groups or whose target's
            // groups miss the shared bits.
            if (!target || (target->mGroups & link->mGroups & b) == 0) continue;
            int v = 0;
            while (nodes[v] != target) ++v;
            const float alt = link->mWeight + distance[u];
            // Strictly greater, so an equal cost never replaces the first predecessor. Closed
            // nodes are not excluded here, so a negative weight can still lower one.
            if (distance[v] > alt) {
                distance[v] = alt;
                previous[v] = u;
            }
        }
    }
    if (goalIndex < 0) return out;
    std::vector<NodePtr> reversed;
    // The start keeps predecessor -1, which ends the walk.
    for (int at = goalIndex; at >= 0; at = previous[at]) reversed.push_back(nodes[at]);
    out.assign(reversed.rbegin(), reversed.rend());
    return out;
}

}  // namespace

// Null nodes, empty names and repeated names are refused; names compare case-sensitively.
TEST(GraphBuild, AddNodeRefusesEmptyUnnamedAndDuplicateNames) {
    TGraph graph;
    EXPECT_FALSE(graph.AddNode(nullptr));
    EXPECT_FALSE(graph.AddNode(MakeNode("", 0, 0)));
    auto first = MakeNode("A", 1, 2);
    EXPECT_TRUE(graph.AddNode(first));
    EXPECT_FALSE(graph.AddNode(MakeNode("A", 5, 5)));
    EXPECT_TRUE(graph.AddNode(MakeNode("a", 0, 0)));  // names differ in case only
    ASSERT_EQ(graph.GetAllNodes().size(), 2u);
    EXPECT_EQ(graph.FindNodeByName("A"), first);
    EXPECT_NE(graph.FindNodeByName("a"), first);
    EXPECT_EQ(graph.FindNodeByName("B"), nullptr);
}

// A(0,0) to B(30,40) is 50 long, so weight 2 becomes 100. Zero, negative and NaN weights become 0,
// and a link with no target node keeps its weight.
TEST(GraphBuild, ScaleWeightsByDistance) {
    struct Case {
        float weight;
        float expected;
    } cases[] = {{2.0f, 100.0f}, {1.0f, 50.0f}, {0.5f, 25.0f}, {0.0f, 0.0f},
                 {-1.0f, 0.0f},  {NAN, 0.0f}};
    for (const Case& c : cases) {
        TGraph graph;
        auto a = MakeNode("A", 0, 0);
        auto b = MakeNode("B", 30, 40);
        Link(a, "B", c.weight);
        Link(a, "Missing", 3.0f);
        graph.AddNode(a);
        graph.AddNode(b);
        graph.ScaleWeightsByDistance();
        EXPECT_FLOAT_EQ(a->mNeighbours[0]->mWeight, c.expected) << c.weight;
        EXPECT_FLOAT_EQ(a->mNeighbours[1]->mWeight, 3.0f);  // no target: kept
        EXPECT_TRUE(b->mNeighbours.empty());
    }
}

// Matches the id case-sensitively and needs one shared group bit: W4's id is lower case, and mask
// 2 meets W2 (0x2) and W3 (0x3) but not W1.
TEST(GraphQuery, FindNodesByIdAndMaskInGraphOrder) {
    TGraph graph;
    graph.AddNode(MakeNode("W1", 0, 0, 0x1, "Wait"));
    graph.AddNode(MakeNode("X", 0, 0, 0x1, "Other"));
    graph.AddNode(MakeNode("W2", 0, 0, 0x2, "Wait"));
    graph.AddNode(MakeNode("W3", 0, 0, 0x3, "Wait"));
    graph.AddNode(MakeNode("W4", 0, 0, 0x3, "wait"));
    EXPECT_EQ(Names(graph.GetNodes("Wait", 0xFFFFFFFFu)), "W1 W2 W3");
    EXPECT_EQ(Names(graph.GetNodes("Wait", 0x2)), "W2 W3");
    EXPECT_EQ(Names(graph.GetNodes("Wait", 0x4)), "");
    std::vector<NodePtr> out{graph.FindNodeByName("X")};
    graph.FindNodes(out, "Wait", 0x1);
    EXPECT_EQ(Names(out), "X W1 W3");  // appended
}

class GraphPathTest : public ::testing::Test {
protected:
    // A(0,0) -> B(30,0) -> D(60,0); A -> C(30,30) -> D; weights per unit length.
    void SetUp() override {
        mA = MakeNode("A", 0, 0);
        mB = MakeNode("B", 30, 0);
        // C carries only group 1, so queries without that bit cannot enter it.
        mC = MakeNode("C", 30, 30, 0x1);
        mD = MakeNode("D", 60, 0);
        for (const NodePtr& node : {mA, mB, mC, mD}) mGraph.AddNode(node);
    }
    NodePtr mA, mB, mC, mD;
    TGraph mGraph;
};

// Scaled, A B D costs 30 + 30 = 60, while each leg to and from C is about 42.43 × 0.1 = 4.24, so A
// C D costs about 8.49.
TEST_F(GraphPathTest, CheapestPathAndItsCost) {
    Link(mA, "B", 1.0f);
    Link(mB, "D", 1.0f);
    Link(mA, "C", 0.1f);
    Link(mC, "D", 0.1f);
    mGraph.ScaleWeightsByDistance();
    EXPECT_FLOAT_EQ(mA->mNeighbours[0]->mWeight, 30.0f);
    EXPECT_EQ(Names(mGraph.FindPath(mA, mD, 0xFFFFFFFFu)), "A C D");
    // C misses the query mask: it is never entered, so the longer way wins.
    EXPECT_EQ(Names(mGraph.FindPath(mA, mD, 0x2)), "A B D");
    // No way back: links are one-way.
    EXPECT_EQ(Names(mGraph.FindPath(mD, mA, 0xFFFFFFFFu)), "");
}

TEST_F(GraphPathTest, EmptyPaths) {
    Link(mA, "B", 1.0f);
    mGraph.ScaleWeightsByDistance();
    EXPECT_TRUE(mGraph.FindPath(mA, mA, 0xFFFFFFFFu).empty());  // start is goal
    EXPECT_TRUE(mGraph.FindPath(nullptr, mA, 0xFFFFFFFFu).empty());
    EXPECT_TRUE(mGraph.FindPath(mA, nullptr, 0xFFFFFFFFu).empty());
    // A zero query mask shares no bit with anything.
    EXPECT_TRUE(mGraph.FindPath(mA, mB, 0).empty());
    EXPECT_TRUE(mGraph.FindPath(mA, mC, 0x2).empty());  // masks share no bit
    EXPECT_TRUE(mGraph.FindPath(mA, MakeNode("B", 30, 0), 0xFFFFFFFFu).empty());  // not ours
    std::vector<NodePtr> out{mD};
    mGraph.FindShortestPath(out, mA, mB, 0xFFFFFFFFu);
    EXPECT_EQ(Names(out), "D A B");  // appended after what out held
}

// Under the full mask A B D costs 30 + 30. Under mask 1 the A-B link is closed, so the way goes A
// to C (5 × 42.43), C to B (5 × 30) and B to D (30). The link to Nowhere is never followed.
TEST_F(GraphPathTest, LinkMaskAndMissingTarget) {
    Link(mA, "Nowhere", 0.0f);
    Link(mA, "B", 1.0f, 0x2);  // closed under the query mask 1
    Link(mA, "C", 5.0f);
    Link(mC, "B", 5.0f);
    Link(mB, "D", 1.0f);
    mGraph.ScaleWeightsByDistance();
    EXPECT_EQ(Names(mGraph.FindPath(mA, mD, 0xFFFFFFFFu)), "A B D");
    EXPECT_EQ(Names(mGraph.FindPath(mA, mD, 0x1)), "A C B D");
}

TEST_F(GraphPathTest, TiesGoToTheEarlierNodeAndAreNeverReplaced) {
    // Both ways cost 60; B comes before C in graph order.
    mC->mGroups = 0xFFFFFFFFu;
    mC->mY = 0.0f;
    Link(mA, "C", 1.0f);
    Link(mA, "B", 1.0f);
    Link(mB, "D", 1.0f);
    Link(mC, "D", 1.0f);
    mGraph.ScaleWeightsByDistance();
    // B and C both reach 30; B is picked first and sets D to 60, and C's equal offer does not
    // replace it.
    EXPECT_EQ(Names(mGraph.FindPath(mA, mD, 0xFFFFFFFFu)), "A B D");
}

TEST(GraphPath, NegativeWeightsEndAndGiveAPath) {
    // Unscaled, C's negative link lowers the closed B and makes B and C each
    // other's predecessors; the walk back from D must still end.
    TGraph graph;
    auto a = MakeNode("A", 0, 0), b = MakeNode("B", 0, 0), c = MakeNode("C", 0, 0),
         d = MakeNode("D", 0, 0);
    Link(a, "B", 1.0f);
    Link(b, "C", 1.0f);
    Link(c, "B", -5.0f);
    Link(c, "D", 10.0f);
    for (const NodePtr& node : {a, b, c, d}) graph.AddNode(node);
    // Unscaled, B gets 1 and C gets 2; then C's link lowers the closed B to -3 and sets D to 12.
    // The expected answer is an empty path, not an endless walk.
    EXPECT_TRUE(graph.FindPath(a, d, 0xFFFFFFFFu).empty());

    // Scaling turns the negative weights into 0, and the search is plain.
    TGraph scaled;
    auto p = MakeNode("P", 0, 0), q = MakeNode("Q", 10, 0), r = MakeNode("R", 20, 0);
    Link(p, "Q", 1.0f);
    Link(q, "R", -2.0f);
    Link(r, "Q", -2.0f);
    for (const NodePtr& node : {p, q, r}) scaled.AddNode(node);
    scaled.ScaleWeightsByDistance();
    // Scaling turns Q-R's -2 into 0, so R costs 10 + 0.
    EXPECT_EQ(Names(scaled.FindPath(p, r, 0xFFFFFFFFu)), "P Q R");
}

// The fixed seed makes the 300 rounds repeatable. Link targets go up to N{count}, which never
// exists, and groups, link groups and masks range over 1 to 3, so many nodes and links drop out.
TEST(GraphPath, AgreesWithThePlainSearchOnRandomGraphsFullOfTies) {
    std::mt19937 random(1234);
    for (int round = 0; round < 300; ++round) {
        TGraph graph;
        const int count = 2 + static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            // Few distinct positions and weights, so equal costs are common.
            auto node = MakeNode("N" + std::to_string(i), static_cast<float>(random() % 3),
                                 static_cast<float>(random() % 2), 1u + random() % 3);
            const int links = static_cast<int>(random() % 4);
            for (int l = 0; l < links; ++l)
                Link(node, "N" + std::to_string(random() % (count + 1)),
                     static_cast<float>(random() % 3) * 0.5f, 1u + random() % 3);
            graph.AddNode(node);
        }
        graph.ScaleWeightsByDistance();
        const auto& nodes = graph.GetAllNodes();
        for (int q = 0; q < 5; ++q) {
            const NodePtr& start = nodes[random() % nodes.size()];
            const NodePtr& goal = nodes[random() % nodes.size()];
            const uint32_t mask = 1u + random() % 3;
            EXPECT_EQ(Names(graph.FindPath(start, goal, mask)),
                      Names(ReferencePath(graph, start, goal, mask)))
                << "round " << round;
        }
    }
}

// The link to C dangles during the first search and is followed once C is added, so a search sees
// nodes added after an earlier one.
TEST(GraphPath, NodesAddedAfterASearchTakePart) {
    TGraph graph;
    auto a = MakeNode("A", 0, 0), b = MakeNode("B", 1, 0);
    Link(a, "B", 1.0f);
    Link(a, "C", 1.0f);
    graph.AddNode(a);
    graph.AddNode(b);
    EXPECT_EQ(Names(graph.FindPath(a, b, 1)), "A B");
    auto c = MakeNode("C", 0, 1);
    graph.AddNode(c);
    EXPECT_EQ(Names(graph.FindPath(a, c, 1)), "A C");
}
