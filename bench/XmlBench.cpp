// The XML pull parser raced alternately against pugixml (DOM) and against
// expat (SAX) over the same generated 5 MB scene-like document, each reading
// it from the same file, on a warm heap alike for all (BenchHeap.h). Only
// time ratios are printed: a pull reader, a SAX parser and a DOM count
// different items for the same document.
#include <benchmark/benchmark.h>
#include <expat.h>

#include <cstdio>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <vector>

#include "AlternatingRace.h"
#include "BenchHeap.h"
#include "BenchRatioReporter.h"
#include "BenchTempFile.h"
#include "foundation/XMLParser.h"

namespace {

// A scene file much like the game's: layers of objects with attributes,
// texts with entities, comments, CRLF line ends.
std::string MakeScene(size_t targetBytes) {
    // Fixed seed: every run generates the same document, so the parsers read identical bytes from
    // run to run.
    std::mt19937 random(1234);
    std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!-- generated scene -->\r\n";
    doc += "<scene name=\"bench\" width=\"1024\" height=\"768\">\r\n";
    int layer = 0;
    // Whole layers are appended until the target is reached, so the document overshoots 5 MB by at
    // most one layer of forty objects.
    while (doc.size() < targetBytes) {
        doc += "  <layer name=\"layer" + std::to_string(layer++) + "\" z=\"" +
               std::to_string(random() % 100) + "\" visible=\"true\">\r\n";
        for (int i = 0; i < 40; ++i) {
            // One draw feeds every attribute: image r % 500, x r % 1024, y from the bits above the
            // tenth mod 768, alpha digit r % 10, flags r % 7.
            const unsigned r = random();
            doc += "    <object id=\"obj" + std::to_string(i) + "\" image=\"images/props/item_" +
                   std::to_string(r % 500) + ".png\" x=\"" + std::to_string(r % 1024) + "\" y=\"" +
                   std::to_string((r >> 10) % 768) + "\" alpha='0." + std::to_string(r % 10) +
                   "' flags=\"" + std::to_string(r % 7) + "\"";
            // About one object in five gets a body with an entity-bearing text and a nested anim;
            // the others are self-closing.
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
    // Function-local static: generated and written once, on first use, then shared by main's
    // warm-up and both benchmarks.
    static const BenchTempFile scene("engine-bench-scene.xml", MakeScene(5 * 1024 * 1024));
    return scene;
}

std::vector<char> ReadFile(const std::string& path) {
    std::vector<char> bytes;
    // A file that cannot be opened yields an empty vector, which expat then parses as zero bytes.
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fseek(file, 0, SEEK_END);
        bytes.resize(static_cast<size_t>(std::ftell(file)));
        std::fseek(file, 0, SEEK_SET);
        // Shrinks to the count fread actually returned.
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
    return bytes;
}

bool ReadWithXMLParser(const BenchTempFile& scene) {
    Engine::XMLParser parser;
    if (!parser.OpenFile(scene.path, 1, true)) return false;
    Engine::XMLItem item;
    int64_t items = 0;
    while (parser.NextItem(item)) ++items;
    benchmark::DoNotOptimize(items);
    // An empty read counts as failure, as does any parse failure.
    return !parser.HasFailed() && items > 0;
}

// All three handlers bump the same counter, reached through the user data set below.
void XMLCALL ExpatStart(void* count, const XML_Char*, const XML_Char**) {
    ++*static_cast<int64_t*>(count);
}
void XMLCALL ExpatEnd(void* count, const XML_Char*) {
    ++*static_cast<int64_t*>(count);
}
void XMLCALL ExpatText(void* count, const XML_Char*, int) {
    ++*static_cast<int64_t*>(count);
}

bool ReadWithExpat(const BenchTempFile& scene) {
    // The file is read inside the timed call so expat pays for file input as the other two readers
    // do.
    const std::vector<char> bytes = ReadFile(scene.path);
    int64_t items = 0;
    XML_Parser parser = XML_ParserCreate(nullptr);
    XML_SetUserData(parser, &items);
    XML_SetElementHandler(parser, ExpatStart, ExpatEnd);
    XML_SetCharacterDataHandler(parser, ExpatText);
    // Final flag 1: the whole document is one buffer; its size fits in int.
    const bool ok =
        XML_Parse(parser, bytes.data(), static_cast<int>(bytes.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    benchmark::DoNotOptimize(items);
    return ok;
}

bool ReadWithPugixml(const BenchTempFile& scene) {
    pugi::xml_document doc;
    if (!doc.load_file(scene.path.c_str())) return false;
    // Keeps the built tree observable so its construction is not optimised away.
    benchmark::DoNotOptimize(doc.first_child());
    return true;
}

void BM_XMLParserVsPugixml(benchmark::State& state) {
    const BenchTempFile& scene = Scene();
    AlternatingRace::Run(
        state, [&] { return ReadWithXMLParser(scene); }, [&] { return ReadWithPugixml(scene); });
    // Each iteration reads the document twice, once per reader, hence the factor 2.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.bytes * 2));
}

void BM_XMLParserVsExpat(benchmark::State& state) {
    const BenchTempFile& scene = Scene();
    AlternatingRace::Run(
        state, [&] { return ReadWithXMLParser(scene); }, [&] { return ReadWithExpat(scene); });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.bytes * 2));
}

// UseManualTime: the reported time is what the race records, not the loop's wall clock; at least
// two seconds per race.
BENCHMARK(BM_XMLParserVsPugixml)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_XMLParserVsExpat)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    // Called before the scene is generated or any parser runs, so every later allocation sees the
    // same heap behaviour.
    BenchHeap::KeepFreedMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const BenchTempFile& scene = Scene();
    BenchPrintf("document: %zu bytes\n", scene.bytes);
    // One round of each warms the heap; the next shows that none pays faults.
    for (int round = 0; round < 2; ++round) {
        const long ours = BenchHeap::FaultsOf([&] { ReadWithXMLParser(scene); });
        const long pugixml = BenchHeap::FaultsOf([&] { ReadWithPugixml(scene); });
        const long expat = BenchHeap::FaultsOf([&] { ReadWithExpat(scene); });
        // Only the warm round is printed; the first round exists to fault the pages in.
        if (round == 1)
            BenchPrintf("page faults in a warm round: XMLParser %ld, pugixml %ld, expat %ld\n",
                        ours, pugixml, expat);
    }
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Prints the race's time ratio under the two readers' names with its note.
    reporter.PrintRace("BM_XMLParserVsPugixml", "XMLParser", "pugixml", "goal <= 2.00");
    reporter.PrintRace("BM_XMLParserVsExpat", "XMLParser", "expat", "for information");
    benchmark::Shutdown();
    return 0;
}
