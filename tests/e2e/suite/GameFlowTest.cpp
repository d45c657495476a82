// A player's way through the real game on the built sample data, by clicks
// and typing only, on a fixed-step clock: the first start from the intro to
// a created profile and a started first stage, a second start that finds the
// profile, and a broken level that sends the player back to the main menu.
// Every wait is on the program's reported state or events.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "e2e/runner/ChildSession.h"
#include "e2e/suite/GameRunSupport.h"

namespace {

namespace fs = std::filesystem;
using E2e::ChildOptions;
using E2e::ChildSession;
using E2e::Milliseconds;
using E2e::ReadBytes;
using E2e::StoredValue;

// Generous: the sanitizer build starts slowly on a busy machine.
constexpr Milliseconds kStart{90000};
constexpr Milliseconds kStep{30000};

// Game positions of the controls in the sample screen files; the window is
// the game's 1024 x 768, so they are window pixels too.
struct Point {
    int x, y;
};
constexpr Point kIntroSkip{512, 560};
constexpr Point kCreateButton{400, 560};
constexpr Point kNormalButton{512, 560};
constexpr Point kNewGameButton{512, 253};
constexpr Point kStage00Button{106, 480};
constexpr Point kCutsceneSkip{870, 48};
constexpr Point kBriefingClose{512, 598};
constexpr Point kTutorialNo{622, 458};
constexpr Point kPauseButton{948, 20};
constexpr Point kMainMenuButton{512, 498};
constexpr Point kExitButton{512, 560};
// Stage 0: the first seat at the reception and the first room beside it.
constexpr Point kFirstSeat{130, 580};
constexpr Point kFirstRoom{330, 570};

std::string At(const char* verb, Point p) {
    return std::string(verb) + " " + std::to_string(p.x) + " " + std::to_string(p.y);
}

class GameFlowTest : public ::testing::Test {
protected:
    static fs::path UserFolder(const ChildSession& run) {
        return run.DataHome() / "Brisvane" / "Caradune";
    }

    static bool Start(ChildSession& run, const fs::path& program = GAME_PROGRAM) {
        ChildOptions options = E2e::GameOptions(program);
        // 20 ms of game time a frame, whatever the machine's speed.
        options.environment.push_back({"ENGINE_TEST_CLOCK_STEP", "20"});
        return run.Start(options);
    }

    // The program's state line, from the top screen on ("top=ID_MAIN;").
    static bool WaitForState(ChildSession& run, const std::string& state,
                             Milliseconds timeout = kStep) {
        return run.WaitForEvent("STATE " + state, timeout);
    }

    static void Click(ChildSession& run, Point p) { run.Send(At("click", p)); }

    // "SkipButton" ends the first slide early; the second is waited out, so
    // that no click can fall through to the screen after the intro.
    static void PassIntro(ChildSession& run) {
        ASSERT_TRUE(WaitForState(run, "top=ID_INTRO;", kStart)) << run.Report();
        Click(run, kIntroSkip);
        ASSERT_TRUE(run.WaitForEvent("MENU id=ID_INTRO;action=leave", kStart)) << run.Report();
    }

    // From the intro to the main menu with a new normal profile.
    static void CreateProfile(ChildSession& run, const std::string& name) {
        ASSERT_NO_FATAL_FAILURE(PassIntro(run));
        // No profile yet: the creation dialog is mandatory.
        ASSERT_TRUE(WaitForState(run, "top=ID_CREATE_PROFILE;")) << run.Report();
        run.Send("text " + name);
        Click(run, kCreateButton);
        ASSERT_TRUE(WaitForState(run, "top=ID_CHOOSE_DIFFICULTY_DIALOG;")) << run.Report();
        Click(run, kNormalButton);
        ASSERT_TRUE(run.WaitForEvent("CHOOSE_DIFFICULTY expert=0", kStep)) << run.Report();
        ASSERT_TRUE(WaitForState(run, "top=ID_MAIN;")) << run.Report();
    }

    // From the main menu into the first stage's play, tutorials skipped.
    static void StartFirstStage(ChildSession& run) {
        Click(run, kNewGameButton);
        ASSERT_TRUE(WaitForState(run, "top=ID_SELECT_LEVEL;")) << run.Report();
        Click(run, kStage00Button);
        ASSERT_TRUE(run.WaitForEvent("MENU id=ID_CUTSCENE;action=enter", kStep)) << run.Report();
        // The cutscene may run out by itself before the click lands; the
        // point is empty on the screens after it.
        if (WaitForState(run, "top=ID_CUTSCENE;")) Click(run, kCutsceneSkip);
    }

