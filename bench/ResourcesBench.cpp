// Loading 300 generated PNG pictures (64 to 512 pixels a side) declared in
// three resource groups, on the loader thread, through the Direct3D 9
// renderer on the software device in memory. The peer is the sum of plain
// decodes of the same files (ImageLib::GetImage). A second run turns frames
// on the main thread meanwhile (device lock held for 2 ms a frame, one frame
// every 16 ms) and reports the total time, the longest frame and the
// longest single image load: no frame should wait for more than one load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BenchRatioReporter.h"
#include "Renderer/Renderer/DirectX/D3D9Module.h"
#include "app/win32/OsWinData.h"
#include "graphics/GraphicsServices.h"
#include "graphics/Image.h"
#include "graphics/ImageLib/ImageLib.h"
#include "graphics/Renderer.h"
#include "resources/ResInstance.h"
#include "resources/ResourceLoader.h"
#include "resources/ResourceManager.h"
#include "tools/pngwriter/PngWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

// Picture i goes to group i % 3, so each of the three groups holds 100 pictures: Group0 gets 0, 3,
// 6 and so on.
constexpr int kPictures = 300;
constexpr int kGroups = 3;
// Picture i is kSides[i % 9] pixels a side; for example, pic10 is 96 x 96 because 10 % 9 is 1.
constexpr int kSides[] = {64, 96, 128, 192, 256, 320, 384, 448, 512};

// `ok` turns true only once every PNG and the whole manifest have been written; an early return
// leaves it false.
struct Files {
    std::string root;
    std::vector<std::string> pictures;
    std::string manifest;
    bool ok = false;
};

// Soft shapes with some grain, so that the files compress as real art does.
std::vector<uint8_t> MakePicture(int side, std::mt19937& random) {
    std::normal_distribution<float> grain(0.0f, 5.0f);
    std::vector<uint8_t> rgba(static_cast<size_t>(side) * side * 4);
    // The glow's centre is placed at 0.00 to 0.99 of the side on each axis, drawn from the shared
    // generator.
    const float cx = float(random() % 100) / 100.0f, cy = float(random() % 100) / 100.0f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float fx = float(x) / side - cx, fy = float(y) / side - cy;
            // The glow is 120 at the centre and falls off with squared distance; at half a side
            // away it is 120 / (1 + 20 * 0.25) = 20.
            const float glow = 120.0f / (1.0f + 20.0f * (fx * fx + fy * fy));
            uint8_t* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t(std::clamp(60.0f + glow + 40.0f * c * fx + grain(random), 0.0f, 255.0f));
            // Alpha is twice the glow, so 240 at the centre, fading to 40 at half a side away.
            p[3] = uint8_t(std::clamp(glow * 2.0f, 0.0f, 255.0f));
        }
    return rgba;
}

const Files& TheFiles() {
    // The files are made on first use and reused by every benchmark; one failed PNG write stops
    // the build with ok still false.
    static const Files files = [] {
        Files made;
        made.root = (std::filesystem::temp_directory_path() / "bench-resources").string();
        std::filesystem::create_directories(made.root);
        std::mt19937 random(77);
        std::string sections;
        for (int group = 0; group < kGroups; ++group) {
            sections += "<Resources id=\"Group" + std::to_string(group) + "\">\n";
            // A group walks i in steps of kGroups, so one random sequence fills the pictures in
            // group order, not file order.
            for (int i = group; i < kPictures; i += kGroups) {
                const int side = kSides[i % std::size(kSides)];
                const std::string path = made.root + "/pic" + std::to_string(i) + ".png";
                if (!PngWriter::WritePng(path, side, side, MakePicture(side, random), true))
                    return made;
                made.pictures.push_back(path);
                sections += "<Image id=\"pic" + std::to_string(i) + "\" path=\"" + path + "\"/>\n";
            }
            sections += "</Resources>\n";
        }
        made.manifest = made.root + "/manifest.xml";
        FILE* file = std::fopen(made.manifest.c_str(), "wb");
        if (!file) return made;
        const std::string text = "<ResourceManifest>\n" + sections + "</ResourceManifest>\n";
        // A short write leaves ok false, and every benchmark then skips.
        made.ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        std::fclose(file);
        return made;
    }();
    return files;
}

std::shared_ptr<Engine::Renderer> TheRenderer() {
    // The renderer is made once; if the device can't be created, every call returns the same empty
    // pointer and the benchmarks skip.
    static const std::shared_ptr<Engine::Renderer> renderer = [] {
        Engine::RegisterDirect3D9Module();
        std::shared_ptr<Engine::Renderer> made = Engine::CreateD3D9Renderer();
        // No real window is made: the window data is the address of a static int, which outlives
        // the renderer.
        static int window;
        Engine::OsWinData data(&window);
        if (!made || !made->CreateDevice(&data, 1024, 768)) return std::shared_ptr<Engine::Renderer>();
        Engine::SetCurrentRenderer(made);
        return made;
    }();
    return renderer;
}

// Notes the longest single image load.
class TimedManager : public Engine::ResourceManager {
public:
    // Called by the manager for each image, on the loader thread, so the maximum is kept in an
    // atomic.
    bool LoadImage(ImageRes& record, int options) override {
        const Clock::time_point start = Clock::now();
        const bool loaded = ResourceManager::LoadImage(record, options);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        double seen = longestLoadMs.load();
        // On failure, compare_exchange_weak reloads `seen`, so the loop ends once `ms` is stored
        // or a larger value is already there.
        while (ms > seen && !longestLoadMs.compare_exchange_weak(seen, ms)) {
        }
        return loaded;
    }
    std::atomic<double> longestLoadMs{0.0};
};

