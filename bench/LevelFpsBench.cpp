// Frames a second of the real program at a peak of play: the game on the
// sample data as a whole process, pinned to one core with every thread it
// starts (the rasteriser's band threads included), presenting through its own
// path (the offscreen video driver, or an X server's window).
// A stored profile has every level unlocked; the game is driven through the
// test input channel into endless play of the last level, the busiest stage
// the sample data has, and patients are dragged from the reception seats into
// the rooms until every room holds one (the surgery takes its own). Then the
// nurse is given a full queue of errands between the two floors, so that she
// walks and rides the lift all through the count: with everyone standing
// still the sample art does not move, every frame repeats the last one and
// the software device keeps the last picture instead of drawing it (the
// count would time that skip, not a frame). Then the presented frames (the
// test probes' FRAME events) are counted, on two clocks:
//   fixed: ENGINE_TEST_CLOCK_STEP=16, 16 ms of game time a frame; the
//          present's pacing does not wait, so this is what the core can do.
//          Counted: the wall time of 30 s of game time (1875 frames).
//   real:  the player's clock, paced by the present (about 60). Counted:
//          the frames of 10 s of wall time, and the time of the core they
//          took (every thread of the game, its sound included).
// Each count says which frames the device drew (rasterised anything for),
// printed as the share "drawn = X"; unpaced, the cost of a drawn frame is the
// wall time over the drawn frames alone, which charges the few kept frames
// to the drawn ones. min / median / max over the rounds for each, and the drawn
// frame against a 60 Hz refresh. Goal: at least 60 drawn frames a second
// unpaced.
//   bench_level_fps [--game=<program>] [--data=<folder>] [--rounds=<n>]
//                   [--core=<n>] [--xvfb[=<w>x<h>]] [--fixed-only] [--verbose]
//                   [benchmark options]
// --core: the core to pin to; by default the least busy one at the start.
// --xvfb: on an X server of its own, unpinned, whose screen the game's full
// screen window covers (1024x768 by default, the game's own size).
// --verbose: the drive's input and the game's events as they come.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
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

// The count on the real clock: wall time.
constexpr std::chrono::seconds kMeasured{10};
constexpr std::chrono::seconds kLongestStep{60};
// Game time a frame on the fixed clock: a 60 Hz display's refresh.
constexpr int kClockStepMs = 16;
// The count on the fixed clock: frames, 30 s of game time. Unpaced, the game
// runs many times faster than real time, and the patients in the rooms lose
// patience (and the stage its hearts) within two minutes of game time: the
// count ends while they are all still there.
constexpr long long kCountedFrames = 30 * 1000 / kClockStepMs;
// How long the seats may take to fill up again after the rooms.
constexpr int kSeatWaitSeconds = 10;
// The last level; its endless play has every room and the upper floor.
constexpr int kLastLevel = 4;
constexpr int kLastStage = 9;
constexpr int kEndlessStage = 10;

// Game positions (1024 x 768) of the controls and places the drive uses.
struct Point {
    int x, y;
};
constexpr Point kIntroSkip{512, 700};
constexpr Point kNewEndlessButton{860, 376};
constexpr Point kPlayButton{880, 700};
constexpr Point kBriefingClose{512, 598};
constexpr Point kSeats[] = {{130, 580}, {180, 580}, {230, 580}, {280, 580}};
constexpr Point kRooms[] = {{330, 570}, {450, 570}, {570, 570}, {680, 280}, {800, 280}};
constexpr int kSeatCount = int(sizeof(kSeats) / sizeof(kSeats[0]));
constexpr int kRoomCount = int(sizeof(kRooms) / sizeof(kRooms[0]));
// Two supplies far apart, on the two floors: the syringes, and the trash.
constexpr Point kSyringes{580, 290};
constexpr Point kTrash{890, 580};
// The orders the nurse keeps at most.
constexpr int kQueueLimit = 20;

std::string gGame = LEVEL_FPS_GAME;
std::string gData = LEVEL_FPS_DATA;
bool gVerbose = false;

