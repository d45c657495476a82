// Reading every entry of a 50 MB archive of 2,000 files through the pak
// file functions, against plain fopen/fread of the same files from a folder.
// Both read each file whole after measuring it. Prints the time ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "BenchRatioReporter.h"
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
    size_t bytes = 0;
    Engine::PakInterface pak;

    BenchData() {
        std::random_device seed;
        root =
            std::filesystem::temp_directory_path() / ("engine-bench-pak-" + std::to_string(seed()));
        std::mt19937 random(99);
        Engine::PakWriter writer;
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
            bytes += size;
            writer.AddFile(entryNames.back(), std::move(data));
        }
        const std::string archive = (root / "data.pak").string();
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

void BM_PakFRead(benchmark::State& state) {
    BenchData& data = Data();
    std::vector<char> buffer;
    for (auto _ : state) {
        for (const std::string& name : data.entryNames) {
            Engine::PakFileHandle* handle = Engine::PakFOpen(name.c_str(), "rb");
            Engine::PakFSeek(handle, 0, SEEK_END);
            const int size = Engine::PakFTell(handle);
            Engine::PakFSeek(handle, 0, SEEK_SET);
            buffer.resize(static_cast<size_t>(size));
            if (Engine::PakFRead(buffer.data(), 1, buffer.size(), handle) != buffer.size())
                state.SkipWithError("short read");
            Engine::PakFClose(handle);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.bytes));
}

void BM_PlainFRead(benchmark::State& state) {
    BenchData& data = Data();
    std::vector<char> buffer;
    for (auto _ : state) {
        for (const std::string& path : data.loosePaths) {
            FILE* file = std::fopen(path.c_str(), "rb");
            std::fseek(file, 0, SEEK_END);
            const long size = std::ftell(file);
            std::fseek(file, 0, SEEK_SET);
            buffer.resize(static_cast<size_t>(size));
            if (std::fread(buffer.data(), 1, buffer.size(), file) != buffer.size())
                state.SkipWithError("short read");
            std::fclose(file);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.bytes));
}

BENCHMARK(BM_PakFRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("archive: %d files, %zu bytes\n", kFiles, Data().bytes);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_PakFRead", "BM_PlainFRead", "goal <= 1.20");
    benchmark::Shutdown();
    return 0;
}
