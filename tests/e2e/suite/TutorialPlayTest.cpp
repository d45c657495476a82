// The first stage's tutorial played as a person plays it, by real pointer
// events on a private X server: a click meant for the intro's skip button
// that comes once the main menu is up, then into the first stage with the
// tutorial, and step by step through it, each step done once and only by
// what its text asks — the welcome's next button, the arrival, a drag from
// the seat into room 1 with the pointer moving all the way, the pharmacy,
// the charts, the medicine and the chart handed over in room 1, the healed
// patient's laundry taken there and handed in at the laundry. The late
// click leaves the main menu up; every order is carried out (the points rise
// on each delivery and on the hand-in), the clock stands until the tutorial
// ends and runs after. Every wait is on what the program reports; between
// two pointer events the game presents frames, as it does between a
// person's.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e/runner/ChildSession.h"
#include "e2e/runner/XServer.h"
#include "e2e/suite/GameRunSupport.h"
#include "foundation/PlayerProfile.h"
#include "foundation/ProfileArchive.h"

namespace {

namespace fs = std::filesystem;
using E2e::ChildOptions;
using E2e::ChildSession;
using E2e::Milliseconds;
using E2e::XServer;

// Generous: the sanitizer build starts slowly on a busy machine.
constexpr Milliseconds kStart{90000};
constexpr Milliseconds kStep{30000};
// A wait for seconds of play: a loaded machine runs the game slowly.
constexpr Milliseconds kPlay{120000};
const char kWindowTitle[] = "Caradune";
// Frames the game presents after each pointer event before the next one.
constexpr int kFramesBetweenEvents = 2;
// The drag's pointer moves this far at most between two motion events.
constexpr int kDragStep = 25;

// Game positions in the sample screen files (data/properties), besides
// those in GameRunSupport.h.
using E2e::Point;
constexpr Point kTutorialYes{400, 460};
// Where the tutorial's "Next" puts the next button on its first step.
constexpr Point kTutorialNext{432, 208};
// A medicine or a chart handed over pays this (Level_00.xml).
constexpr int kItemPoints = 20;

// Where the built intro's file puts its skip button.
bool IntroSkipButton(Point& at) {
    const std::string intro =
        E2e::ReadBytes(fs::path(DATA_STAGE) / "properties/menu/MenuIntro.xml");
    const std::regex host("<clip name=\"SkipHost\" transx=\"(\\d+)\" transy=\"(\\d+)\"");
    std::smatch found;
    if (!std::regex_search(intro, found, host)) return false;
    at = {std::stoi(found[1]), std::stoi(found[2])};
    return true;
}

class TutorialPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.Start(1024, 768))
            GTEST_SKIP() << "no X server for this test: " << server.Error();
        // A player who has chosen a difficulty and not yet been asked about
        // the tutorials.
        Engine::PlayerProfile profile;
        profile.SetName(L"Ada");
        profile.SetBool("1.DifficultySelected", true);
        std::string bytes;
        ASSERT_TRUE(Engine::ProfileArchive::Write(profile, bytes));
        E2e::WriteBytes(run.DataHome() / "Brisvane" / "Caradune" / "Profile_01.xml", bytes);
    }

    void StartGame() {
        ChildOptions options = E2e::GameOptions(GAME_PROGRAM);
        options.environment.push_back({"SDL_VIDEODRIVER", "x11"});
        options.environment.push_back({"DISPLAY", server.Name()});
        // 20 ms of game time a frame, whatever the machine's speed; every
        // frame reported, so that input can wait for frames.
        options.environment.push_back({"ENGINE_TEST_CLOCK_STEP", "20"});
        options.environment.push_back({"ENGINE_TEST_FRAME_EVENTS", "1"});
        ASSERT_TRUE(run.Start(options)) << run.Errors();
        window = server.WaitForWindow(kWindowTitle, kStart);
        ASSERT_NE(window, 0u) << Report();
    }

    // The run's events without the frame lines, its output and errors.
    std::string Report() const {
        std::string report = "events:\n";
        for (const std::string& line : run.Events())
            if (line.rfind("FRAME ", 0) != 0) report += "  " + line + "\n";
        return report + "stdout:\n" + run.Output() + "stderr:\n" + run.Errors();
    }

    template <typename Condition>
    bool WaitUntil(Condition condition, Milliseconds timeout = kStep) {
        return E2e::WaitUntil(run, condition, timeout);
    }

    bool WaitForState(const std::string& state, Milliseconds timeout = kStep) {
        return run.WaitForEvent("STATE " + state, timeout);
    }

    std::string State(const std::string& key) const { return E2e::LastStateValue(run, key); }

    int StateValue(const std::string& key) const {
        const std::string value = State(key);
        return value.empty() ? -1 : std::atoi(value.c_str());
    }

    // Whether the last state names `step` as the tutorial step on screen
    // ("" when none shows).
    bool StepShown(const std::string& step) const {
        const std::vector<std::string> events = run.Events();
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->rfind("STATE ", 0) == 0)
                return (";" + it->substr(6) + ";").find(";tutorial=" + step + ";") !=
                       std::string::npos;
        return false;
    }

    bool WaitForStep(const std::string& step) {
        return WaitUntil([&] { return StepShown(step); }, kPlay);
    }

    // The number of the last frame presented; 0 before the first.
    int LastFrame() const {
        const std::vector<std::string> events = run.Events();
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->rfind("FRAME ", 0) == 0) return std::atoi(it->c_str() + 6);
        return 0;
    }

    bool WaitFrames(int count) {
        const int until = LastFrame() + count;
        return WaitUntil([&] { return LastFrame() >= until; });
    }

    // The pointer onto a game position, the left button pressed or released
    // there (+1, -1) or neither (0); then frames for the game to take it.
    bool Pointer(Point p, int button) {
        long x = 0, y = 0;
        if (!E2e::WindowPixel(run, p.x, p.y, x, y)) return false;
        const bool sent = button > 0   ? server.PressButton(window, int(x), int(y))
                          : button < 0 ? server.ReleaseButton(window, int(x), int(y))
                                       : server.MovePointer(window, int(x), int(y));
        return sent && WaitFrames(kFramesBetweenEvents);
    }

    bool Click(Point p) { return Pointer(p, 0) && Pointer(p, 1) && Pointer(p, -1); }

    // Pressed at `from`, moved in small steps, released at `to`.
    bool Drag(Point from, Point to) {
        if (!Pointer(from, 0) || !Pointer(from, 1)) return false;
        const int steps =
            std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / kDragStep + 1;
        for (int i = 1; i <= steps; ++i) {
            const Point at{from.x + (to.x - from.x) * i / steps,
                           from.y + (to.y - from.y) * i / steps};
            if (!Pointer(at, 0)) return false;
        }
        return Pointer(to, -1);
    }

    XServer server;
    ChildSession run;
    unsigned long window = 0;
};