// The value of `key` in the last "STATE" line of `events`; empty without.
std::string LastStateValue(const std::string& events, const std::string& key) {
    size_t end = events.size();
    while (end > 0) {
        const size_t begin = events.rfind('\n', end - 1);
        const size_t start = begin == std::string::npos ? 0 : begin + 1;
        const std::string line = events.substr(start, end - start);
        end = begin == std::string::npos ? 0 : begin;
        if (line.rfind("STATE ", 0) != 0) continue;
        const std::string fields = ";" + line.substr(6);
        const size_t at = fields.find(";" + key + "=");
        if (at == std::string::npos) return std::string();
        const size_t from = at + key.size() + 2;
        return fields.substr(from, fields.find(';', from) - from);
    }
    return std::string();
}

// Frames presented so far, and those among them the device rasterised
// anything for, from the last "FRAME <n> drawn=<d>" line; -1 without one.
struct FrameCount {
    long long presented = -1;
    long long drawn = -1;
};

FrameCount LastFrame(const std::string& events) {
    FrameCount count;
    const size_t at = events.rfind("\nFRAME ");
    if (at == std::string::npos) return count;
    char* end = nullptr;
    count.presented = std::strtoll(events.c_str() + at + 7, &end, 10);
    if (std::strncmp(end, " drawn=", 7) == 0) count.drawn = std::strtoll(end + 7, nullptr, 10);
    return count;
}

// The game as a child process with private user folders, the test channels
// and frame events, pinned to one core; killed (by its own id) when dropped.
class Game {
public:
    explicit Game(const fs::path& home) : mHome(home) {}

