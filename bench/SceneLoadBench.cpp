// Loading a generated 2 MB scene file into a new scene (library symbols of
// nested clips with modifiers, imports, root clips, filled rectangles and
// typed values, timeline animations, variables and structs, a waypoint
// graph) against pugixml reading the same file into a DOM. Prints the time
// ratio, and the XML items alone for reference.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <pugixml.hpp>
#include <random>
#include <string>

#include "BenchRatioReporter.h"
#include "BenchTempFile.h"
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

void BM_SceneLoad(benchmark::State& state) {
    const BenchTempFile& file = File();
    for (auto _ : state) {
        auto scene = Engine::Scene::Create();
        if (!scene->Load(file.path)) state.SkipWithError(scene->GetLastError().c_str());
        benchmark::DoNotOptimize(scene->GetRootClip());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes));
}

void BM_PugixmlDom(benchmark::State& state) {
    const BenchTempFile& file = File();
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_file(file.path.c_str())) state.SkipWithError("pugixml failed");
        benchmark::DoNotOptimize(doc.first_child());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes));
}

// The scene reader's XML items alone, to show the parser's share of the load.
void BM_XMLItemsOnly(benchmark::State& state) {
    const BenchTempFile& file = File();
    for (auto _ : state) {
        Engine::XMLParser parser;
        parser.OpenFile(file.path, 1, true);
        Engine::XMLItem item(false);
        while (parser.NextItem(item)) benchmark::DoNotOptimize(item.mName);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes));
}

BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlDom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XMLItemsOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    {
        auto scene = Engine::Scene::Create();
        const bool loaded = scene->Load(File().path);
        std::printf("document: %zu bytes, loads: %s, root clips: %d\n", File().bytes,
                    loaded ? "yes" : "no",
                    scene->GetRootClip() ? scene->GetRootClip()->GetChildCount() : 0);
    }
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_SceneLoad", "BM_PugixmlDom", "goal <= 1.50");
    reporter.PrintRatio("BM_XMLItemsOnly", "BM_PugixmlDom", "for reference");
    benchmark::Shutdown();
    return 0;
}
