// One frame of a crowd on a level of two floors joined by one elevator:
// every character's Update and the elevator's, with the characters walking
// seeded random paths (a fifth of them across floors, by the elevator).
// The peer is a plain loop over arrays that walks twin clips along the same
// kind of paths: segment lengths, directions, advancing, arrivals at nodes,
// the world position written with SetWorldPositionV and the animation clip
// of each new direction shown. Segments into, along and out of the shaft
// cost the peer nothing. Prints the ratio at 200 characters and the cost per
// character at 50, 100, 200 and 400.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "AlternatingRace.h"
#include "BenchRatioReporter.h"
#include "BenchTempFile.h"
#include "game/characters/TCharacter.h"
#include "game/world/TElevator.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TGraph.h"
#include "tests/game/world/LevelGame.h"

namespace {

// Each floor's walkable nodes form a grid of kColumns by kRows, so the two floors hold 60 nodes
// besides the two shaft nodes.
constexpr int kColumns = 10;
constexpr int kRows = 3;
// The level always holds clips for this many walkers and as many twins, so any benchmark size up
// to 400 finds its clips by index.
constexpr int kMaxCrowd = 400;
// Each character walks a fixed loop of this many targets and wraps back to the first after the
// last.
constexpr int kTargets = 64;
// The cabin gets this many Slot children, numbered from 0.
constexpr int kSlots = 32;
// The share of walks that change floors.
constexpr unsigned kAcrossPercent = 20;
// One frame at 60 frames a second; at the speed of 120, a character covers 2 units per frame.
constexpr float kFrame = 1.0f / 60.0f;
// The order gives the index used by Twin::shown: 0 idle, 1 right, 2 left, 3 up and 4 down, as
// PeerFrame picks them.
const char* const kAnimations[] = {"AnimIdle", "AnimWalkRight", "AnimWalkLeft", "AnimWalkUp",
                                   "AnimWalkDown"};

// Names a walkable node; for example, floor 1, column 5, row 0 gives Floor01N5_0. Neighbour links
// in the graph refer to nodes by these names.
std::string NodeName(int floor, int column, int row) {
    return "Floor0" + std::to_string(floor) + "N" + std::to_string(column) + "_" +
           std::to_string(row);
}

// Two floors of 10 x 3 nodes, 100 apart across and 30 down, joined by the
// shaft beside column 5 (a cabin of 32 places); walkers and their peer
// twins in "Characters".
std::string LevelXml() {
    std::ostringstream xml;
    xml << "<scene><variables>"
        << "<struct name='ElevatorShaft01' Width='60' Height='300'/>"
        << "<struct name='Elevator1Cfg' LiftSpeed='1500' DoorSpeed='1000'/>"
        << "<struct name='CharacterWalkerCfg' Speed='120'/>"
        << "</variables><root>"
        << "<clip name='ElevatorShaft01' transx='560'>";
    // Floor 0 sits 300 lower than floor 1 inside the shaft clip, matching the node rows generated
    // below.
    for (int floor = 0; floor < 2; ++floor) {
        xml << "<clip name='Floor0" << floor << "' transy='" << (floor == 0 ? 300 : 0) << "'>"
            << "<clip name='LeftDoor'><clip name='Image'/><clip name='Open' transx='-20'/>"
            << "<clip name='Close'/></clip></clip>";
    }
    xml << "<clip name='Elevator'>";
    for (int slot = 0; slot < kSlots; ++slot) xml << "<clip name='Slot" << slot << "'/>";
    xml << "</clip></clip><clip name='Characters'>";
    // Clips 0 to 399 are walkers and 400 to 799 are their twins, so i = 405 makes Twin5; each gets
    // one child per animation name.
    for (int i = 0; i < 2 * kMaxCrowd; ++i) {
        xml << "<clip name='" << (i < kMaxCrowd ? "Walker" : "Twin") << i % kMaxCrowd << "'>";
        for (const char* animation : kAnimations) xml << "<clip name='" << animation << "'/>";
        xml << "</clip>";
    }
    xml << "</clip><graph name='level'>";
    for (int floor = 0; floor < 2; ++floor) {
        const int top = floor == 0 ? 300 : 0;
        for (int column = 0; column < kColumns; ++column) {
            for (int row = 0; row < kRows; ++row) {
                // A node's position follows its grid place: floor 0, column 3, row 2 lands at x =
                // 350, y = 360.
                xml << "<node name='" << NodeName(floor, column, row) << "' transx='"
                    << 50 + 100 * column << "' transy='" << top + 30 * row << "'>";
                // Adds a link only to a neighbour inside the grid, so a corner node gets two
                // links, an edge node three and an inner node four.
                auto link = [&](int c, int r) {
                    if (c >= 0 && c < kColumns && r >= 0 && r < kRows)
                        xml << "<neighbour name='" << NodeName(floor, c, r) << "' weight='1'/>";
                };
                link(column - 1, row);
                link(column + 1, row);
                link(column, row - 1);
                link(column, row + 1);
                // Only column 5, row 0 (x = 550) links to its floor's shaft node at x = 560, the
                // single way in and out of the elevator.
                if (column == 5 && row == 0)
                    xml << "<neighbour name='Shaft0" << floor << "' weight='1'/>";
                xml << "</node>";
            }
        }
        // The shaft node is the only node with an id, and Crowd and PlanTwin tell shaft nodes from
        // walkable ones by that non-empty id. Its two links go back to its floor's column 5 node
        // and across to the other floor's shaft node.
        xml << "<node name='Shaft0" << floor << "' id='ElevatorShaft01Floor0" << floor
            << "' transx='560' transy='" << top << "'><neighbour name='"
            << NodeName(floor, 5, 0) << "' weight='1'/><neighbour name='Shaft0" << 1 - floor
            << "' weight='1'/></node>";
    }
    xml << "</graph></root></scene>";
    return xml.str();
}

// A peer walker: the same targets walked as arrays of points, shaft
// segments skipped.
struct Twin {
    // The twin's own clip under Characters, moved directly by world position.
    std::shared_ptr<Engine::Clip> clip;
    // Children are looked up once in kAnimations order, so PeerFrame switches them by index
    // without looking up names.
    std::shared_ptr<Engine::Clip> animations[5];
    // Points of the current path, from the target last reached to the next one.
    std::vector<Engine::Vector2> points;
    std::vector<uint8_t> free;  // segment i (points i to i + 1) costs nothing
    // Index of the segment being walked; the path is finished once segment + 1 reaches the number
    // of points.
    size_t segment = 0;
    // Distance already covered along the current segment.
    float done = 0.0f;
    // Index of the animation PeerFrame last showed; it starts at the idle one.
    int shown = 0;
    // Index into the character's targets of the node the current path ends at; it is 0 before the
    // first plan.
    size_t target = 0;
};

// Holds both sides of one crowd on the same generated level and the same target lists. One side is
// the game's characters, driven through TCharacter and the elevator; the other is the twins,
// walked by PeerFrame.
struct Crowd {
    // The level file is written as Crowd is built, before the constructor body loads it into the
    // scene.
    BenchTempFile file{"crowd_level_bench.xml", LevelXml()};
    std::shared_ptr<Engine::Scene> scene = Engine::Scene::Create();
    std::shared_ptr<WorldTest::FakeGame> level;
    std::shared_ptr<TElevator> elevator;
    std::vector<std::shared_ptr<Engine::TGraphNode>> nodes;
    std::vector<std::shared_ptr<TCharacter>> walkers;
    std::vector<std::vector<std::shared_ptr<Engine::TGraphNode>>> targets;
    // For each walker, the index in its targets of the next node to send it to.
    std::vector<size_t> next;
    std::vector<Twin> twins;
    // Matches the walker speed in the level's CharacterWalkerCfg; the peer uses this constant and
    // does not read the configuration.
    float speed = 120.0f;