// Kept across iterations, so longestMs and count cover all three runs.
struct Frames {
    double longestMs = 0.0;
    int count = 0;
};

// Queues the three groups and runs the loader; `frames` turns frames on this
// thread until the run has ended.
bool LoadGroups(benchmark::State& state, Frames* frames, double& longestLoadMs) {
    // Parsing the manifest and queueing the groups are left out of the timed span.
    state.PauseTiming();
    auto manager = std::make_unique<TimedManager>();
    bool ok = manager->ParseManifest(TheFiles().manifest);
    std::vector<std::shared_ptr<Engine::cResInstance>> groups;
    for (int group = 0; group < kGroups; ++group) {
        groups.push_back(manager->GetGroupInstance("Group" + std::to_string(group)));
        groups.back()->QueueHeld();
    }
    state.ResumeTiming();

    // Only a return of 1 counts as started; the run still waits below, but it then reports
    // failure.
    ok = ok && Engine::StartResourceLoader() == 1;
    if (frames != nullptr) {
        Engine::Renderer& renderer = *TheRenderer();
        Clock::time_point next = Clock::now();
        // Only the last group is polled; the other groups are checked after the loader is idle.
        while (!groups.back()->IsLoaded()) {
            const Clock::time_point start = Clock::now();
            renderer.BeginFrame();
            // The busy wait holds the frame open between BeginFrame and EndFrame for 2 ms, as a
            // frame's work would.
            while (Clock::now() - start < std::chrono::milliseconds(2)) {
            }
            renderer.EndFrame();
            frames->longestMs = std::max(
                frames->longestMs,
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            ++frames->count;
            // Deadlines advance from the first one in fixed 16 ms steps, so a long frame does not
            // shift the schedule; if a deadline has passed, sleep_until returns at once.
            next += std::chrono::milliseconds(16);
            std::this_thread::sleep_until(next);
        }
    }
    // Waiting here keeps the loader from still working while the manager and the groups are torn
    // down below.
    Engine::ResourceLoader::WaitUntilIdle();

    state.PauseTiming();
    // The longest load is the largest over all iterations.
    longestLoadMs = std::max(longestLoadMs, manager->longestLoadMs.load());
    // Each group must be loaded for the run to count.
    for (const auto& group : groups) ok = ok && group->IsLoaded();
    groups.clear();
    manager.reset();
    state.ResumeTiming();
    return ok;
}

void BM_LoaderIdle(benchmark::State& state) {
    if (!TheFiles().ok || !TheRenderer()) return state.SkipWithError("no files or no device");
    double longestLoadMs = 0.0;
    for (auto _ : state)
        if (!LoadGroups(state, nullptr, longestLoadMs)) return state.SkipWithError("load failed");
    state.counters["longest_load_ms"] = longestLoadMs;
}

void BM_LoaderWithFrames(benchmark::State& state) {
    if (!TheFiles().ok || !TheRenderer()) return state.SkipWithError("no files or no device");
    Frames frames;
    double longestLoadMs = 0.0;
    for (auto _ : state)
        if (!LoadGroups(state, &frames, longestLoadMs)) return state.SkipWithError("load failed");
    state.counters["longest_frame_ms"] = frames.longestMs;
    state.counters["longest_load_ms"] = longestLoadMs;
    state.counters["frames"] = frames.count;
}

void BM_PlainDecodes(benchmark::State& state) {
    if (!TheFiles().ok) return state.SkipWithError("no files");
    for (auto _ : state)
        for (const std::string& path : TheFiles().pictures) {
            // DoNotOptimize keeps each decode from being optimised away; the image is freed at the
            // end of each pass.
            std::unique_ptr<ImageLib::Image> image = ImageLib::GetImage(path);
            benchmark::DoNotOptimize(image.get());
        }
}

// The renderer's own image loads of the same files, one after another on this
// thread: what the manager adds is the difference to BM_LoaderIdle.
void BM_RendererImageLoads(benchmark::State& state) {
    if (!TheFiles().ok || !TheRenderer()) return state.SkipWithError("no files or no device");
    for (auto _ : state) {
        std::vector<std::shared_ptr<Engine::Image>> images;
        for (const std::string& path : TheFiles().pictures) {
            images.push_back(TheRenderer()->CreateImage());
            // The second path is the first with ".png" replaced by "_.png"; for example, pic7.png
            // gives pic7_.png.
            images.back()->LoadFromFile(path, path.substr(0, path.size() - 4) + "_.png");
        }
        state.PauseTiming();
        // Freeing the images is left out of the timed span.
        images.clear();
        state.ResumeTiming();
    }
}

// A fixed count of three gives the row names the "/iterations:3" suffix that main passes to
// PrintRatio.
BENCHMARK(BM_LoaderIdle)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoaderWithFrames)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainDecodes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RendererImageLoads)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the rows exactly, suffix included, or the ratio has no data.
    reporter.PrintRatio("BM_LoaderIdle/iterations:3", "BM_PlainDecodes/iterations:3", "goal <= 1.10");
    reporter.PrintRatio("BM_LoaderIdle/iterations:3", "BM_RendererImageLoads/iterations:3",
                        "what the manager and its thread add to the renderer's loads");
    reporter.PrintRatio("BM_LoaderWithFrames/iterations:3", "BM_PlainDecodes/iterations:3",
                        "with frames; total time");
    std::error_code ignored;
    // The error_code overload reports a failed removal in `ignored` instead of throwing.
    std::filesystem::remove_all(TheFiles().root, ignored);
    benchmark::Shutdown();
    return 0;
}
