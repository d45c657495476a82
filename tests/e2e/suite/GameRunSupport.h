#pragma once
// What the game runs share: file bytes, values stored in the settings and
// profile files, the options the program starts with, and a copy of the
// program over a changed copy of the sample data.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "e2e/runner/ChildSession.h"

namespace E2e {

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A game position (the game is 1024 x 768).
struct Point {
    int x, y;
};
// The sample screens' controls on the way into the first stage
// (data/properties).
constexpr Point kNewGameButton{860, 300};
constexpr Point kStage00Button{107, 480};
constexpr Point kCutsceneSkip{870, 48};
constexpr Point kBriefingClose{512, 598};
// The first start's profile creation and difficulty question, and the
// main menu's exit.
constexpr Point kCreateProfileButton{400, 540};
constexpr Point kNormalButton{512, 380};
constexpr Point kExitButton{860, 528};
// The tutorial question's No.
constexpr Point kTutorialNo{622, 458};
// The first stage: the seats at the reception, room 1 beside them, the
// supply points.
constexpr Point kSeats[] = {{130, 580}, {180, 580}, {230, 580}};
constexpr Point kFirstRoom{330, 570};
constexpr Point kPharmacy{690, 580};
constexpr Point kChart{760, 580};
constexpr Point kLaundry{830, 580};

// The value stored under a key in a settings or profile file; "<none>" when
// absent.
inline std::string StoredValue(const std::string& file, const std::string& key) {
    const std::string first = "<first>" + key + "</first>";
    const size_t at = file.find(first);
    if (at == std::string::npos) return "<none>";
    const size_t begin = file.find("<second>", at);
    const size_t end = file.find("</second>", begin);
    if (begin == std::string::npos || end == std::string::npos) return "<none>";
    return file.substr(begin + 8, end - begin - 8);
}

// The value of `key` in the program's last reported state
// ("STATE top=ID_MAIN;session=0;..."); empty without one.
inline std::string LastStateValue(const ChildSession& run, const std::string& key) {
    const std::vector<std::string> events = run.Events();
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->rfind("STATE ", 0) != 0) continue;
        const std::string fields = ";" + it->substr(6);
        const size_t at = fields.find(";" + key + "=");
        if (at == std::string::npos) return std::string();
        const size_t begin = at + key.size() + 2;
        return fields.substr(begin, fields.find(';', begin) - begin);
    }
    return std::string();
}

// The window pixel the program's mapping puts a game position at, by the
// game area's corners (the game is 1024 x 768) in the last state
// ("window=l,t,r,b"). Waits a while for such a state; false without one.
inline bool WindowPixel(const ChildSession& run, int x, int y, long& wx, long& wy) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        double left = 0, top = 0, right = 0, bottom = 0;
        if (std::sscanf(LastStateValue(run, "window").c_str(), "%lf,%lf,%lf,%lf", &left, &top,
                        &right, &bottom) == 4) {
            wx = std::lround(left + x * (right - left) / 1024.0);
            wy = std::lround(top + y * (bottom - top) / 768.0);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

// The input line for a game position: `verb` at its window pixel. Without
// a window mapping, a failure and a comment line.
inline std::string InputAt(const ChildSession& run, const std::string& verb, int x, int y) {
    long wx = 0, wy = 0;
    if (WindowPixel(run, x, y, wx, wy))
        return verb + " " + std::to_string(wx) + " " + std::to_string(wy);
    ADD_FAILURE() << "no window mapping reported before " << verb << "\n" << run.Report();
    return "# " + verb;
}

// Polls the condition until it holds (true), the time is up or the child
// has ended (false).
template <typename Condition>
bool WaitUntil(ChildSession& run, Condition condition, Milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until && run.Running()) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The program started in its own folder.
inline ChildOptions GameOptions(const std::filesystem::path& program) {
    ChildOptions options;
    options.program = program.string();
    options.workingDirectory = program.parent_path();
    // Mesa's offscreen EGL keeps allocations past its unloading at exit,
    // which the leak checker cannot attribute; the unit suites check ours.
    options.environment.push_back({"ASAN_OPTIONS", "detect_leaks=0"});
    return options;
}

// The program with its own archive: a copy of the built data with one file
// replaced, packed beside a link to the program.
inline std::filesystem::path ProgramWithChangedData(const std::filesystem::path& folder,
                                                    const std::string& file,
                                                    const std::string& bytes) {
    namespace fs = std::filesystem;
    const fs::path stage = folder / "stage";
    fs::create_directories(folder);
    fs::copy(DATA_STAGE, stage, fs::copy_options::recursive);
    WriteBytes(stage / file, bytes);
    const fs::path program = folder / "program" / "Runstead";
    fs::create_directories(program.parent_path());
    std::error_code linked;
    fs::create_hard_link(GAME_PROGRAM, program, linked);
    if (linked) fs::copy_file(GAME_PROGRAM, program);
    fs::copy_file(fs::path(GAME_PROGRAM).parent_path() / "game.ini",
                  program.parent_path() / "game.ini");
    const std::string pack = std::string("'") + PAKWRITER + "' '" + stage.string() + "' '" +
                             (program.parent_path() / "Game.pak").string() + "' > /dev/null";
    EXPECT_EQ(std::system(pack.c_str()), 0);
    return program;
}

}  // namespace E2e
