// The XML pull parser against expat (SAX) and pugixml (DOM) over the same
// generated 5 MB scene-like document, each reading it from the same file.
// Prints items per second and the time ratios.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdio>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <vector>

#include "BenchRatioReporter.h"
#include "BenchTempFile.h"
#include "foundation/XMLParser.h"

namespace {

// A scene file much like the game's: layers of objects with attributes,
// texts with entities, comments, CRLF line ends.
std::string MakeScene(size_t targetBytes) {
    std::mt19937 random(1234);
    std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!-- generated scene -->\r\n";
    doc += "<scene name=\"bench\" width=\"1024\" height=\"768\">\r\n";
    int layer = 0;
    while (doc.size() < targetBytes) {
        doc += "  <layer name=\"layer" + std::to_string(layer++) + "\" z=\"" +
               std::to_string(random() % 100) + "\" visible=\"true\">\r\n";
        for (int i = 0; i < 40; ++i) {
            const unsigned r = random();
            doc += "    <object id=\"obj" + std::to_string(i) + "\" image=\"images/props/item_" +
                   std::to_string(r % 500) + ".png\" x=\"" + std::to_string(r % 1024) + "\" y=\"" +
                   std::to_string((r >> 10) % 768) + "\" alpha='0." + std::to_string(r % 10) +
                   "' flags=\"" + std::to_string(r % 7) + "\"";
            if (r % 5 == 0) {
                doc +=
                    ">\r\n      <text font=\"main\">Pick up the lamp &amp; the key, then go "
                    "&quot;north&quot; #" +
                    std::to_string(i) +
                    "</text>\r\n      <anim frames=\"12\" fps=\"24\"/>\r\n"
                    "    </object>\r\n";
            } else {
                doc += "/>\r\n";
            }
        }
        doc += "  </layer>\r\n";
    }
    doc += "</scene>\r\n";
    return doc;
}

const BenchTempFile& Scene() {
    static BenchTempFile scene("engine-bench-scene.xml", MakeScene(5 * 1024 * 1024));
    return scene;
}

std::vector<char> ReadFile(const std::string& path) {
    std::vector<char> bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fseek(file, 0, SEEK_END);
        bytes.resize(static_cast<size_t>(std::ftell(file)));
        std::fseek(file, 0, SEEK_SET);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
    return bytes;
}

void BM_XMLParser(benchmark::State& state) {
    const BenchTempFile& scene = Scene();
    int64_t items = 0;
    for (auto _ : state) {
        Engine::XMLParser parser;
        parser.OpenFile(scene.path, 1, true);
        Engine::XMLItem item;
        while (parser.NextItem(item)) ++items;
        if (parser.HasFailed()) state.SkipWithError("parse failed");
    }
    state.SetItemsProcessed(items);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.bytes));
}

void XMLCALL ExpatStart(void* count, const XML_Char*, const XML_Char**) {
    ++*static_cast<int64_t*>(count);
}
void XMLCALL ExpatEnd(void* count, const XML_Char*) {
    ++*static_cast<int64_t*>(count);
}
void XMLCALL ExpatText(void* count, const XML_Char*, int) {
    ++*static_cast<int64_t*>(count);
}

void BM_Expat(benchmark::State& state) {
    const BenchTempFile& scene = Scene();
    int64_t items = 0;
    for (auto _ : state) {
        const std::vector<char> bytes = ReadFile(scene.path);
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetUserData(parser, &items);
        XML_SetElementHandler(parser, ExpatStart, ExpatEnd);
        XML_SetCharacterDataHandler(parser, ExpatText);
        if (XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) != XML_STATUS_OK)
            state.SkipWithError("expat failed");
        XML_ParserFree(parser);
    }
    state.SetItemsProcessed(items);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.bytes));
}

void BM_Pugixml(benchmark::State& state) {
    const BenchTempFile& scene = Scene();
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_file(scene.path.c_str())) state.SkipWithError("pugixml failed");
        benchmark::DoNotOptimize(doc.first_child());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.bytes));
}

BENCHMARK(BM_XMLParser)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pugixml)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("document: %zu bytes\n", Scene().bytes);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_XMLParser", "BM_Expat", "goal <= 1.00");
    reporter.PrintRatio("BM_XMLParser", "BM_Pugixml", "for reference");
    benchmark::Shutdown();
    return 0;
}
