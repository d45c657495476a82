// Reading every entry of a 50 MB archive of 2,000 files through the pak
// file functions (open, measure, read whole, close), raced alternately
// against its peer: fread of the same bytes from the archive file, opened
// once, each entry unscrambled by a plain byte loop outside the pak code.
// The same reads of the files from a loose folder (2,000 opens) are a second
// row, for information. Prints the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "AlternatingRace.h"
#include "BenchRatioReporter.h"
#include "foundation/PakFormat.h"
#include "foundation/PakFunctions.h"
#include "foundation/PakInterface.h"
#include "foundation/PakWriter.h"

namespace {

constexpr int kFiles = 2000;
constexpr size_t kTotalBytes = 50u * 1024 * 1024;

struct BenchData {
    std::filesystem::path root;
    std::vector<std::string> entryNames;  // as the game names them: "dir\file"
    std::vector<std::string> loosePaths;  // the same files in the folder
    std::vector<long> offsets;            // of each entry's data in the archive
    std::vector<size_t> sizes;
    std::string archive;
    size_t bytes = 0;
    Engine::PakInterface pak;

    BenchData() {
        std::random_device seed;
        root =
            std::filesystem::temp_directory_path() / ("engine-bench-pak-" + std::to_string(seed()));
        std::mt19937 random(99);
        Engine::PakWriter writer;
        // The header, then per entry a flags byte, the name's length, the
        // name, the size and the file time, then the end flag, then the data.
        long directory = 8 + 1;
        std::vector<size_t> before;
        // Sizes from 1 KB up, averaging 50 MB / 2,000.
        const size_t average = kTotalBytes / kFiles;
        for (int i = 0; i < kFiles; ++i) {
            const size_t size = 1024 + random() % (2 * (average - 1024));
            std::vector<uint8_t> data(size);
            for (size_t k = 0; k < size; ++k) data[k] = static_cast<uint8_t>(random() >> 7);
            const std::string dir = "dir" + std::to_string(i % 20);
            const std::string file = "file" + std::to_string(i) + ".bin";
            const std::filesystem::path loose = root / "files" / dir / file;
            std::filesystem::create_directories(loose.parent_path());
            std::ofstream(loose, std::ios::binary)
                .write(reinterpret_cast<const char*>(data.data()), data.size());
            entryNames.push_back(dir + "\\" + file);
            loosePaths.push_back(loose.string());
            directory += long(1 + 1 + entryNames.back().size() + 4 + 8);
            before.push_back(bytes);
            sizes.push_back(size);
            bytes += size;
            writer.AddFile(entryNames.back(), std::move(data));
        }
        for (size_t start : before) offsets.push_back(directory + long(start));
        archive = (root / "data.pak").string();
        writer.WriteTo(archive);
        if (!pak.AddPakFile(archive, ""))
            std::fprintf(stderr, "cannot mount %s\n", archive.c_str());
    }
    ~BenchData() { std::filesystem::remove_all(root); }
};

BenchData& Data() {
    static BenchData data;
    return data;
}

// Ours: every entry through the pak file functions.
bool PakReadAll(BenchData& data, std::vector<char>& buffer) {
    for (const std::string& name : data.entryNames) {
        Engine::PakFileHandle* handle = Engine::PakFOpen(name.c_str(), "rb");
        if (!handle) return false;
        Engine::PakFSeek(handle, 0, SEEK_END);
        const int size = Engine::PakFTell(handle);
        Engine::PakFSeek(handle, 0, SEEK_SET);
        buffer.resize(static_cast<size_t>(size));
        const size_t got = Engine::PakFRead(buffer.data(), 1, buffer.size(), handle);
        Engine::PakFClose(handle);
        if (got != buffer.size()) return false;
        benchmark::DoNotOptimize(buffer.data());
    }
    return true;
}

// The peer: the same bytes read from the archive file opened once.
bool ArchiveFReadAll(BenchData& data, FILE* archive, std::vector<char>& buffer) {
    for (size_t i = 0; i < data.sizes.size(); ++i) {
        buffer.resize(data.sizes[i]);
        if (std::fseek(archive, data.offsets[i], SEEK_SET) != 0 ||
            std::fread(buffer.data(), 1, buffer.size(), archive) != buffer.size())
            return false;
        for (char& byte : buffer) byte = static_cast<char>(byte ^ Engine::kPakArchiveKey);
        benchmark::DoNotOptimize(buffer.data());
    }
    return true;
}

// For information: the same files from a folder, opened one by one.
bool LooseFReadAll(BenchData& data, std::vector<char>& buffer) {
    for (const std::string& path : data.loosePaths) {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) return false;
        std::fseek(file, 0, SEEK_END);
        const long size = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        buffer.resize(static_cast<size_t>(size));
        const size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
        std::fclose(file);
        if (got != buffer.size()) return false;
        benchmark::DoNotOptimize(buffer.data());
    }
    return true;
}

void BM_PakVsArchiveFRead(benchmark::State& state) {
    BenchData& data = Data();
    FILE* archive = std::fopen(data.archive.c_str(), "rb");
    if (!archive) {
        state.SkipWithError("no archive");
        return;
    }
    // The check that both read the same bytes, once, outside the race.
    std::vector<char> ours, peer;
    {
        Engine::PakFileHandle* handle = Engine::PakFOpen(data.entryNames.back().c_str(), "rb");
        ours.resize(data.sizes.back());
        if (!handle || Engine::PakFRead(ours.data(), 1, ours.size(), handle) != ours.size())
            state.SkipWithError("short pak read");
        Engine::PakFClose(handle);
        peer.resize(data.sizes.back());
        std::fseek(archive, data.offsets.back(), SEEK_SET);
        if (std::fread(peer.data(), 1, peer.size(), archive) != peer.size())
            state.SkipWithError("short archive read");
        for (char& byte : peer) byte = static_cast<char>(byte ^ Engine::kPakArchiveKey);
        if (ours != peer) state.SkipWithError("pak and archive bytes differ");
    }
    if (!state.error_occurred())
        AlternatingRace::Run(
            state, [&] { return PakReadAll(data, ours); },
            [&] { return ArchiveFReadAll(data, archive, peer); });
    std::fclose(archive);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.bytes * 2));
}

void BM_PakVsLooseFRead(benchmark::State& state) {
    BenchData& data = Data();
    std::vector<char> ours, peer;
    AlternatingRace::Run(
        state, [&] { return PakReadAll(data, ours); }, [&] { return LooseFReadAll(data, peer); });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.bytes * 2));
}

BENCHMARK(BM_PakVsArchiveFRead)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
BENCHMARK(BM_PakVsLooseFRead)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchPrintf("archive: %d files, %zu bytes\n", kFiles, Data().bytes);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRace("BM_PakVsArchiveFRead", "pak reads", "fread of one open file",
                       "goal <= 1.10");
    reporter.PrintRace("BM_PakVsLooseFRead", "pak reads", "fread of loose files",
                       "for information: the loose files cost an open each");
    benchmark::Shutdown();
    return 0;
}
