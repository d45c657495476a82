// A player's way through the real game on the built sample data, by clicks
// and typing only, on a fixed-step clock: the first start from the intro to
// a created profile, the first stage played and won, a look bought in the
// Clinic, an upgrade in stage 2's shop and out by the pause menu; a second
// start that finds the profile, starts the unlocked stage 2 and keeps the
// purchases; a broken level that sends the player back to the main menu.
// Every wait is on the program's reported state or events; clicks are game
// positions mapped to window pixels as the program reports.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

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

// Game positions of the controls in the sample screen files; clicks reach
// them through the window mapping the program reports.
using E2e::Point;
constexpr Point kIntroSkip{512, 700};
using E2e::kNewGameButton;
using E2e::kNormalButton;
using E2e::kCreateProfileButton;
constexpr Point kStage00Button{106, 480};
constexpr Point kCutsceneSkip{870, 48};
constexpr Point kBriefingClose{512, 598};
using E2e::kTutorialNo;
constexpr Point kContinueButton{300, 600};
constexpr Point kStage01Button{197, 480};
constexpr Point kClinicBack{930, 720};
// The Clinic's sofa entry (5 hearts) and the buy dialog's first look.
constexpr Point kClinicSofa{170, 650};
constexpr Point kBuyFirstLook{332, 480};
constexpr Point kShopBack{809, 700};
// The shop's cart entry, 100 points, the one stage 2 offers within the 250
// of stage 1.
constexpr Point kShopCart{512, 300};
constexpr Point kPauseButton{948, 20};
constexpr Point kMainMenuButton{512, 498};
using E2e::kExitButton;
using E2e::kChart;
using E2e::kFirstRoom;
using E2e::kLaundry;
using E2e::kPharmacy;
using E2e::kSeats;
// Stage 0's five patients each ask for medicine and a chart, in either
// order; served one by one, they heal within the stage.
constexpr int kStagePatients = 5;
constexpr int kItemPoints = 20;
constexpr int kLaundryPoints = 10;
constexpr int kStagePoints = kStagePatients * (2 * kItemPoints + kLaundryPoints);
constexpr int kCartPrice = 100;
constexpr int kStageHearts = 10;
constexpr int kSofaPrice = 5;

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

    // A game position as an input line in window pixels.
    static std::string At(const ChildSession& run, const char* verb, Point p) {
        return E2e::InputAt(run, verb, p.x, p.y);
    }

    static void Click(ChildSession& run, Point p) { run.Send(At(run, "click", p)); }

    // A whole number in the last reported state; -1 without one.
    static int StateValue(const ChildSession& run, const std::string& key) {
        const std::string value = E2e::LastStateValue(run, key);
        return value.empty() ? -1 : std::atoi(value.c_str());
    }

    // Whether the state's value for the key rose from one reported state to
    // the next among the events from `mark` on.
    static bool RoseSince(const ChildSession& run, const std::string& key, size_t mark) {
        const std::vector<std::string> events = run.Events();
        int last = -1;
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i].rfind("STATE ", 0) != 0) continue;
            const std::string fields = ";" + events[i].substr(6);
            const size_t at = fields.find(";" + key + "=");
            if (at == std::string::npos) continue;
            const int value = std::atoi(fields.c_str() + at + key.size() + 2);
            if (i >= mark && last >= 0 && value > last) return true;
            last = value;
        }
        return false;
    }

    // Waits until the state's value for the key is `wanted`.
    static bool WaitForStateValue(ChildSession& run, const std::string& key, int wanted) {
        return WaitUntil(run, [&] { return StateValue(run, key) == wanted; });
    }

    // Waits until the state's value for the key is at least `least`.
    static bool WaitForStateAtLeast(ChildSession& run, const std::string& key, int least) {
        return WaitUntil(run, [&] { return StateValue(run, key) >= least; });
    }

    template <typename Condition>
    static bool WaitUntil(ChildSession& run, Condition condition) {
        return E2e::WaitUntil(run, condition, kStep);
    }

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
        Click(run, kCreateProfileButton);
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

    // One patient from the first seat through the first room: dragged in,
    // both items fetched at once and handed over one need at a time, its
    // laundry taken to the laundry. Each step waits for the points or the
    // healed count it earns.
    static void ServeNextPatient(ChildSession& run, int served) {
        const int before = served * (2 * kItemPoints + kLaundryPoints);
        // Someone at the reception, and two seconds of play for the walk to
        // a seat.
        ASSERT_TRUE(WaitForStateAtLeast(run, "seated", 1)) << run.Report();
        ASSERT_TRUE(WaitForStateAtLeast(run, "time", StateValue(run, "time") + 2)) << run.Report();
        // The seats in order until one patient has left them for the room.
        bool moved = false;
        for (const Point seat : kSeats) {
            const size_t mark = run.Events().size();
            // The pointer onto the patient first: a press takes only the
            // highlighted one.
            run.Send(At(run, "move", seat));
            run.Send(At(run, "down", seat));
            run.Send(At(run, "move", {(seat.x + kFirstRoom.x) / 2, kFirstRoom.y}));
            run.Send(At(run, "up", kFirstRoom));
            ASSERT_TRUE(WaitForStateAtLeast(run, "time", StateValue(run, "time") + 1))
                << run.Report();
            // The room is the patient's from the drop on (its seat empties
            // only when the paramedic has come to carry it there); the
            // last patient has left the room before this one's drag.
            if ((moved = RoseSince(run, "roomed", mark))) break;
        }
        ASSERT_TRUE(moved) << run.Report();
        Click(run, kPharmacy);
        Click(run, kChart);
        ASSERT_TRUE(ClickUntil(run, {kFirstRoom}, "points", before + kItemPoints)) << run.Report();
        ASSERT_TRUE(ClickUntil(run, {kFirstRoom}, "healed", served + 1)) << run.Report();
        // The laundry is left once the patient has gone.
        ASSERT_TRUE(ClickUntil(run, {kFirstRoom, kLaundry}, "points",
                               before + 2 * kItemPoints + kLaundryPoints))
            << run.Report();
    }

    // Clicks the points until the state's value reaches `least`, again after every
    // three seconds of play without it: a room clicked before its patient
    // asks is only walked to.
    static bool ClickUntil(ChildSession& run, std::initializer_list<Point> points,
                           const std::string& key, int least) {
        for (int attempt = 0; attempt < 8 && run.Running(); ++attempt) {
            for (const Point p : points) Click(run, p);
            const int until = StateValue(run, "time") + 3;
            const auto deadline = std::chrono::steady_clock::now() + kStep;
            while (std::chrono::steady_clock::now() < deadline && run.Running()) {
                if (StateValue(run, key) >= least) return true;
                if (StateValue(run, "time") >= until) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        return false;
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

TEST_F(GameFlowTest, FirstRunWinsStageOneAndBuysInTheClinicAndTheShopASecondRunFindsItAllKept) {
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
    for (int served = 0; served < kStagePatients; ++served) {
        SCOPED_TRACE("patient " + std::to_string(served + 1));
        ASSERT_NO_FATAL_FAILURE(ServeNextPatient(first, served));
    }
    ASSERT_TRUE(WaitForState(first, "top=ID_SUMMARY;", kStart)) << first.Report();
    Click(first, kContinueButton);
    ASSERT_TRUE(first.WaitForEvent("MENU id=ID_CLINIC_GAME;action=enter", kStep)) << first.Report();
    ASSERT_TRUE(first.WaitForEvent("MENU id=ID_LOADING;action=leave", kStep)) << first.Report();
    ASSERT_TRUE(WaitForState(first, "top=ID_CLINIC_GAME;")) << first.Report();
    // The sofa's entry opens the buy dialog; its first look closes it.
    Click(first, kClinicSofa);
    ASSERT_TRUE(WaitForState(first, "top=ID_BUY_DIALOG;")) << first.Report();
    Click(first, kBuyFirstLook);
    ASSERT_TRUE(first.WaitForEvent("MENU id=ID_BUY_DIALOG;action=leave", kStep)) << first.Report();
    ASSERT_TRUE(WaitForState(first, "top=ID_CLINIC_GAME;")) << first.Report();
    // The Clinic's "BackButton" goes on to stage 2.
    Click(first, kClinicBack);
    ASSERT_TRUE(first.WaitForEvent("MENU id=ID_CLINIC_GAME;action=leave", kStep)) << first.Report();
    ASSERT_TRUE(WaitForState(first, "top=ID_BREIFING;session=1;level=0;stage=1", kStart))
        << first.Report();
    Click(first, kBriefingClose);
    ASSERT_TRUE(first.WaitForEvent("MENU id=ID_BREIFING;action=leave", kStep)) << first.Report();
    // Stage 2 opens with the upgrade shop; its "BackButton" goes on to play.
    ASSERT_TRUE(WaitForState(first, "top=ID_UPGRADE_DIALOG;session=5")) << first.Report();
    // The cart's entry buys it from the bank of stage 1's points.
    ASSERT_EQ(StateValue(first, "bank"), kStagePoints) << first.Report();
    Click(first, kShopCart);
    ASSERT_TRUE(WaitForStateValue(first, "bank", kStagePoints - kCartPrice)) << first.Report();
    Click(first, kShopBack);
    ASSERT_TRUE(first.WaitForEvent("MENU id=ID_UPGRADE_DIALOG;action=leave", kStep))
        << first.Report();
    ASSERT_TRUE(WaitForState(first, "top=ID_CURAVEL_GAME;session=2;level=0;stage=1")) << first.Report();
    ASSERT_NO_FATAL_FAILURE(LeaveByClicks(first, true));

    const fs::path folder = UserFolder(first);
    const std::string log = ReadBytes(folder / "GameplayLog.txt");
    for (const char* line : {"START Level: 0, Stage: 0", " \tGoal Reached!",
                             "Points earned: 250, Hearts earned: 10", "END STAGE Level: 0, Stage: 0",
                             " CLINIC: ENTER", " \tCLINIC: Buy: Lobby.Sofa.Sofa_1",
                             " \tUPGRADE: UPGRADE_CART_TITLE", "START Level: 0, Stage: 1"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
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
    // Stage 2's button is unlocked: it starts stage 2, straight into play,
    // as nothing left in the shop is within the points kept.
    Click(second, kNewGameButton);
    ASSERT_TRUE(WaitForState(second, "top=ID_SELECT_LEVEL;")) << second.Report();
    Click(second, kStage01Button);
    ASSERT_TRUE(WaitForState(second, "top=ID_BREIFING;session=1;level=0;stage=1", kStart))
        << second.Report();
    Click(second, kBriefingClose);
    ASSERT_TRUE(WaitForState(second, "top=ID_CURAVEL_GAME;session=2;level=0;stage=1"))
        << second.Report();
    ASSERT_NO_FATAL_FAILURE(LeaveByClicks(second, true));
    for (const std::string& line : second.Events())
        EXPECT_EQ(line.find("ID_CREATE_PROFILE"), std::string::npos) << line;
    EXPECT_EQ(StoredValue(ReadBytes(UserFolder(second) / "globalcfg.xml"), "1.CurrentProfilePath"),
              "Profile_01");
    // Stage 1 won and stage 2 reached, its points less the cart's price,
    // the cart bought, its hearts less the sofa's price, the sofa's first
    // look, the Clinic's tutorial done.
    const std::string profile = ReadBytes(UserFolder(second) / "Profile_01.xml");
    const struct {
        const char* key;
        std::string value;
    } stored[] = {
        {"1.Level0Stage0Complete", "1"},
        {"1.Level0Stage", "1"},
        {"1.Level_00.PointCount", std::to_string(kStagePoints - kCartPrice)},
        {"1.Level_00.Cart", "1"},
        {"1.SpecialPointCount", std::to_string(kStageHearts - kSofaPrice)},
        // Bought for every level, not only the one it was visited from.
        {"1.Common.Sofa", "0"},
        {"1.Clinic.Lobby.Sofa", "1"},
        {"1.Clinic.TutorialDone", "1"},
    };
    for (const auto& entry : stored)
        EXPECT_EQ(StoredValue(profile, entry.key), entry.value) << entry.key << "\n" << profile;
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
