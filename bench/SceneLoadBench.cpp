// Loading the sample game's own scene files (every XML file of the sample
// data whose root element is "scene": screens, levels, cutscenes, music
// sets), each into a new scene, raced alternately against pugixml reading
// the same files into DOMs. Ours reads them as the game does, from a pak
// archive of the sample data by their "properties\..." names; pugixml reads
// the loose files. Then the same race on generated scene files of 0.5, 1, 2
// and 4 MiB, loose for both, in which every section grows with the file
// (library symbols of nested clips with modifiers, imports of them, root
// clips with children, filled rectangles and typed values, timeline
// animations, variables and structs, a waypoint graph): the time per MiB
// must not grow with the size, so the largest's is compared with the
// smallest's. Both sides read every file in every round, on a warm heap
// alike for both (BenchHeap.h). The XML items alone are raced too, to show
// the parser's share of a load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "AlternatingRace.h"
#include "BenchHeap.h"
#include "BenchRatioReporter.h"
#include "BenchTempFile.h"
#include "foundation/PakInterface.h"
#include "foundation/PakWriter.h"
#include "foundation/XMLParser.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace {

std::string Number(std::mt19937& random, int range) {
    return std::to_string(static_cast<int>(random() % range) - range / 4);
}

// A generated scene of `units` units, every section growing with them: per
// unit four library symbols (nested clips with modifiers), fifty variables
// and a struct for every fourth, fifteen waypoint nodes with two neighbours
// each, one root layer of thirty children (imports of any symbol,
// animations, filled rectangles and typed values, clips with a child) and
// twelve more children of one "crowd" clip. The library, the root, the
// crowd and the graph all hold more the larger the file is.
std::string MakeScene(int units) {
    std::mt19937 random(77);
    std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<scene>\r\n<library>\r\n";
    const int symbols = 4 * units;
    for (int s = 0; s < symbols; ++s) {
        doc += "  <clip name=\"sym" + std::to_string(s) + "\" transx=\"" + Number(random, 200) +
               "\" color=\"0xFFFFFF" + std::to_string(10 + s % 90) + "\">\r\n";
        doc += "    <waver name=\"wave\" fWaveSpeedX=\"1.5\" fWaveScaleX=\"4\" "
               "fYDampingScaleFact=\"0.5\">\r\n"
               "      <clip name=\"body\" scale=\"0.75\" rotate=\"" + Number(random, 360) +
               "\" bFlipH=\"true\">\r\n"
               "        <rotator name=\"spin\" fRotationSpeed=\"45\" transy=\"-3\"/>\r\n"
               "        <scaler name=\"pulse\" fScaleSpeedX=\"2\" fScaleX=\"1.1\"/>\r\n"
               "      </clip>\r\n    </waver>\r\n  </clip>\r\n";
    }
    doc += "</library>\r\n<variables>\r\n";
    for (int v = 0; v < 50 * units; ++v) {
        doc += "  <var name=\"var" + std::to_string(v) + "\" value=\"" + Number(random, 1000) +
               "\"/>\r\n";
        if (v % 4 == 0)
            doc += "  <struct name=\"Item" + std::to_string(v) + "Button\" Image=\"IMAGE_" +
                   std::to_string(v) + "\" Text=\"L#TEXT_" + std::to_string(v) +
                   "\" X=\"" + Number(random, 1024) + "\" Y=\"" + Number(random, 768) +
                   "\" Sound=\"click\"/>\r\n";
    }
    doc += "</variables>\r\n<root>\r\n  <graph name=\"walk\">\r\n";
    const int nodes = 15 * units;
    for (int n = 0; n < nodes; ++n) {
        // A grid 40 nodes wide: each node links to the next and the one below.
        doc += "    <node name=\"N" + std::to_string(n) + "\" id=\"Wait\" transx=\"" +
               std::to_string(n % 40 * 25) + "\" transy=\"" + std::to_string(n / 40 * 20) +
               "\"><neighbour name=\"N" + std::to_string((n + 1) % nodes) +
               "\" weight=\"1\"/><neighbour name=\"N" + std::to_string((n + 40) % nodes) +
               "\" weight=\"1.5\" group=\"11\"/></node>\r\n";
    }
    doc += "  </graph>\r\n";
    for (int layer = 0; layer < units; ++layer) {
        doc += "  <clip name=\"layer" + std::to_string(layer) + "\" ScreenAlign=\"center\">\r\n";
        for (int i = 0; i < 30; ++i) {
            const std::string name = "obj" + std::to_string(i);
            if (i % 10 == 5)
                doc += "    <Animation name=\"" + name + "\" jumpto=\"start\" transx=\"" +
                       Number(random, 1024) + "\">\r\n"
                       "      <clip name=\"PIVOT_door\"><clip name=\"door\"/></clip>\r\n"
                       "      <Timelines>\r\n        <Timeline Id=\"door\">\r\n"
                       "          <KeyFrame><Time value=\"0\"/><Position x=\"0\" y=\"0\"/>"
                       "<Pivot x=\"16\" y=\"16\"/><Opacity value=\"1\"/></KeyFrame>\r\n"
                       "          <KeyFrame><Time value=\"30\"/><Interpolation value=\"2\"/>"
                       "<Position x=\"" + Number(random, 300) + "\" y=\"40\"/>"
                       "<Rotation value=\"1.5\"/></KeyFrame>\r\n"
                       "          <KeyFrame><Time value=\"60\"/><Opacity value=\"0\"/>"
                       "<Scale x=\"2\" y=\"2\"/></KeyFrame>\r\n        </Timeline>\r\n"
                       "        <NamedFrames>\r\n"
                       "          <NamedFrame Name=\"start\" Time=\"0\" Command=\"play\"/>\r\n"
                       "          <NamedFrame Name=\"end\" Time=\"60\" Command=\"goto\" "
                       "CommandParams=\"start\"/>\r\n"
                       "        </NamedFrames>\r\n      </Timelines>\r\n    </Animation>\r\n";
            else if (i % 3 == 0)
                doc += "    <import id=\"sym" + std::to_string(random() % symbols) + "\" name=\"" +
                       name + "\" transx=\"" + Number(random, 1024) + "\" transy=\"" +
                       Number(random, 768) + "\" scale=\"1.5\"/>\r\n";
            else if (i % 3 == 1 && i % 2 == 0)
                doc += "    <FilledRect name=\"" + name + "\" width=\"" + Number(random, 400) +
                       "\" height=\"" + Number(random, 300) + "\" transx=\"" +
                       Number(random, 1024) + "\" align=\"left\" color=\"0x80102030\"/>\r\n"
                       "    <int name=\"" + name + "i\" value=\"" + Number(random, 1000) +
                       "\"/><float name=\"" + name + "f\" value=\"1.25\"/><bool name=\"" + name +
                       "b\" value=\"true\"/><string name=\"" + name + "s\" value=\"TEXT\"/>\r\n";
            else
                doc += "    <clip name=\"" + name + "\" transx=\"" + Number(random, 1024) +
                       "\" transy=\"" + Number(random, 768) + "\" group=\"0101\" visible=\"" +
                       (i % 5 ? "true" : "false") + "\"><clip name=\"shadow\" color=\"0x80000000\"/>"
                       "</clip>\r\n";
        }
        doc += "  </clip>\r\n";
    }
    doc += "  <clip name=\"crowd\">\r\n";
    for (int c = 0; c < 12 * units; ++c)
        doc += "    <clip name=\"c" + std::to_string(c) + "\" transx=\"" + Number(random, 1024) +
               "\" transy=\"" + Number(random, 768) + "\"><clip name=\"shadow\"/></clip>\r\n";
    doc += "  </clip>\r\n</root>\r\n</scene>\r\n";
    return doc;
}