TEST_F(TutorialPlayTest, FollowedByItsTextAloneTheTutorialHealsThePatientAndHandsInTheLaundry) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    {
        SCOPED_TRACE("a click for the intro's skip button once the main menu is up");
        Point skip{};
        ASSERT_TRUE(IntroSkipButton(skip));
        ASSERT_TRUE(WaitForState("top=ID_INTRO;", kStart)) << Report();
        // The intro ends by itself.
        ASSERT_TRUE(run.WaitForEvent("MENU id=ID_INTRO;action=leave", kStart)) << Report();
        ASSERT_TRUE(run.WaitForEvent("MENU id=ID_MAIN;action=enter", kStep)) << Report();
        ASSERT_TRUE(run.WaitForEvent("MENU id=ID_LOADING;action=leave", kStep)) << Report();
        ASSERT_TRUE(WaitForState("top=ID_MAIN;")) << Report();
        ASSERT_TRUE(Click(skip)) << Report();
        ASSERT_TRUE(WaitFrames(10)) << "the late click ended the game\n" << Report();
        EXPECT_EQ(State("top"), "ID_MAIN") << Report();
    }
    ASSERT_TRUE(Click(E2e::kNewGameButton)) << Report();
    ASSERT_TRUE(WaitForState("top=ID_SELECT_LEVEL;")) << Report();
    ASSERT_TRUE(Click(E2e::kStage00Button)) << Report();
    ASSERT_TRUE(run.WaitForEvent("MENU id=ID_CUTSCENE;action=enter", kStep)) << Report();
    // The cutscene may run out by itself before the click lands; the point
    // is empty on the screens after it.
    if (WaitForState("top=ID_CUTSCENE;")) {
        ASSERT_TRUE(Click(E2e::kCutsceneSkip)) << Report();
    }
    ASSERT_TRUE(WaitForState("top=ID_BREIFING;", kStart)) << Report();
    ASSERT_TRUE(Click(E2e::kBriefingClose)) << Report();
    ASSERT_TRUE(WaitForState("top=ID_SKIP_TUTORIAL_DIALOG;")) << Report();
    ASSERT_TRUE(Click(kTutorialYes)) << Report();
    ASSERT_TRUE(run.WaitForEvent("SKIP_TUTORIAL_DIALOG skip=0", kStep)) << Report();
    ASSERT_TRUE(WaitForStep("Welcome")) << Report();

    // Each step is done once, by what its text asks, only once the step
    // shows; the clock stands on every step.
    ASSERT_TRUE(Click(kTutorialNext)) << Report();
    {
        SCOPED_TRACE("the arrival's text shows until the patient is seated");
        ASSERT_TRUE(WaitForStep("PatientArrives")) << Report();
        EXPECT_EQ(StateValue("time"), 0) << "the clock runs during the tutorial";
        ASSERT_TRUE(WaitForStep("PatientToRoom01Def")) << Report();
        EXPECT_EQ(StateValue("seated"), 1) << Report();
    }
    {
        SCOPED_TRACE("the drag from the seat into room 1");
        ASSERT_TRUE(Drag(E2e::kSeats[0], E2e::kFirstRoom)) << Report();
        ASSERT_TRUE(WaitForStep("PharmacyDef")) << "the patient went back to the reception\n"
                                                << Report();
        EXPECT_EQ(StateValue("roomed"), 1) << Report();
        // Off the seat, on the way to the room.
        ASSERT_TRUE(WaitUntil([&] { return StateValue("seated") == 0; }, kPlay)) << Report();
    }
    ASSERT_TRUE(Click(E2e::kPharmacy)) << Report();
    ASSERT_TRUE(WaitForStep("ChartDef")) << Report();
    ASSERT_TRUE(Click(E2e::kChart)) << Report();
    ASSERT_TRUE(WaitForStep("GiveMedicine")) << Report();
    EXPECT_EQ(StateValue("points"), 0);
    // The step moves on when the nurse arrives; the points rise when what
    // she carries is accepted.
    int points = StateValue("points");
    const auto pointsRise = [&] { return StateValue("points") > points; };
    for (const char* next : {"GiveChart", "PatientHealed"}) {
        SCOPED_TRACE(std::string("the delivery in room 1 before ") + next);
        ASSERT_TRUE(Click(E2e::kFirstRoom)) << Report();
        ASSERT_TRUE(WaitForStep(next)) << Report();
        EXPECT_TRUE(WaitUntil(pointsRise, kPlay)) << "refused\n" << Report();
        EXPECT_EQ(StateValue("time"), 0) << "the clock runs during the tutorial";
        points = StateValue("points");
    }
    EXPECT_GE(points, 2 * kItemPoints);
    {
        SCOPED_TRACE("the laundry the healed patient leaves, taken and handed in");
        ASSERT_TRUE(WaitForStep("TakeLaundry")) << Report();
        EXPECT_EQ(StateValue("healed"), 1) << Report();
        ASSERT_TRUE(Click(E2e::kFirstRoom)) << Report();
        ASSERT_TRUE(WaitForStep("LaundryDef")) << Report();
        // Its laundry taken out, the patient leaves room 1.
        ASSERT_TRUE(WaitUntil([&] { return StateValue("roomed") == 0; }, kPlay)) << Report();
        EXPECT_EQ(StateValue("time"), 0) << "the clock runs during the tutorial";
        points = StateValue("points");
        ASSERT_TRUE(Click(E2e::kLaundry)) << Report();
        ASSERT_TRUE(WaitForStep("")) << Report();
        EXPECT_TRUE(WaitUntil(pointsRise, kPlay)) << "the hand-in was refused\n" << Report();
    }
    ASSERT_TRUE(WaitUntil([&] { return StateValue("time") >= 1; }, kPlay))
        << "the clock stands after the tutorial\n"
        << Report();
    ASSERT_TRUE(run.Signal(SIGTERM));
    ASSERT_TRUE(run.WaitForExit(kStep)) << Report();
    EXPECT_EQ(run.ExitCode(), 0) << Report();
}

