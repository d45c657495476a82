// Idle cost: the share of a core the game uses sitting in its main menu, for
// 10 s, against two minimal SDL2 programs presenting a frame every refresh
// through the same window surface, paced the same way: one fills its whole
// surface with a new shade every time (startup_peer --paced), the other
// presents the frame it filled once, unchanged, as a menu that does not move
// could (startup_peer --static). All run headless (offscreen video, dummy
// audio) as whole processes; the share is the child's user and system time
// over the wall time between two readings of /proc/<pid>/stat, all its
// threads included. The game starts with a stored profile in private user
// folders; the intro and the difficulty question are clicked away through
// the test input channel, and the reading starts a second after the main
// menu is alone. Each round the order of the three turns by one; min /
// median / max of each and the ratios of the game's median to each peer's
// are printed. Goal: at most 2 x the repainting peer; none against the
// static one.
//   bench_idle [--game=<program>] [--data=<folder>] [--rounds=<n>] [benchmark options]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchChild.h"
#include "BenchRatioReporter.h"
#include "foundation/PlayerProfile.h"
#include "foundation/ProfileArchive.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kMeasured{10};
constexpr std::chrono::seconds kSettle{1};
constexpr std::chrono::seconds kLongestStep{60};
// Where the intro's skip button and the difficulty dialog's button sit, in
// game units.
constexpr int kButtonX = 512;
constexpr int kSkipY = 700;
constexpr int kNormalY = 380;

std::string gGame = IDLE_GAME;
std::string gData = IDLE_DATA;
std::string gPeer = IDLE_PEER;

// A child process with private user folders, the headless drivers and the
// test channels; killed (by its own id) when dropped.
class Child {
public:
    explicit Child(const fs::path& home) : mHome(home) {}

    bool Start(const std::string& program, const std::vector<std::string>& arguments) {
        std::vector<std::string> environment =
            BenchChild::Environment(mHome, Input(), Events(), std::string());
        std::vector<char*> envp = BenchChild::Pointers(environment);
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv = BenchChild::Pointers(words);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addchdir_np(&actions, gData.c_str());
        pid_t pid = -1;
        const int started =
            posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (started == 0) mProcess.Adopt(pid);
        return started == 0;
    }

    bool Running() { return mProcess.Running(); }

    void Send(const std::string& line) {
        std::ofstream(Input(), std::ios::app) << line << "\n";
    }