// The scene of about `bytes` bytes: its size grows with the unit count
// nearly in proportion, so a small scene gives the bytes of one unit.
std::string MakeSceneOfSize(size_t bytes) {
    const int probeUnits = 16;
    const double unitBytes = static_cast<double>(MakeScene(probeUnits).size()) / probeUnits;
    return MakeScene(std::max(1, static_cast<int>(static_cast<double>(bytes) / unitBytes + 0.5)));
}

constexpr size_t kMiB = 1024 * 1024;
// The generated sizes, in KiB, smallest first.
const std::vector<int> kGeneratedKiB{512, 1024, 2048, 4096};

const BenchTempFile& Generated(int kib) {
    static std::map<int, std::unique_ptr<BenchTempFile>> files;
    std::unique_ptr<BenchTempFile>& file = files[kib];
    if (!file)
        file = std::make_unique<BenchTempFile>(
            "engine-bench-scene-load-" + std::to_string(kib) + "k.xml",
            MakeSceneOfSize(static_cast<size_t>(kib) * 1024));
    return *file;
}

// The sample data's scene files in a pak archive, mounted as the game
// mounts its own.
struct SampleScenes {
    std::vector<std::string> entryNames;  // as the game names them, in name order
    std::vector<std::string> loosePaths;  // the same files in the source data
    size_t bytes = 0;
    std::filesystem::path archive;
    Engine::PakInterface pak;

