// Start-up: wall time from starting the process to its first presented
// frame, for the game on the sample data (the first-frame probe ends it
// there) against a minimal SDL2 program that opens a window and presents one
// frame, its window surface backed as the game's software devices choose for
// this machine. Both are launched alternately; the fastest, median and
// slowest runs and the medians' ratio are printed. Twice: headless (the
// offscreen video driver, where reaching a display costs nothing), and, when
// Xvfb is installed, on an X server of the benchmark's own at the game's size,
// as a player always has a display. Goal: at most 3 x the peer on the X
// server.
//   bench_startup [--game=<program>] [--data=<folder>] [benchmark options]
// Without the game program the run is skipped with a message.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/AlternatingRace.h"
#include "bench/BenchChild.h"
#include "bench/BenchRatioReporter.h"

namespace {

namespace fs = std::filesystem;

// The game's exit code when the probe ends it: anything else means it ended
// for another reason before a frame was shown.
constexpr int kProbeExitCode = 42;
constexpr std::chrono::seconds kLongestStart{20};

std::string gGame = STARTUP_GAME;
std::string gData = STARTUP_DATA;
fs::path gHome;        // private user folders, kept across the game's runs
std::string gDisplay;  // the private X server's, when one runs

// Runs a program to its end with the private user folders, the dummy audio
// driver and the offscreen video driver, or X11 on `display`; true when it
// ended with `expected`.
bool RunToEnd(const std::string& program, const std::string& folder, int expected,
              const std::string& display) {
    std::vector<std::string> environment = BenchChild::Environment(
        gHome, {}, {}, display,
        {"ENGINE_TEST_EXIT_ON_FIRST_FRAME=" + std::to_string(kProbeExitCode)});
    const std::vector<char*> envp = BenchChild::Pointers(environment);
    std::string name = program;
    char* argv[] = {name.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t child = -1;
    const int started = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    // A program that never presents (the null renderer draws nothing) is
    // stopped, and the run fails.
    const auto deadline = std::chrono::steady_clock::now() + kLongestStart;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (done < 0 && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            std::fprintf(stderr, "bench/startup: %s showed no frame in time\n", program.c_str());
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == expected;
}

void Race(benchmark::State& state, const std::string& display) {
    if (!fs::exists(gGame)) {
        state.SkipWithError(("no game program at " + gGame + " yet").c_str());
        return;
    }
    AlternatingRace::Run(
        state, [&] { return RunToEnd(gGame, gData, kProbeExitCode, display); },
        [&] { return RunToEnd(STARTUP_PEER, gData, 0, display); });
}

void BM_StartupToFirstFrame(benchmark::State& state) {
    Race(state, std::string());
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

// Registered when the X server runs.
void BM_StartupToFirstFrameOnX(benchmark::State& state) {
    Race(state, gDisplay);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--game=", 7) == 0)
            gGame = argv[i] + 7;
        else if (std::strncmp(argv[i], "--data=", 7) == 0)
            gData = argv[i] + 7;
        else
            rest.push_back(argv[i]);
    }
    if (!BenchInitialize(rest, "[--game=<program>] [--data=<folder>]")) return 2;
    if (!fs::exists(gGame)) {
        BenchPrintf("bench/startup skipped: there is no game program at %s yet\n", gGame.c_str());
        return 0;
    }
    char folder[] = "/tmp/bench-startup-XXXXXX";
    if (!mkdtemp(folder)) {
        std::fprintf(stderr, "bench/startup: cannot make a private folder\n");
        return 1;
    }
    gHome = folder;
    // The game's size: its full-screen window covers the screen.
    BenchChild::XServer server;
    gDisplay = server.Start("1024x768");
    if (gDisplay.empty()) {
        BenchPrintf(
            "bench/startup: no X server (Xvfb) could be started; the runs on one are "
            "left out\n");
    } else {
        benchmark::RegisterBenchmark("BM_StartupToFirstFrameOnX", BM_StartupToFirstFrameOnX)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(15);
    }
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRace(
        "BM_StartupToFirstFrame", "game", "peer",
        "offscreen, where the peer pays nothing to reach a display; for information");
    reporter.PrintRace("BM_StartupToFirstFrameOnX", "game on X", "peer on X", "goal <= 3");
    const std::string onX = "BM_StartupToFirstFrameOnX/iterations:15/manual_time";
    const double game = reporter.Counter(onX, "ours_ms"), peer = reporter.Counter(onX, "peer_ms");
    if (game > 0 && peer > 0)
        BenchPrintf("ratio on an X server = %.2f (medians %.1f ms / %.1f ms; goal <= 3)\n",
                    game / peer, game, peer);
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(gHome, ignored);
    return 0;
}