    static void LeaveByClicks(ChildSession& run, bool fromStage) {
        if (fromStage) {
            Click(run, kPauseButton);
            ASSERT_TRUE(WaitForState(run, "top=ID_IN_GAME;")) << run.Report();
            Click(run, kMainMenuButton);
            ASSERT_TRUE(WaitForState(run, "top=ID_MAIN;session=0")) << run.Report();
        }
        // The main menu's exit button quits at once.
        Click(run, kExitButton);
        ASSERT_TRUE(run.WaitForExit(kStep)) << run.Report();
        EXPECT_EQ(run.ExitCode(), 0) << run.Report();
    }
};

TEST_F(GameFlowTest, FirstRunPlaysTheFirstStageAndASecondRunFindsTheProfile) {
    ChildSession first;
    ASSERT_TRUE(Start(first)) << first.Errors();
    ASSERT_NO_FATAL_FAILURE(CreateProfile(first, "Ada"));
    ASSERT_NO_FATAL_FAILURE(StartFirstStage(first));
    ASSERT_TRUE(WaitForState(first, "top=ID_BREIFING;session=1;level=0;stage=0")) << first.Report();
    Click(first, kBriefingClose);
    ASSERT_TRUE(WaitForState(first, "top=ID_SKIP_TUTORIAL_DIALOG;session=2")) << first.Report();
    Click(first, kTutorialNo);
    ASSERT_TRUE(first.WaitForEvent("SKIP_TUTORIAL_DIALOG skip=1", kStep)) << first.Report();
    ASSERT_TRUE(WaitForState(first, "top=ID_CURAVEL_GAME;session=2")) << first.Report();
    // The first patient: the pointer onto it first (a press takes only the
    // highlighted one), then dragged onto the first room.
    first.Send(At("move", kFirstSeat));
    first.Send(At("down", kFirstSeat));
    first.Send(At("move", {(kFirstSeat.x + kFirstRoom.x) / 2, kFirstRoom.y}));
    first.Send(At("up", kFirstRoom));
    ASSERT_NO_FATAL_FAILURE(LeaveByClicks(first, true));

    const fs::path folder = UserFolder(first);
    const std::string log = ReadBytes(folder / "GameplayLog.txt");
    EXPECT_NE(log.find("START Level: 0, Stage: 0"), std::string::npos) << log;
    const std::string settings = ReadBytes(folder / "globalcfg.xml");
    EXPECT_EQ(StoredValue(settings, "1.InProgress"), "0") << settings;
    EXPECT_EQ(StoredValue(settings, "1.CurrentProfilePath"), "Profile_01") << settings;
    // Typed in lower case and kept as typed.
    EXPECT_NE(ReadBytes(folder / "Profile_01.xml").find("Ada"), std::string::npos);

    // The same user folder, a fresh runtime folder: no creation dialog, the
    // profile is current and greeted.
    ChildSession second;
    fs::copy(first.DataHome(), second.DataHome(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ASSERT_TRUE(Start(second)) << second.Errors();
    ASSERT_NO_FATAL_FAILURE(PassIntro(second));
    // The main menu loads its groups after it enters; clicks wait for that.
    ASSERT_TRUE(second.WaitForEvent("MENU id=ID_MAIN;action=enter", kStep)) << second.Report();
    ASSERT_TRUE(second.WaitForEvent("MENU id=ID_LOADING;action=leave", kStep)) << second.Report();
    ASSERT_TRUE(WaitForState(second, "top=ID_MAIN;")) << second.Report();
    ASSERT_NO_FATAL_FAILURE(LeaveByClicks(second, false));
    for (const std::string& line : second.Events())
        EXPECT_EQ(line.find("ID_CREATE_PROFILE"), std::string::npos) << line;
    EXPECT_EQ(StoredValue(ReadBytes(UserFolder(second) / "globalcfg.xml"), "1.CurrentProfilePath"),
              "Profile_01");
}

TEST_F(GameFlowTest, ABrokenFirstLevelReturnsToTheMainMenuAndTheLogNamesTheFault) {
    ChildSession run;
    // Loads as a scene, but holds nothing a level needs.
    const fs::path program = E2e::ProgramWithChangedData(
        run.Folder() / "game", "properties/level/Level_00.xml", "<scene><root/></scene>\n");
    ASSERT_TRUE(Start(run, program)) << run.Errors();
    ASSERT_NO_FATAL_FAILURE(CreateProfile(run, "Bo"));
    ASSERT_NO_FATAL_FAILURE(StartFirstStage(run));
    ASSERT_TRUE(run.WaitForEvent("MENU id=ID_CURAVEL_GAME;action=enter", kStep)) << run.Report();
    ASSERT_TRUE(WaitForState(run, "top=ID_MAIN;session=0")) << run.Report();
    ASSERT_NO_FATAL_FAILURE(LeaveByClicks(run, false));

    const std::string log = ReadBytes(UserFolder(run) / "GameplayLog.txt");
    EXPECT_NE(log.find("Level '"), std::string::npos) << log;
    EXPECT_NE(log.find("cannot be played"), std::string::npos) << log;
    EXPECT_NE(run.Errors().find("cannot be played"), std::string::npos) << run.Errors();
}

}  // namespace