    SampleScenes() {
        const std::filesystem::path data = SAMPLE_DATA_DIR;
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data, error)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
            pugi::xml_document doc;
            if (doc.load_file(entry.path().c_str()) &&
                std::string(doc.document_element().name()) == "scene")
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        Engine::PakWriter writer;
        for (const std::filesystem::path& file : files) {
            std::string name = "properties\\" + file.lexically_relative(data).string();
            std::replace(name.begin(), name.end(), '/', '\\');
            std::ostringstream contents;
            contents << std::ifstream(file, std::ios::binary).rdbuf();
            bytes += contents.str().size();
            writer.AddFile(name, contents.str());
            entryNames.push_back(name);
            loosePaths.push_back(file.string());
        }
        archive = std::filesystem::temp_directory_path() / "engine-bench-sample-scenes.pak";
        if (!writer.WriteTo(archive.string()) || !pak.AddPakFile(archive.string(), ""))
            std::fprintf(stderr, "cannot mount %s\n", archive.string().c_str());
    }
    ~SampleScenes() {
        std::error_code ignored;
        std::filesystem::remove(archive, ignored);
    }
};

const SampleScenes& Samples() {
    static const SampleScenes samples;
    return samples;
}

bool LoadScenes(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        auto scene = Engine::Scene::Create();
        if (!scene->Load(file)) return false;
        benchmark::DoNotOptimize(scene->GetRootClip());
    }
    return true;
}

bool ReadWithPugixml(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        pugi::xml_document doc;
        if (!doc.load_file(file.c_str())) return false;
        benchmark::DoNotOptimize(doc.first_child());
    }
    return true;
}

// The items a scene load reads, without building anything.
bool ReadXMLItems(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        Engine::XMLParser parser;
        if (!parser.OpenFile(file, 1, true)) return false;
        Engine::XMLItem item(false);
        while (parser.NextItem(item)) benchmark::DoNotOptimize(item.mName);
        if (parser.HasFailed()) return false;
    }
    return true;
}

void BM_SampleScenesVsPugixml(benchmark::State& state) {
    const SampleScenes& samples = Samples();
    AlternatingRace::Run(
        state, [&] { return LoadScenes(samples.entryNames); },
        [&] { return ReadWithPugixml(samples.loosePaths); });
}

void BM_SampleItemsVsPugixml(benchmark::State& state) {
    const SampleScenes& samples = Samples();
    AlternatingRace::Run(
        state, [&] { return ReadXMLItems(samples.entryNames); },
        [&] { return ReadWithPugixml(samples.loosePaths); });
}

// The medians of each generated size's race, by size in KiB.
struct SizeRace {
    double oursMs = 0.0;
    double peerMs = 0.0;
};
std::map<int, SizeRace>& SizeRaces() {
    static std::map<int, SizeRace> races;
    return races;
}

void BM_GeneratedSceneVsPugixml(benchmark::State& state) {
    const int kib = static_cast<int>(state.range(0));
    const std::vector<std::string> files{Generated(kib).path};
    AlternatingRace::Run(
        state, [&] { return LoadScenes(files); }, [&] { return ReadWithPugixml(files); });
    // The framework calls this again with more iterations until the minimum
    // time is reached; the last call is the one reported.
    SizeRaces()[kib] = SizeRace{state.counters["ours_ms"], state.counters["peer_ms"]};
}

void BM_GeneratedItemsVsPugixml(benchmark::State& state) {
    const std::vector<std::string> files{Generated(2048).path};
    AlternatingRace::Run(
        state, [&] { return ReadXMLItems(files); }, [&] { return ReadWithPugixml(files); });
}

// The largest generated scene against the smallest loaded as many times as
// make the same size, alternately, so that both meet the same machine load:
// their ratio is the time per MiB of the largest over that of the smallest.
// Races of one size after another meet the load of different moments.
double& GrowthPerMiB() {
    static double ratio = 0.0;
    return ratio;
}

void BM_LargestVsSmallestScenes(benchmark::State& state) {
    const int small = kGeneratedKiB.front(), large = kGeneratedKiB.back();
    const std::vector<std::string> largest{Generated(large).path};
    const std::vector<std::string> smallest(static_cast<size_t>(large / small),
                                            Generated(small).path);
    AlternatingRace::Run(
        state, [&] { return LoadScenes(largest); }, [&] { return LoadScenes(smallest); });
    const double largeBytes = static_cast<double>(Generated(large).bytes);
    const double smallBytes = static_cast<double>(Generated(small).bytes) * smallest.size();
    if (state.counters["peer_ms"] > 0.0)
        GrowthPerMiB() =
            state.counters["ours_ms"] / largeBytes / (state.counters["peer_ms"] / smallBytes);
}

BENCHMARK(BM_SampleScenesVsPugixml)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_SampleItemsVsPugixml)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_GeneratedSceneVsPugixml)
    ->Arg(512)
    ->Arg(1024)
    ->Arg(2048)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);