    explicit Crowd(int count) {
        scene->Load(file.path);
        level = WorldTest::MakeGame(scene);
        elevator = level->elevators[1];
        // Keeps only nodes without an id and leaves out the two shaft nodes, so every target is
        // one of the 60 walkable nodes.
        for (const auto& node : scene->GetGraphs().front().GetAllNodes())
            if (node->mId.empty()) nodes.push_back(node);
        // A fixed seed gives every run the same target lists, and both sides walk those same
        // lists.
        std::mt19937 random(20261214u);
        const auto config = level->config->GetCharacterConfig("Walker");
        for (int i = 0; i < count; ++i) {
            std::vector<std::shared_ptr<Engine::TGraphNode>> list;
            // Nodes of floor 0 come first, then those of floor 1.
            const size_t perFloor = nodes.size() / 2;
            // The first floor is random. Before each target, a 20 percent draw may switch it, and
            // then a node is drawn on that floor: floor 1 with a draw of 7 gives nodes[37].
            size_t floor = random() % 2;
            for (int t = 0; t < kTargets; ++t) {
                if (random() % 100 < kAcrossPercent) floor = 1 - floor;
                list.push_back(nodes[floor * perFloor + random() % perFloor]);
            }
            targets.push_back(list);
            // Starts at 1 because target 0 is where the walker is placed.
            next.push_back(1);
            auto walker = std::make_shared<TCharacter>();
            walker->Setup(walker, level, scene->FindClip("_root.Characters.Walker" + std::to_string(i)),
                          config);
            walker->PlaceAtNode(list[0]);
            walker->SetAction(1, 0);
            walkers.push_back(walker);

            Twin twin;
            twin.clip = scene->FindClip("_root.Characters.Twin" + std::to_string(i));
            for (int a = 0; a < 5; ++a) twin.animations[a] = twin.clip->FindChild(kAnimations[a]);
            // The twin starts with a single point, so its first PeerFrame plans the path from
            // target 0 to target 1.
            twin.points.push_back(Engine::Vector2(list[0]->mX, list[0]->mY));
            twin.target = 0;
            twins.push_back(twin);
        }
    }