    bool Start(int core, bool fixedClock, const std::string& display) {
        std::vector<std::string> environment = BenchChild::Environment(
            mHome, Input(), Events(), display, {"ENGINE_TEST_FRAME_EVENTS=1"});
        if (fixedClock)
            environment.push_back("ENGINE_TEST_CLOCK_STEP=" + std::to_string(kClockStepMs));
        std::vector<char*> envp = BenchChild::Pointers(environment);
        std::string program = gGame;
        char* argv[] = {program.data(), nullptr};

        // Pinned before exec, so every thread the game starts inherits it;
        // killed when the benchmark ends, however that ends.
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(127);
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(core, &set);
            const int null = open("/dev/null", O_RDWR);
            if (sched_setaffinity(0, sizeof(set), &set) != 0 || null < 0 ||
                chdir(gData.c_str()) != 0)
                _exit(127);
            dup2(null, 0);
            dup2(null, 1);
            execve(program.c_str(), argv, envp.data());
            _exit(127);
        }
        if (pid > 0) mProcess.Adopt(pid);
        return pid > 0;
    }

    bool Running() { return mProcess.Running(); }
    void Stop() { mProcess.Stop(); }
    double CpuSeconds() const { return mProcess.CpuSeconds(); }

    std::string EventText() const {
        std::string events = BenchChild::ReadAll(Events());
        if (gVerbose) {
            // New lines but the frame counts, as they come.
            for (size_t at = mPrinted; at < events.size();) {
                const size_t end = events.find('\n', at);
                if (end == std::string::npos) break;
                if (events.compare(at, 6, "FRAME ") != 0)
                    BenchPrintf("  < %s\n", events.substr(at, end - at).c_str());
                at = mPrinted = end + 1;
            }
        }
        return events;
    }

    void Send(const std::string& line) {
        if (gVerbose) BenchPrintf("  > %s\n", line.c_str());
        std::ofstream(Input(), std::ios::app) << line << "\n";
    }

    // Waits until `done` holds for the events; false on time-out or exit.
    template <typename Condition>
    bool WaitUntil(Condition done, std::chrono::milliseconds longest = kLongestStep) {
        const auto until = Clock::now() + longest;
        while (Clock::now() < until && Running()) {
            if (done(EventText())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Waits for an event line containing `text` after the one the last
    // wait found.
    bool WaitForEvent(const std::string& text) {
        return WaitUntil([&](const std::string& events) {
            const size_t at = events.find(text, mSearchFrom);
            if (at == std::string::npos) return false;
            mSearchFrom = at + text.size();
            return true;
        });
    }

    // The input line for a game position, through the window mapping the
    // program reports ("window=l,t,r,b" in its state lines).
    std::string At(const char* verb, Point p) const {
        double left = 0, top = 0, right = 0, bottom = 0;
        if (std::sscanf(LastStateValue(EventText(), "window").c_str(), "%lf,%lf,%lf,%lf", &left,
                        &top, &right, &bottom) != 4)
            return "# no window mapping yet";
        const long x = std::lround(left + p.x * (right - left) / 1024.0);
        const long y = std::lround(top + p.y * (bottom - top) / 768.0);
        return std::string(verb) + " " + std::to_string(x) + " " + std::to_string(y);
    }

    // Clicks until the event is reported: a click that arrives while the
    // screen is still being swapped may be lost.
    bool ClickUntil(Point p, const std::string& event) {
        for (int attempt = 0; attempt < 10 && Running(); ++attempt) {
            if (!WaitUntil([](const std::string& events) {
                    return !LastStateValue(events, "window").empty();
                }))
                return false;
            Send(At("click", p));
            if (WaitUntil(
                    [&](const std::string& events) {
                        const size_t at = events.find(event, mSearchFrom);
                        if (at == std::string::npos) return false;
                        mSearchFrom = at + event.size();
                        return true;
                    },
                    std::chrono::seconds(3)))
                return true;
        }
        return false;
    }

    int StateInt(const std::string& key) const {
        const std::string value = LastStateValue(EventText(), key);
        return value.empty() ? -1 : std::atoi(value.c_str());
    }

    // A drag from `from` to `to` as a person's: onto the patient first (a
    // press takes only the highlighted one), down, across, up.
    void Drag(Point from, Point to) {
        Send(At("move", from));
        Send(At("down", from));
        Send(At("move", {(from.x + to.x) / 2, (from.y + to.y) / 2}));
        Send(At("move", to));
        Send(At("up", to));
    }

    // The share of a core the game used over the last count: below 1
    // unpaced, a neighbour took part of the core.
    double CoreShare() const { return mCoreShare; }
    // The share of the frames counted last that the device drew rather than
    // kept from the last picture; -1 when the game does not say.
    double DrawnShare() const { return mDrawnShare; }

    // The counts of the last frame event. Reads only the end of the trace,
    // which grows by a line a frame.
    FrameCount LastFrameNow() const {
        std::ifstream in(Events(), std::ios::binary | std::ios::ate);
        const std::streamoff size = in.tellg();
        if (size <= 0) return FrameCount();
        const std::streamoff from = std::max<std::streamoff>(0, size - 4096);
        std::string tail(size_t(size - from), '\0');
        in.seekg(from);
        in.read(tail.data(), std::streamsize(tail.size()));
        return LastFrame("\n" + tail);
    }

    // Frames presented a second, over kMeasured of wall time from now; < 0
    // on failure.
    double MeasureOverWallTime() {
        const FrameCount before = LastFrameNow();
        const double cpu = CpuSeconds();
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(kMeasured);
        const FrameCount after = LastFrameNow();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        mCoreShare = (CpuSeconds() - cpu) / wall;
        if (before.presented < 0 || after.presented <= before.presented || !Running()) return -1;
        NoteDrawn(before, after);
        return double(after.presented - before.presented) / wall;
    }

    // Frames presented a second, over the wall time the next `frames` frames
    // take from the next one on; < 0 on failure. The trace is looked at every
    // millisecond, which bounds the error of the span; the frames counted are
    // those the trace showed at its ends.
    double MeasureOverFrames(long long frames) {
        const long long first = LastFrameNow().presented + 1;
        if (first <= 0) return -1;
        FrameCount seen;
        const auto reached = [&](long long wanted) {
            const Clock::time_point until = Clock::now() + kLongestStep;
            while (Clock::now() < until && Running()) {
                seen = LastFrameNow();
                if (seen.presented >= wanted) return Clock::now();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return Clock::time_point{};
        };
        const Clock::time_point start = reached(first);
        const FrameCount before = seen;
        const double cpu = CpuSeconds();
        const Clock::time_point end =
            start == Clock::time_point{} ? start : reached(first + frames);
        if (end == Clock::time_point{}) return -1;
        const double wall = std::chrono::duration<double>(end - start).count();
        mCoreShare = (CpuSeconds() - cpu) / wall;
        NoteDrawn(before, seen);
        return double(seen.presented - before.presented) / wall;
    }

private:
    fs::path Input() const { return mHome / "input"; }
    fs::path Events() const { return mHome / "events"; }

    void NoteDrawn(const FrameCount& before, const FrameCount& after) {
        mDrawnShare =
            before.drawn < 0 || after.drawn < 0
                ? -1
                : double(after.drawn - before.drawn) / double(after.presented - before.presented);
    }

    fs::path mHome;
    BenchChild::Process mProcess;
    mutable size_t mPrinted = 0;
    double mCoreShare = -1;
    double mDrawnShare = -1;
    size_t mSearchFrom = 0;
};

// A profile that has reached the last stage of the last level, its
// difficulty chosen.
bool StoreProfile(const fs::path& home) {
    Engine::PlayerProfile profile;
    profile.SetName(L"Peak");
    profile.SetBool("1.DifficultySelected", true);
    profile.SetInt("1.Level", kLastLevel);
    for (int level = 0; level <= kLastLevel; ++level)
        profile.SetInt("1.Level" + std::to_string(level) + "Stage", kLastStage);
    std::string bytes;
    if (!Engine::ProfileArchive::Write(profile, bytes)) return false;
    const fs::path folder = home / "data" / "Brisvane" / "Caradune";
    fs::create_directories(folder);
    std::ofstream(folder / "Profile_01.xml", std::ios::binary) << bytes;
    return true;
}

// Whether "seated" fell from one reported state to the next after `mark`
// (an offset into the events).
bool SeatEmptiedSince(const std::string& events, size_t mark) {
    int last = -1;
    for (size_t at = 0; at < events.size();) {
        size_t end = events.find('\n', at);
        if (end == std::string::npos) end = events.size();
        if (events.compare(at, 6, "STATE ") == 0) {
            const size_t key = events.find(";seated=", at);
            if (key != std::string::npos && key < end) {
                const int value = std::atoi(events.c_str() + key + 8);
                if (at >= mark && last >= 0 && value < last) return true;
                last = value;
            }
        }
        at = end + 1;
    }
    return false;
}

// Waits until the game clock has run `seconds` more.
bool WaitGameSeconds(Game& game, int seconds) {
    const int until = game.StateInt("time") + seconds;
    return game.WaitUntil([&](const std::string& events) {
        return std::atoi(LastStateValue(events, "time").c_str()) >= until;
    });
}

// From the start to endless play of the last level; false, with a message,
// when a step is not reached.
bool DriveToPlay(Game& game) {
    const auto fail = [](const char* what) {
        std::fprintf(stderr, "bench/level_fps: the game did not reach %s\n", what);
        return false;
    };
    if (!game.WaitForEvent("STATE top=ID_INTRO;")) return fail("the intro");
    if (!game.ClickUntil(kIntroSkip, "MENU id=ID_INTRO;action=leave")) return fail("the menu");
    // The main menu loads its groups after it enters; clicks wait for that.
    if (!game.WaitForEvent("MENU id=ID_LOADING;action=leave")) return fail("the loaded menu");
    if (!game.ClickUntil(kNewEndlessButton, "MENU id=ID_SELECT_LEVEL;action=enter"))
        return fail("the level selection");
    // The last level is selected as the highest unlocked.
    const std::string briefing = "top=ID_BREIFING;session=1;level=" + std::to_string(kLastLevel) +
                                 ";stage=" + std::to_string(kEndlessStage);
    if (!game.ClickUntil(kPlayButton, briefing)) return fail("the briefing of endless play");
    if (!game.ClickUntil(kBriefingClose, "top=ID_CURAVEL_GAME;session=2")) return fail("play");
    return true;
}

// Patients dragged from the seats into the rooms, the rooms taken in turn,
// until as many drags as there are rooms emptied a seat (a drop on a taken
// room leaves the patient seated, and the next room is tried); then the
// seats fill up again. Returns the drags that emptied a seat.
int FillRooms(Game& game) {
    int filled = 0;
    int room = 0;
    for (int attempt = 0; filled < kRoomCount && attempt < 8 * kRoomCount && game.Running();
         ++attempt) {
        if (!game.WaitUntil([](const std::string& events) {
                return std::atoi(LastStateValue(events, "seated").c_str()) >= 1;
            }))
            break;
        // A second of play for the walk to a seat.
        WaitGameSeconds(game, 1);
        for (const Point seat : kSeats) {
            const size_t mark = game.EventText().size();
            game.Drag(seat, kRooms[room]);
            WaitGameSeconds(game, 1);
            if (SeatEmptiedSince(game.EventText(), mark)) {
                ++filled;
                break;
            }
        }
        room = (room + 1) % kRoomCount;
    }
    // At most a few seconds of play: the first patients' patience runs.
    const int until = game.StateInt("time") + kSeatWaitSeconds;
    game.WaitUntil([&](const std::string& events) {
        return std::atoi(LastStateValue(events, "seated").c_str()) >= kSeatCount ||
               std::atoi(LastStateValue(events, "time").c_str()) >= until;
    });
    return filled;
}

// Fills the nurse's queue with errands between the syringes and the trash:
// a syringe taken, then thrown away, so the cart never refuses one (a refused
// order drops the queue). She walks the two floors and rides the lift all
// through the count.
void QueueErrands(Game& game) {
    for (int order = 0; order < kQueueLimit; ++order)
        game.Send(game.At("click", order % 2 ? kTrash : kSyringes));
}

// Busy and total jiffies of each core, from /proc/stat.
std::vector<std::pair<long long, long long>> CoreTimes() {
    std::vector<std::pair<long long, long long>> times;
    std::istringstream lines(BenchChild::ReadAll("/proc/stat"));
    std::string line;
    while (std::getline(lines, line)) {
        int number = -1;
        if (std::sscanf(line.c_str(), "cpu%d", &number) != 1) continue;
        std::istringstream fields(line.substr(line.find(' ')));
        long long value = 0, busy = 0, total = 0;
        for (int field = 0; fields >> value; ++field) {
            total += value;
            if (field != 3 && field != 4) busy += value;  // all but idle and iowait
        }
        if (number >= int(times.size())) times.resize(size_t(number) + 1);
        times[size_t(number)] = {busy, total};
    }
    return times;
}

// The core this process may use that was least busy over half a second: on
// a shared machine the count is then the game's, not a neighbour's.
int IdlestCore() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof(allowed), &allowed);
    const auto before = CoreTimes();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto after = CoreTimes();
    int best = -1;
    double bestShare = 2;
    for (size_t core = 0; core < before.size() && core < after.size(); ++core) {
        if (!CPU_ISSET(core, &allowed)) continue;
        const long long total = after[core].second - before[core].second;
        const double share =
            total > 0 ? double(after[core].first - before[core].first) / double(total) : 1;
        if (share < bestShare) {
            bestShare = share;
            best = int(core);
        }
    }
    return best < 0 ? 0 : best;
}

struct Run {
    double fps = -1;
    int gameSeconds = 0;  // game time the count covered
    int rooms = 0;
    int seated = 0;
    double coreShare = -1;
    double drawn = -1;  // the share of the counted frames the device drew
    int core = -1;
};

Run MeasureOnce(const fs::path& base, int core, bool fixedClock, const std::string& display) {
    Run run;
    run.core = core < 0 ? IdlestCore() : core;
    const fs::path home = BenchChild::FreshHome(base, fixedClock ? "fixed" : "real");
    if (!StoreProfile(home)) return run;
    Game game(home);
    if (!game.Start(run.core, fixedClock, display) || !DriveToPlay(game)) return run;
    run.rooms = FillRooms(game);
    run.seated = game.StateInt("seated");
    QueueErrands(game);
    const int before = game.StateInt("time");
    run.fps = fixedClock ? game.MeasureOverFrames(kCountedFrames) : game.MeasureOverWallTime();
    run.gameSeconds = game.StateInt("time") - before;
    run.coreShare = game.CoreShare();
    run.drawn = game.DrawnShare();
    if (run.fps < 0) {
        std::fprintf(stderr, "bench/level_fps: no frames counted (the game %s)\n",
                     game.Running() ? "stopped presenting" : "ended");
        return run;
    }
    // Still in play: a stage that ended or paused during the count measured
    // another screen.
    const std::string top = LastStateValue(game.EventText(), "top");
    if (top != "ID_CURAVEL_GAME") {
        std::fprintf(stderr, "bench/level_fps: play was left during the count, for %s\n",
                     top.c_str());
        run.fps = -1;
    }
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 3;
    int core = -1;
    std::string xvfb;  // the X server's screen size; empty: offscreen
    bool fixedOnly = false;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--game=", 7) == 0)
            gGame = argv[i] + 7;
        else if (std::strncmp(argv[i], "--data=", 7) == 0)
            gData = argv[i] + 7;
        else if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::max(1, std::atoi(argv[i] + 9));
        else if (std::strncmp(argv[i], "--core=", 7) == 0)
            core = std::atoi(argv[i] + 7);
        else if (std::strcmp(argv[i], "--xvfb") == 0)
            xvfb = "1024x768";
        else if (std::strncmp(argv[i], "--xvfb=", 7) == 0)
            xvfb = argv[i] + 7;
        else if (std::strcmp(argv[i], "--fixed-only") == 0)
            fixedOnly = true;
        else if (std::strcmp(argv[i], "--verbose") == 0)
            gVerbose = true;
        else
            rest.push_back(argv[i]);
    }
    if (!BenchInitialize(rest,
                         "[--game=<program>] [--data=<folder>] [--rounds=<n>] [--core=<n>] "
                         "[--xvfb[=<w>x<h>]] [--fixed-only] [--verbose]"))
        return 2;
    if (!fs::exists(gGame)) {
        BenchPrintf("bench/level_fps skipped: there is no game program at %s yet\n", gGame.c_str());
        return 0;
    }
    char folder[] = "/tmp/bench-level-fps-XXXXXX";
    if (!mkdtemp(folder)) {
        std::fprintf(stderr, "bench/level_fps: cannot make a private folder\n");
        return 1;
    }
    const fs::path base = folder;
    BenchChild::XServer server;
    std::string display;
    if (!xvfb.empty() && (display = server.Start(xvfb)).empty()) {
        std::fprintf(stderr, "bench/level_fps: no X server (Xvfb) could be started\n");
        return 1;
    }
    const std::string video =
        display.empty() ? "offscreen video" : "Xvfb " + display + " at " + xvfb;
    // The cost of a drawn frame in ms (infinite when none was drawn); < 0
    // when the game does not say what it drew.
    const auto drawnFrameMs = [](const Run& run) {
        return run.drawn < 0 ? -1.0 : 1000 / (run.fps * run.drawn);
    };
    BenchPrintf(
        "endless play of level %d (%d rooms, %d seats), the game pinned to one core, %s;\n"
        "counted: %lld frames (%lld ms of game time each) on the fixed clock, %lld s "
        "on the real one\n",
        kLastLevel + 1, kRoomCount, kSeatCount, video.c_str(), kCountedFrames,
        static_cast<long long>(kClockStepMs), static_cast<long long>(kMeasured.count()));
    std::vector<double> fixed, real, fixedFrameMs;
    double leastDrawn = 1;
    int failed = 0;
    // One run of all the rounds, through the library so that its figures
    // come out in the chosen format (its time is the whole measurement's).
    const auto measure = [&](benchmark::State& state) {
        for (auto _ : state) {
            for (int round = 0; round < rounds && !failed; ++round) {
                for (const bool fixedClock : {true, false}) {
                    if (!fixedClock && fixedOnly) continue;
                    const Run run = MeasureOnce(base, core, fixedClock, display);
                    if (run.fps < 0) {
                        std::fprintf(stderr, "bench/level_fps: the %s clock run failed\n",
                                     fixedClock ? "fixed" : "real");
                        failed = 1;
                        break;
                    }
                    (fixedClock ? fixed : real).push_back(run.fps);
                    if (fixedClock) fixedFrameMs.push_back(drawnFrameMs(run));
                    leastDrawn = std::min(leastDrawn, run.drawn);
                    // Unpaced, the wall time of a drawn frame; paced, the time
                    // of the core a frame took.
                    char cost[64];
                    if (fixedClock)
                        std::snprintf(cost, sizeof(cost), "%.2f ms a drawn frame",
                                      drawnFrameMs(run));
                    else
                        std::snprintf(cost, sizeof(cost), "%.2f ms of the core a frame",
                                      1000 * run.coreShare / run.fps);
                    BenchPrintf(
                        "round %d, %s clock: %.1f frames a second, %s (core %d, %.0f%% of it "
                        "used; %d rooms taken, %d seated; %d s of game time); drawn = %.3f\n",
                        round + 1, fixedClock ? "fixed" : "real", run.fps, cost, run.core,
                        100 * run.coreShare, run.rooms, run.seated, run.gameSeconds, run.drawn);
                    std::fflush(BenchOut());
                }
            }
        }
        if (failed) {
            state.SkipWithError("a run failed");
            return;
        }
        if (!fixed.empty()) state.counters["fixed_clock_fps"] = Median(fixed);
        if (!real.empty()) state.counters["real_clock_fps"] = Median(real);
        if (!fixedFrameMs.empty()) state.counters["drawn_frame_ms"] = Median(fixedFrameMs);
        state.counters["drawn"] = leastDrawn;
    };
    benchmark::RegisterBenchmark("BM_LevelFps", measure)->Iterations(1)->Unit(benchmark::kSecond);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(base, ignored);
    if (failed) return 1;
    if (fixed.empty() && real.empty()) return 0;  // left out by --benchmark_filter
    const auto report = [](const char* name, const std::vector<double>& values) {
        if (values.empty()) return;
        const auto [least, most] = std::minmax_element(values.begin(), values.end());
        BenchPrintf("%s, frames a second min / median / max: %.1f / %.1f / %.1f\n", name, *least,
                    Median(values), *most);
    };
    report("fixed clock (unpaced)", fixed);
    report("real clock (paced)", real);
    if (leastDrawn < 0) {
        BenchPrintf("drawn = unknown: the game does not report which frames it drew\n");
        return 0;
    }
    BenchPrintf("drawn = %.3f (the least share of counted frames the device drew, any round)\n",
                leastDrawn);
    if (leastDrawn < 0.9)
        BenchPrintf("warning: a count was mostly frames the device kept, not drew\n");
    if (fixedFrameMs.empty()) return 0;
    const auto [fastest, slowest] = std::minmax_element(fixedFrameMs.begin(), fixedFrameMs.end());
    const double refreshMs = 1000.0 / 60;
    BenchPrintf(
        "a drawn frame of the busiest sample stage on one core, ms min / median / max: "
        "%.2f / %.2f / %.2f, against a 60 Hz refresh (%.2f ms): ratio frame / refresh = %.3f\n",
        *fastest, Median(fixedFrameMs), *slowest, refreshMs, Median(fixedFrameMs) / refreshMs);
    BenchPrintf("goal: at least 60 drawn frames a second unpaced: %s\n",
                Median(fixedFrameMs) <= refreshMs ? "met" : "missed");
    return 0;
}