// A new player's first start, clicking as eagerly as people do: CREATE,
// greyed while the name is empty, triple-clicked once a name is typed, then
// NORMAL triple-clicked. A dialog keeps no click back when it closes, so the
// clicks after the first land on what lies below; the game stays running at
// the main menu.
TEST_F(TutorialPlayTest, OnAFirstStartTripleClicksOnCreateAndNormalLeaveTheGameAtTheMainMenu) {
    fs::remove(run.DataHome() / "Brisvane" / "Caradune" / "Profile_01.xml");
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(run.WaitForEvent("MENU id=ID_INTRO;action=leave", kStart)) << Report();
    ASSERT_TRUE(WaitForState("top=ID_CREATE_PROFILE;")) << Report();
    // Beside the caption, the button's face: the disabled look's grey
    // (tools/datagen/MenuArt.cpp) while no name is typed.
    const Point create = E2e::kCreateProfileButton;
    const auto face = [&] {
        long x = 0, y = 0;
        return E2e::WindowPixel(run, create.x - 80, create.y, x, y)
                   ? server.PixelAt(int(x), int(y))
                   : std::string();
    };
    const std::string grey = "168,164,156";
    ASSERT_TRUE(WaitFrames(5)) << Report();
    EXPECT_EQ(face(), grey) << Report();
    run.Send("text Ada");
    EXPECT_TRUE(WaitUntil([&] { return face() != grey; })) << "CREATE stays greyed\n" << Report();

    const auto tripleClick = [&](Point p) {
        if (!Pointer(p, 0)) return false;
        for (int i = 0; i < 3; ++i)
            if (!Pointer(p, 1) || !Pointer(p, -1)) return false;
        return true;
    };
    ASSERT_TRUE(tripleClick(create)) << "the game ended\n" << Report();
    ASSERT_TRUE(WaitForState("top=ID_CHOOSE_DIFFICULTY_DIALOG;")) << Report();
    ASSERT_TRUE(tripleClick(E2e::kNormalButton)) << "the game ended\n" << Report();
    EXPECT_TRUE(run.WaitForEvent("CHOOSE_DIFFICULTY expert=0", kStep)) << Report();
    ASSERT_TRUE(WaitFrames(20)) << "the game ended\n" << Report();
    EXPECT_EQ(State("top"), "ID_MAIN") << Report();
}

}  // namespace
