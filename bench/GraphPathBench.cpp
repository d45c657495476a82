// Cheapest paths on a generated 100 x 100 grid waypoint graph (links both
// ways, weights 0.5 to 2 per unit length): the scene graph's search against
// Boost.Graph's Dijkstra stopped at the goal, over the same 100 start and
// goal pairs. Prints the time ratio.
#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BenchRatioReporter.h"
#include "scene/TGraph.h"

namespace {

// The grid is 100 x 100, so nodes and peer vertices are numbered 0 to 9999.
constexpr int kSide = 100;
constexpr int kPairs = 100;

using BoostGraph =
    boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                          boost::property<boost::edge_weight_t, float>>;

struct Fixture {
    Engine::TGraph graph;
    // Vertex i of the peer is node i of the scene graph.
    BoostGraph peer{kSide * kSide};
    std::vector<std::pair<int, int>> pairs;

    Fixture() {
        // A fixed seed gives the same weights and the same pairs on every run.
        std::mt19937 random(2024);
        std::uniform_real_distribution<float> weight(0.5f, 2.0f);
        // Node names carry the index after the N, which the peer's edge loop parses back with
        // stoi.
        auto name = [](int i) { return "N" + std::to_string(i); };
        std::vector<std::shared_ptr<Engine::TGraphNode>> nodes;
        for (int i = 0; i < kSide * kSide; ++i) {
            auto node = std::make_shared<Engine::TGraphNode>();
            node->mName = name(i);
            // Node i sits at column i % 100 and row i / 100, 20 apart across and 15 apart down:
            // node 205 is at (100, 30).
            node->mX = static_cast<float>(i % kSide) * 20.0f;
            node->mY = static_cast<float>(i / kSide) * 15.0f;
            nodes.push_back(node);
        }
        // Each direction of a link draws its own weight, so A to B and B to A usually differ.
        auto link = [&](int from, int to) {
            auto neighbour = std::make_shared<Engine::TGraphNeighbour>();
            neighbour->mTarget = name(to);
            neighbour->mWeight = weight(random);
            nodes[from]->mNeighbours.push_back(neighbour);
        };
        // Inner nodes get four links, edge nodes three and corners two, for 39600 directed links
        // in all.
        for (int i = 0; i < kSide * kSide; ++i) {
            const int x = i % kSide, y = i / kSide;
            if (x > 0) link(i, i - 1);
            if (x + 1 < kSide) link(i, i + 1);
            if (y > 0) link(i, i - kSide);
            if (y + 1 < kSide) link(i, i + kSide);
        }
        for (const auto& node : nodes) graph.AddNode(node);
        graph.ScaleWeightsByDistance();
        // The peer gets the same links with the same scaled weights.
        for (int i = 0; i < kSide * kSide; ++i)
            for (const auto& neighbour : nodes[i]->mNeighbours)
                boost::add_edge(i, std::stoi(neighbour->mTarget.substr(1)), neighbour->mWeight,
                                peer);
        // Pairs are drawn from the same generator after all the weights, and a pair may have the
        // same start and goal.
        for (int p = 0; p < kPairs; ++p)
            pairs.emplace_back(static_cast<int>(random() % (kSide * kSide)),
                               static_cast<int>(random() % (kSide * kSide)));
    }
};

// Built once on first use, before either benchmark's timed loop begins.
const Fixture& Graph() {
    static Fixture fixture;
    return fixture;
}

void BM_FindPath(benchmark::State& state) {
    const Fixture& f = Graph();
    const auto& nodes = f.graph.GetAllNodes();
    size_t length = 0;
    for (auto _ : state) {
        for (const auto& pair : f.pairs) {
            const auto path = f.graph.FindPath(nodes[pair.first], nodes[pair.second], 1);
            length += path.size();
        }
    }
    // The summed path lengths are kept so that the searches cannot be optimised away.
    benchmark::DoNotOptimize(length);
}

// Thrown only to unwind out of the Boost search once the goal is reached.
struct GoalReached {};

// Stops the search when the goal is taken off the queue, as our search does.
class StopAtGoal : public boost::default_dijkstra_visitor {
public:
    explicit StopAtGoal(size_t goal) : mGoal(goal) {}
    template <class Vertex, class Graph>
    void examine_vertex(Vertex v, const Graph&) const {
        // Boost calls examine_vertex when a vertex is taken off the queue. Its distance is final
        // by then, so throwing here leaves the goal's predecessor chain complete.
        if (v == mGoal) throw GoalReached();
    }

private:
    size_t mGoal;
};

void BM_BoostDijkstra(benchmark::State& state) {
    const Fixture& f = Graph();
    const size_t count = boost::num_vertices(f.peer);
    size_t length = 0;
    for (auto _ : state) {
        for (const auto& pair : f.pairs) {
            // The path is returned as a list of nodes, like ours.
            std::vector<size_t> previous(count);
            // Fresh maps are made for each pair; Dijkstra sets every predecessor to the vertex
            // itself before it searches.
            std::vector<float> distance(count);
            std::vector<size_t> path;
            // When start and goal are the same, no search runs and the path stays empty.
            if (pair.first != pair.second) {
                try {
                    boost::dijkstra_shortest_paths(
                        f.peer, static_cast<size_t>(pair.first),
                        boost::predecessor_map(previous.data())
                            .distance_map(distance.data())
                            .visitor(StopAtGoal(static_cast<size_t>(pair.second))));
                } catch (const GoalReached&) {
                }
                // Walks predecessors from the goal back to the start: for the path 0, 1, 2 it
                // pushes 2, 1 and 0. A vertex that is its own predecessor also ends the walk.
                for (size_t at = static_cast<size_t>(pair.second);; at = previous[at]) {
                    path.push_back(at);
                    if (at == static_cast<size_t>(pair.first) || previous[at] == at) break;
                }
            }
            length += path.size();
        }
    }
    benchmark::DoNotOptimize(length);
}

// One iteration runs all 100 pairs on each side.
BENCHMARK(BM_FindPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoostDijkstra)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchPrintf("graph: %d nodes, %d start and goal pairs\n", kSide * kSide, kPairs);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Ratio of the scene graph's search time to Boost's.
    reporter.PrintRatio("BM_FindPath", "BM_BoostDijkstra", "goal <= 1.00");
    benchmark::Shutdown();
    return 0;
}
