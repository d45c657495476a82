// Loading the sample game's own scene files (every XML file of the sample
// data whose root element is "scene": screens, levels, cutscenes, music
// sets), each into a new scene, raced alternately against pugixml reading
// the same files into DOMs. Ours reads them as the game does, from a pak
// archive of the sample data by their "properties\..." names; pugixml reads
// the loose files. Then the same race on a generated 2 MB scene file, loose
// for both (library symbols of nested clips with modifiers, imports, root
// clips, filled rectangles and typed values, timeline animations, variables
// and structs, a waypoint graph). Both sides read every file in every round,
// on a warm heap alike for both (BenchHeap.h). The XML items alone are
// raced too, to show the parser's share of a load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

std::string MakeScene(size_t targetBytes) {
    std::mt19937 random(77);
    std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<scene>\r\n<library>\r\n";
    const int symbols = 400;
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
    for (int v = 0; v < 2000; ++v) {
        doc += "  <var name=\"var" + std::to_string(v) + "\" value=\"" + Number(random, 1000) +
               "\"/>\r\n";
        if (v % 4 == 0)
            doc += "  <struct name=\"Item" + std::to_string(v) + "Button\" Image=\"IMAGE_" +
                   std::to_string(v) + "\" Text=\"L#TEXT_" + std::to_string(v) +
                   "\" X=\"" + Number(random, 1024) + "\" Y=\"" + Number(random, 768) +
                   "\" Sound=\"click\"/>\r\n";
    }
    doc += "</variables>\r\n<root>\r\n  <graph name=\"walk\">\r\n";
    for (int n = 0; n < 1500; ++n) {
        doc += "    <node name=\"N" + std::to_string(n) + "\" id=\"Wait\" transx=\"" +
               std::to_string(n % 40 * 25) + "\" transy=\"" + std::to_string(n / 40 * 20) +
               "\"><neighbour name=\"N" + std::to_string(n + 1) +
               "\" weight=\"1\"/><neighbour name=\"N" + std::to_string(n + 40) +
               "\" weight=\"1.5\" group=\"11\"/></node>\r\n";
    }
    doc += "  </graph>\r\n";
    int layer = 0;
    while (doc.size() < targetBytes) {
        doc += "  <clip name=\"layer" + std::to_string(layer++) + "\" ScreenAlign=\"center\">\r\n";
        for (int i = 0; i < 30 && doc.size() < targetBytes; ++i) {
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
    doc += "</root>\r\n</scene>\r\n";
    return doc;
}

const BenchTempFile& File() {
    static BenchTempFile file("engine-bench-scene-load.xml", MakeScene(2 * 1024 * 1024));
    return file;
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

void BM_GeneratedSceneVsPugixml(benchmark::State& state) {
    const std::vector<std::string> files{File().path};
    AlternatingRace::Run(
        state, [&] { return LoadScenes(files); }, [&] { return ReadWithPugixml(files); });
}

void BM_GeneratedItemsVsPugixml(benchmark::State& state) {
    const std::vector<std::string> files{File().path};
    AlternatingRace::Run(
        state, [&] { return ReadXMLItems(files); }, [&] { return ReadWithPugixml(files); });
}

BENCHMARK(BM_SampleScenesVsPugixml)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_SampleItemsVsPugixml)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_GeneratedSceneVsPugixml)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_GeneratedItemsVsPugixml)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    BenchHeap::KeepFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const SampleScenes& samples = Samples();
    const std::vector<std::string> generated{File().path};
    std::printf("sample scenes: %zu files, %zu bytes, all load: %s\n", samples.entryNames.size(),
                samples.bytes, LoadScenes(samples.entryNames) ? "yes" : "no");
    {
        auto scene = Engine::Scene::Create();
        const bool loaded = scene->Load(File().path);
        std::printf("generated scene: %zu bytes, loads: %s, root clips: %d\n", File().bytes,
                    loaded ? "yes" : "no",
                    scene->GetRootClip() ? scene->GetRootClip()->GetChildCount() : 0);
    }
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
            std::printf("page faults in a warm round: scene loads %ld, pugixml %ld\n", ours, peer);
    }
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRace("BM_SampleScenesVsPugixml", "sample scene loads", "pugixml",
                       "measured, no goal set");
    reporter.PrintRace("BM_SampleItemsVsPugixml", "their XML items", "pugixml", "for reference");
    reporter.PrintRace("BM_GeneratedSceneVsPugixml", "generated scene load", "pugixml",
                       "for information");
    reporter.PrintRace("BM_GeneratedItemsVsPugixml", "its XML items", "pugixml", "for reference");
    benchmark::Shutdown();
    return 0;
}