    // Sends every idle walker to its next target, wrapping after the last. It then updates each
    // walker once and the elevator once, all by one fixed frame.
    void OursFrame() {
        for (size_t i = 0; i < walkers.size(); ++i) {
            TCharacter& walker = *walkers[i];
            if (!walker.IsMoving()) {
                walker.MoveTo(targets[i][next[i]], nullptr);
                next[i] = (next[i] + 1) % kTargets;
            }
            walker.Update(kFrame);
        }
        elevator->Update(kFrame);
    }

    // The next path of a twin, as lists of points; planned when the walk
    // starts, as MoveTo plans it.
    void PlanTwin(size_t i) {
        // Plans from the target just reached to the following one, wrapping from 63 back to 0.
        Twin& twin = twins[i];
        const auto& list = targets[i];
        const auto from = list[twin.target];
        twin.target = (twin.target + 1) % kTargets;
        const auto path = scene->GetGraphs().front().FindPath(from, list[twin.target], ~0u);
        twin.points.clear();
        twin.free.clear();
        for (size_t n = 0; n < path.size(); ++n) {
            twin.points.push_back(Engine::Vector2(path[n]->mX, path[n]->mY));
            if (n + 1 < path.size())
                twin.free.push_back(!path[n]->mId.empty() || !path[n + 1]->mId.empty());
        }
        // If the path has fewer than two points, the walk loop does nothing and the next frame
        // plans again.
        twin.segment = 0;
        twin.done = 0.0f;
    }

