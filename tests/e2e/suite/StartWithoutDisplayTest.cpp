// The real game program started where no display can be opened: it says so
// in one line on stderr, naming what to set, and ends with exit code 1, never
// in std::terminate and never running on unseen. A driver without a screen
// asked for by name still runs the game, as every other end-to-end test does.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include "e2e/runner/ChildSession.h"
#include "e2e/suite/GameRunSupport.h"

namespace {

namespace fs = std::filesystem;
using E2e::ChildOptions;
using E2e::ChildSession;
using E2e::Milliseconds;

// Generous: the sanitizer build starts slowly on a busy machine.
constexpr Milliseconds kStart{90000};

// A display name no X server answers: no socket, no lock for its number.
std::string UnservedDisplay() {
    for (int number = 4700;; ++number) {
        const std::string n = std::to_string(number);
        if (!fs::exists("/tmp/.X11-unix/X" + n) && !fs::exists("/tmp/.X" + n + "-lock"))
            return ":" + n;
    }
}

// The game with only the video driver (SDL_VIDEODRIVER) and X display
// (DISPLAY) given, each left out when null.
ChildOptions Game(const char* driver, const char* display) {
    ChildOptions options = E2e::GameOptions(GAME_PROGRAM);
    options.unset = {"WAYLAND_DISPLAY"};
    for (const auto& [name, value] : {std::pair{"SDL_VIDEODRIVER", driver}, {"DISPLAY", display}}) {
        if (value)
            options.environment.push_back({name, value});
        else
            options.unset.push_back(name);
    }
    return options;
}

TEST(StartWithoutDisplayTest, SaysWhatToSetInOneLineAndEndsWithOne) {
    const std::string unserved = UnservedDisplay();
    struct Case {
        const char* name;
        const char* driver;
        const char* display;
        std::string says;
    } const cases[] = {
        {"no DISPLAY", nullptr, nullptr, "DISPLAY is not set"},
        {"DISPLAY naming no X server", nullptr, unserved.c_str(),
         "the X server at DISPLAY=" + unserved + " cannot be opened"},
        {"x11 asked for, no DISPLAY", "x11", nullptr, "DISPLAY is not set"},
        {"x11 asked for, DISPLAY naming no X server", "x11", unserved.c_str(),
         "the X server at DISPLAY=" + unserved + " cannot be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChildSession run;
        ASSERT_TRUE(run.Start(Game(c.driver, c.display))) << run.Errors();
        ASSERT_TRUE(run.WaitForExit(kStart)) << run.Report();
        EXPECT_EQ(run.ExitCode(), 1) << run.Report();
        const std::string errors = run.Errors();
        // One line: one line end, at the end.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(errors.find('\n'), errors.size() - 1) << errors;
        for (const std::string& word : {c.says, std::string("No display"),
                                        std::string("Set DISPLAY"), std::string("SDL_VIDEODRIVER")})
            EXPECT_NE(errors.find(word), std::string::npos) << word << "\n" << errors;
        EXPECT_EQ(errors.find("terminate"), std::string::npos) << errors;
    }
}

TEST(StartWithoutDisplayTest, ADriverWithoutAScreenAskedForByNameRunsTheGame) {
    for (const char* driver : {"offscreen", "dummy"}) {
        SCOPED_TRACE(driver);
        ChildSession run;
        ASSERT_TRUE(run.Start(Game(driver, nullptr))) << run.Errors();
        ASSERT_TRUE(run.WaitForEvent("MENU id=ID_LOADING;action=leave", kStart)) << run.Report();
        ASSERT_TRUE(run.Signal(SIGTERM));
        ASSERT_TRUE(run.WaitForExit(kStart)) << run.Report();
        EXPECT_EQ(run.ExitCode(), 0) << run.Report();
        EXPECT_EQ(run.Errors(), "");
    }
}

}  // namespace