BENCHMARK(BM_LargestVsSmallestScenes)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(4.0);
BENCHMARK(BM_GeneratedItemsVsPugixml)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

// What one generated scene holds once loaded, so the figures show every
// section grew with the file.
void PrintGeneratedScene(int kib) {
    const BenchTempFile& file = Generated(kib);
    auto scene = Engine::Scene::Create();
    const bool loaded = scene->Load(file.path);
    const auto library = scene->FindClip("_library");
    const auto crowd = scene->FindClip("_root.crowd");
    const auto& graphs = scene->GetGraphs();
    BenchPrintf(
        "generated scene %4d KiB: %zu bytes, loads: %s, root clips %d, library symbols %d, "
        "crowd %d, variables %zu, graph nodes %zu\n",
        kib, file.bytes, loaded ? "yes" : "no",
        scene->GetRootClip() ? scene->GetRootClip()->GetChildCount() : 0,
        library ? library->GetChildCount() : 0, crowd ? crowd->GetChildCount() : 0,
        scene->GetVariables().size(),
        graphs.empty() ? size_t{0} : graphs.front().GetAllNodes().size());
}

// Time per MiB of each generated size, ours and pugixml's, and how much
// dearer a MiB of the largest is than one of the smallest: from the races
// of each size, and from the largest raced against the smallest.
void PrintTimePerMiB() {
    const std::map<int, SizeRace>& races = SizeRaces();
    for (int kib : kGeneratedKiB) {
        auto race = races.find(kib);
        if (race == races.end() || race->second.peerMs <= 0.0) continue;
        const double mib = static_cast<double>(Generated(kib).bytes) / kMiB;
        BenchPrintf("generated scene %4d KiB: %.1f ms/MiB, pugixml %.2f ms/MiB (x%.1f)\n", kib,
                    race->second.oursMs / mib, race->second.peerMs / mib,
                    race->second.oursMs / race->second.peerMs);
    }
    const int small = kGeneratedKiB.front(), large = kGeneratedKiB.back();
    auto first = races.find(small), last = races.find(large);
    if (first != races.end() && last != races.end() && first->second.oursMs > 0.0 &&
        first->second.peerMs > 0.0) {
        const double scale = static_cast<double>(Generated(small).bytes) / Generated(large).bytes;
        BenchPrintf(
            "time per MiB at %d KiB / at %d KiB, races of each size = %.2f (pugixml %.2f)\n", large,
            small, last->second.oursMs / first->second.oursMs * scale,
            last->second.peerMs / first->second.peerMs * scale);
    }
    if (GrowthPerMiB() > 0.0)
        BenchPrintf(
            "ratio time per MiB at %d KiB / at %d KiB = %.2f (goal <= 1.5; one %d KiB load "
            "raced against %d loads of %d KiB)\n",
            large, small, GrowthPerMiB(), large, large / small, small);
}

}  // namespace

int main(int argc, char** argv) {
    BenchHeap::KeepFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const SampleScenes& samples = Samples();
    std::vector<std::string> generated;
    for (int kib : kGeneratedKiB) generated.push_back(Generated(kib).path);
    BenchPrintf("sample scenes: %zu files, %zu bytes, all load: %s\n", samples.entryNames.size(),
                samples.bytes, LoadScenes(samples.entryNames) ? "yes" : "no");
    for (int kib : kGeneratedKiB) PrintGeneratedScene(kib);
    // One round of each warms the heap; the next shows that neither pays faults.
    for (int round = 0; round < 2; ++round) {
        const long ours = BenchHeap::FaultsOf([&] {
            LoadScenes(samples.entryNames);
            LoadScenes(generated);
        });
        const long peer = BenchHeap::FaultsOf([&] {
            ReadWithPugixml(samples.loosePaths);
            ReadWithPugixml(generated);
        });
        if (round == 1)
            BenchPrintf("page faults in a warm round: scene loads %ld, pugixml %ld\n", ours, peer);
    }
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRace("BM_SampleScenesVsPugixml", "sample scene loads", "pugixml",
                       "measured, no goal set");
    reporter.PrintRace("BM_SampleItemsVsPugixml", "their XML items", "pugixml", "for reference");
    for (int kib : kGeneratedKiB) {
        const std::string label = "generated " + std::to_string(kib) + " KiB scene load";
        reporter.PrintRace("BM_GeneratedSceneVsPugixml/" + std::to_string(kib), label.c_str(),
                           "pugixml", "for information");
    }
    reporter.PrintRace("BM_GeneratedItemsVsPugixml", "2048 KiB scene's XML items", "pugixml",
                       "for reference");
    PrintTimePerMiB();
    benchmark::Shutdown();
    return 0;
}