    void PeerFrame() {
        for (size_t i = 0; i < twins.size(); ++i) {
            Twin& twin = twins[i];
            // A finished path is replaced before walking, so each frame starts on a path with work
            // left, unless planning gave fewer than two points.
            if (twin.segment + 1 >= twin.points.size()) PlanTwin(i);
            // The frame's distance budget of 120 x 1/60 = 2 units, spent across as many segments
            // as it reaches.
            float remaining = kFrame * speed;
            while (remaining > 0.0f && twin.segment + 1 < twin.points.size()) {
                const Engine::Vector2 from = twin.points[twin.segment];
                const Engine::Vector2 delta = twin.points[twin.segment + 1] - from;
                // Free segments are passed without spending any of the budget.
                if (twin.free[twin.segment]) {
                    ++twin.segment;
                    twin.done = 0.0f;
                    continue;
                }
                const float length = delta.Length();
                const Engine::Vector2 dir = delta.Normalized();
                // Distance beyond the segment's end carries over: with a length of 100, 99 done
                // and 2 to spend, done becomes 100 and 1 unit is left for the next segment.
                twin.done += remaining;
                remaining = 0.0f;
                if (twin.done >= length) {
                    remaining = twin.done - length;
                    twin.done = length;
                }
                // Horizontal wins when the two components are equal. A negative x picks left (2)
                // and any other x picks right (1); a negative y picks up (3) and any other y picks
                // down (4).
                const int shown = std::fabs(dir.x) >= std::fabs(dir.y) ? (dir.x < 0 ? 2 : 1)
                                                                      : (dir.y < 0 ? 3 : 4);
                // Show is called only when the direction changes, so a straight run costs no
                // animation switches.
                if (shown != twin.shown) {
                    twin.animations[twin.shown]->Show(false);
                    twin.animations[shown]->Show(true);
                    twin.shown = shown;
                }
                // The position is written whenever a segment is worked on, including when the twin
                // stops exactly on the segment's end point.
                twin.clip->SetWorldPositionV(from + dir * twin.done);
                // Moves to the next segment after an exact arrival or an overshoot, and resets
                // done for it.
                if (remaining > 0.0f || twin.done >= length) {
                    ++twin.segment;
                    twin.done = 0.0f;
                }
            }
            // At the end of its path, the twin switches back to the idle animation until the next
            // plan.
            if (twin.segment + 1 >= twin.points.size() && twin.shown != 0) {
                twin.animations[twin.shown]->Show(false);
                twin.animations[0]->Show(true);
                twin.shown = 0;
            }
        }
    }
};

// Builds a crowd of the argument's size, brings both sides to a steady state and then races the
// two frame functions against each other.
void BM_CrowdFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Crowd crowd(count);
    // Into a steady state: the elevator busy, the crowd spread out.
    for (int i = 0; i < 600; ++i) {
        // 600 warm-up frames make 10 seconds of game time at 60 frames a second; they run on both
        // sides so the two states stay comparable.
        crowd.OursFrame();
        crowd.PeerFrame();
    }
    AlternatingRace::Run(
        state, [&] { crowd.OursFrame(); return true; }, [&] { crowd.PeerFrame(); return true; });
    // Counts the characters riding or waiting for the elevator after the race, reported as
    // at_elevator.
    int riding = 0;
    for (const auto& walker : crowd.walkers)
        riding += walker->IsRidingElevator() || walker->IsWaitingForElevator();
    // The race's per-frame times become per-character costs: 2 ms at 200 characters gives 10 us
    // each.
    state.counters["per_character_us"] = state.counters["ours_ms"] * 1000.0 / count;
    state.counters["peer_per_character_us"] = state.counters["peer_ms"] * 1000.0 / count;
    state.counters["at_elevator"] = riding;
}

// Manual time makes the reported time the race's own measurement and adds /manual_time to the run
// names, which main relies on.
BENCHMARK(BM_CrowdFrame)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->UseManualTime()->Unit(
    benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratio is printed for the 200-character run only.
    reporter.PrintRace("BM_CrowdFrame/200", "characters", "array walk", "goal <= 2.00");
    for (const int count : {50, 100, 200, 400}) {
        // Each name carries the /manual_time suffix that UseManualTime adds.
        const std::string name = "BM_CrowdFrame/" + std::to_string(count) + "/manual_time";
        BenchPrintf(
            "%d characters: %.3f us per character per frame, peer %.3f (%.0f at the elevator)\n",
            count, reporter.Counter(name, "per_character_us"),
            reporter.Counter(name, "peer_per_character_us"), reporter.Counter(name, "at_elevator"));
    }
    benchmark::Shutdown();
    return 0;
}
