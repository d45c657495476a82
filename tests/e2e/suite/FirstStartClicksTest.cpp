// A new player's first start by real pointer events on a private X server,
// clicking as eagerly as people do: the profile creation's CREATE, greyed
// while the name is empty, then a triple click on it once a name is typed,
// and a triple click on the difficulty question's NORMAL. A dialog keeps no
// click back when it closes, so the clicks after the first land on what lies
// below; the game must still be running at the main menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/runner/ChildSession.h"
#include "e2e/runner/XServer.h"
#include "e2e/suite/GameRunSupport.h"

namespace {

using E2e::ChildOptions;
using E2e::ChildSession;
using E2e::Milliseconds;
using E2e::Point;
using E2e::XServer;

// Generous: the sanitizer build starts slowly on a busy machine.
constexpr Milliseconds kStart{90000};
constexpr Milliseconds kStep{30000};
// Frames the game presents between two pointer events, as between a
// person's quick clicks.
constexpr int kFramesBetweenEvents = 2;
// The greyed face of a disabled button (tools/datagen/MenuArt.cpp).
const char kDisabledFace[] = "168,164,156";

class FirstStartClicksTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.Start(1024, 768))
            GTEST_SKIP() << "no X server for this test: " << server.Error();
        ChildOptions options = E2e::GameOptions(GAME_PROGRAM);
        options.environment.push_back({"SDL_VIDEODRIVER", "x11"});
        options.environment.push_back({"DISPLAY", server.Name()});
        options.environment.push_back({"ENGINE_TEST_CLOCK_STEP", "20"});
        options.environment.push_back({"ENGINE_TEST_FRAME_EVENTS", "1"});
        ASSERT_TRUE(run.Start(options)) << run.Errors();
        window = server.WaitForWindow("Caradune", kStart);
        ASSERT_NE(window, 0u) << Report();
    }

    std::string Report() const {
        std::string report = "events:\n";
        for (const std::string& line : run.Events())
            if (line.rfind("FRAME ", 0) != 0) report += "  " + line + "\n";
        return report + "stdout:\n" + run.Output() + "stderr:\n" + run.Errors();
    }

    int LastFrame() const {
        const std::vector<std::string> events = run.Events();
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->rfind("FRAME ", 0) == 0) return std::atoi(it->c_str() + 6);
        return 0;
    }

    bool WaitFrames(int count) {
        const int until = LastFrame() + count;
        return E2e::WaitUntil(run, [&] { return LastFrame() >= until; }, kStep);
    }

    // The pointer onto a game position, then `clicks` presses and releases
    // there, with frames presented after each event.
    bool Clicks(Point p, int clicks) {
        long x = 0, y = 0;
        if (!E2e::WindowPixel(run, p.x, p.y, x, y)) return false;
        if (!server.MovePointer(window, int(x), int(y)) || !WaitFrames(kFramesBetweenEvents))
            return false;
        for (int i = 0; i < clicks; ++i)
            if (!server.PressButton(window, int(x), int(y)) || !WaitFrames(kFramesBetweenEvents) ||
                !server.ReleaseButton(window, int(x), int(y)) || !WaitFrames(kFramesBetweenEvents))
                return false;
        return true;
    }

    // The screen pixel at a game position, "r,g,b".
    std::string PixelAt(Point p) {
        long x = 0, y = 0;
        return E2e::WindowPixel(run, p.x, p.y, x, y) ? server.PixelAt(int(x), int(y)) : "";
    }

    XServer server;
    ChildSession run;
    unsigned long window = 0;
};

TEST_F(FirstStartClicksTest, TripleClicksOnCreateAndNormalLeaveTheGameAtTheMainMenu) {
    ASSERT_TRUE(run.WaitForEvent("MENU id=ID_INTRO;action=leave", kStart)) << Report();
    ASSERT_TRUE(run.WaitForEvent("STATE top=ID_CREATE_PROFILE;", kStep)) << Report();
    // Beside the caption, the button's face: greyed while no name is typed.
    const Point create = E2e::kCreateProfileButton;
    const Point face{create.x - 80, create.y};
    ASSERT_TRUE(WaitFrames(5)) << Report();
    EXPECT_EQ(PixelAt(face), kDisabledFace) << Report();

    run.Send("text Ada");
    ASSERT_TRUE(E2e::WaitUntil(run, [&] { return PixelAt(face) != kDisabledFace; }, kStep))
        << "CREATE stays greyed with a name typed\n"
        << Report();
    ASSERT_TRUE(Clicks(create, 3)) << "the game ended\n" << Report();
    ASSERT_TRUE(run.WaitForEvent("STATE top=ID_CHOOSE_DIFFICULTY_DIALOG;", kStep)) << Report();
    ASSERT_TRUE(Clicks(E2e::kNormalButton, 3)) << "the game ended\n" << Report();
    EXPECT_TRUE(run.WaitForEvent("CHOOSE_DIFFICULTY expert=0", kStep)) << Report();
    ASSERT_TRUE(WaitFrames(20)) << "the game ended\n" << Report();
    EXPECT_TRUE(run.Running()) << Report();
    EXPECT_EQ(E2e::LastStateValue(run, "top"), "ID_MAIN") << Report();
}

}  // namespace