    // Waits for an event line containing `text`.
    bool WaitForEvent(const std::string& text) {
        const auto until = Clock::now() + kLongestStep;
        while (Clock::now() < until && Running()) {
            if (BenchChild::ReadAll(Events()).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // A click at a game position, through the window mapping the program
    // reports ("window=l,t,r,b" in its state lines).
    bool ClickAt(int x, int y) {
        const auto until = Clock::now() + kLongestStep;
        while (Clock::now() < until && Running()) {
            const std::string events = BenchChild::ReadAll(Events());
            const size_t at = events.rfind("window=");
            double left = 0, top = 0, right = 0, bottom = 0;
            if (at != std::string::npos &&
                std::sscanf(events.c_str() + at, "window=%lf,%lf,%lf,%lf", &left, &top, &right,
                            &bottom) == 4) {
                const long wx = std::lround(left + x * (right - left) / 1024.0);
                const long wy = std::lround(top + y * (bottom - top) / 768.0);
                Send("click " + std::to_string(wx) + " " + std::to_string(wy));
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Clicks until the event is reported: a click that arrives while the
    // screen is still being swapped may be lost.
    bool ClickUntil(int x, int y, const std::string& event) {
        for (int attempt = 0; attempt < 10 && Running(); ++attempt) {
            if (!ClickAt(x, y)) return false;
            const auto until = Clock::now() + std::chrono::seconds(3);
            while (Clock::now() < until && Running()) {
                if (BenchChild::ReadAll(Events()).find(event) != std::string::npos) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        return false;
    }

    // The share of one core used over kMeasured from now; < 0 on failure.
    double MeasureShare() {
        const double before = mProcess.CpuSeconds();
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(kMeasured);
        const double after = mProcess.CpuSeconds();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        if (before < 0 || after < 0 || !Running()) return -1;
        return (after - before) / wall;
    }

private:
    fs::path Input() const { return mHome / "input"; }
    fs::path Events() const { return mHome / "events"; }

    fs::path mHome;
    BenchChild::Process mProcess;
};

// The game in its main menu; the share of a core, < 0 on failure.
double GameShare(const fs::path& base) {
    const fs::path home = BenchChild::FreshHome(base, "game");
    Engine::PlayerProfile profile;
    profile.SetName(L"Idle");
    std::string bytes;
    if (!Engine::ProfileArchive::Write(profile, bytes)) return -1;
    const fs::path folder = home / "data" / "Brisvane" / "Caradune";
    fs::create_directories(folder);
    std::ofstream(folder / "Profile_01.xml", std::ios::binary) << bytes;

    Child game(home);
    if (!game.Start(gGame, {})) return -1;
    // Each step waits for an event, or clicks a button until an event comes.
    const struct {
        const char* wait;
        int y;
        const char* until;
    } steps[] = {
        {"MENU id=ID_LOADING;action=leave", 0, nullptr},
        {nullptr, kSkipY, "MENU id=ID_MAIN;action=enter"},
        {"MENU id=ID_CHOOSE_DIFFICULTY_DIALOG;action=enter", 0, nullptr},
        {nullptr, kNormalY, "MENU id=ID_CHOOSE_DIFFICULTY_DIALOG;action=leave"},
    };
    for (const auto& step : steps) {
        const bool ok = step.wait ? game.WaitForEvent(step.wait)
                                  : game.ClickUntil(kButtonX, step.y, step.until);
        if (!ok) {
            std::fprintf(stderr, "bench/idle: the game did not reach %s\n",
                         step.wait ? step.wait : step.until);
            return -1;
        }
    }
    // The pointer leaves the buttons: the menu rests as nobody touches it.
    game.Send("move 2 2");
    std::this_thread::sleep_for(kSettle);
    return game.MeasureShare();
}

// `mode` is startup_peer's argument.
double PeerShare(const fs::path& base, const char* mode) {
    Child peer(BenchChild::FreshHome(base, "peer"));
    if (!peer.Start(gPeer, {mode})) return -1;
    std::this_thread::sleep_for(kSettle);
    return peer.MeasureShare();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 3;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--game=", 7) == 0)
            gGame = argv[i] + 7;
        else if (std::strncmp(argv[i], "--data=", 7) == 0)
            gData = argv[i] + 7;
        else if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else
            rest.push_back(argv[i]);
    }
    if (!BenchInitialize(rest, "[--game=<program>] [--data=<folder>] [--rounds=<n>]")) return 2;
    if (!fs::exists(gGame)) {
        BenchPrintf("bench/idle skipped: there is no game program at %s yet\n", gGame.c_str());
        return 0;
    }
    char folder[] = "/tmp/bench-idle-XXXXXX";
    if (!mkdtemp(folder)) {
        std::fprintf(stderr, "bench/idle: cannot make a private folder\n");
        return 1;
    }
    const fs::path base = folder;
    // The game and the two peers, in the order of the first round.
    struct Side {
        const char* name;
        const char* peerMode;  // null for the game
        std::vector<double> shares;
    } sides[] = {{"game main menu", nullptr, {}},
                 {"repainting peer", "--paced", {}},
                 {"static peer", "--static", {}}};
    constexpr int kSides = int(sizeof sides / sizeof sides[0]);
    int failed = 0;
    // One run of all the rounds, through the library so that its figures
    // come out in the chosen format (its time is the whole measurement's).
    const auto measure = [&](benchmark::State& state) {
        for (auto _ : state) {
            for (int round = 0; round < rounds && !failed; ++round) {
                for (int turn = 0; turn < kSides; ++turn) {
                    Side& side = sides[(turn + round) % kSides];
                    const double share =
                        side.peerMode ? PeerShare(base, side.peerMode) : GameShare(base);
                    if (share < 0) {
                        std::fprintf(stderr, "bench/idle: the %s failed\n", side.name);
                        failed = 1;
                        break;
                    }
                    side.shares.push_back(share);
                    BenchPrintf("round %d: %s %.1f%% of a core\n", round + 1, side.name,
                                100.0 * share);
                    std::fflush(BenchOut());
                }
            }
        }
        if (failed) {
            state.SkipWithError("a side failed");
            return;
        }
        state.counters["game_core_pct"] = 100 * Median(sides[0].shares);
        state.counters["repainting_peer_core_pct"] = 100 * Median(sides[1].shares);
        state.counters["static_peer_core_pct"] = 100 * Median(sides[2].shares);
    };
    benchmark::RegisterBenchmark("BM_IdleShare", measure)->Iterations(1)->Unit(benchmark::kSecond);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(base, ignored);
    if (failed) return 1;
    if (sides[0].shares.empty()) return 0;  // left out by --benchmark_filter
    BenchPrintf("idle share of a core, min / median / max:");
    for (const Side& side : sides) {
        const auto [least, most] = std::minmax_element(side.shares.begin(), side.shares.end());
        BenchPrintf("%s %s %.1f / %.1f / %.1f%%", &side == sides ? "" : ",", side.name,
                    100 * *least, 100 * Median(side.shares), 100 * *most);
    }
    BenchPrintf("\n");
    const double game = Median(sides[0].shares);
    if (const double repainting = Median(sides[1].shares); repainting > 0)
        BenchPrintf("ratio game / repainting peer = %.2f (medians; goal <= 2)\n",
                    game / repainting);
    if (const double unchanged = Median(sides[2].shares); unchanged > 0)
        BenchPrintf("ratio game / static peer = %.2f (medians; no goal)\n", game / unchanged);
    else
        BenchPrintf(
            "ratio game / static peer: none, the static peer used less than a clock "
            "tick\n");
    return 0;
}
