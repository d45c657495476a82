// How a treatment room shows its patient's request: scripts of adds,
// time, bars and removals over the room level, checked by the sounds and
// particles asked of the game screen, the icons in the bubble, the items on
// the shelf and the bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/TCuravelProgressBar.h"
#include "game/world/TCuravelRequest.h"
#include "tests/game/world/rooms/RoomTestSupport.h"

namespace {

// Request kinds passed to TCuravelRequest::Create; the cases pair them with room records 1 and 3
// through MakeRoom.
constexpr int kMedicine = 0;
constexpr int kLaundry = 3;
constexpr int kVisitor = 6;
constexpr int kLaundryOut = 8;
constexpr int kHeal = 14;

// One scripted case: the room record, the request kind and whether AddRequest defers it, the
// active time set before the script, the script itself, and then the state expected after the last
// zero-time step.
struct RequestCase {
    const char* name;
    int room;
    int kind;
    bool deferred;
    float activeTime;
    // A add, S mark shown, P show the progress bar, 1 / 9 pass 1 / 9 s,
    // R restart, M start the alarm, O remove another request, D remove it.
    const char* script;
    const char* sounds;     // initials: N new request, S siren
    const char* particles;  // initials: R new request, L laundry
    int icons;
    int shelf;
    bool deferredAfter;
    bool current;
    bool progressShown;
    bool alarmOn;
    // A negative value skips the alarm-bar check, so cases that do not look at the bar's progress
    // set it to -1.0f.
    float alarm;  // the alarm bar's progress; -1 unchecked
};

// Turns the recorded sound or particle names into one letter each, in the order they were asked
// for. Any name outside the four known ones becomes '?', so an unexpected effect fails the
// comparison instead of vanishing from it.
std::string Initials(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        if (name == "SOUND_H_NEW_REQUEST")
            text += 'N';
        else if (name == "SOUND_H_SIREN")
            text += 'S';
        else if (name.find(".RequestParticle.NewRequestParticle") != std::string::npos)
            text += 'R';
        else if (name.find(".RequestParticle.NewLaundryParticle") != std::string::npos)
            text += 'L';
        else
            text += '?';
    }
    return text;
}

class RoomRequests : public RoomTest::RoomLevel,
                     public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RoomRequests, FollowTheScript) {
    const RequestCase& c = GetParam();
    const auto room = MakeRoom(c.room);
    ASSERT_TRUE(room);
    // This second request is never added to the room, yet script step O removes it. The
    // RemovingAnotherRequestForgetsTheCurrent case expects that removal to clear the room's
    // current request.
    const auto request = TCuravelRequest::Create(game, nullptr, c.kind, 0.0f);
    const auto other = TCuravelRequest::Create(game, nullptr, kMedicine, 0.0f);
    ASSERT_TRUE(request && other);
    // The active time is set and taken in with a zero-length update before any script step runs.
    request->SetActiveTime(c.activeTime);
    request->Update(0.0f);
    // Only the request's own clock advances, and the session is stepped with zero time. This is
    // how 1 s of a 10 s request gives the alarm bar 0.1.
    const auto pass = [&](float seconds) {
        request->Update(seconds);
        game->Step(0.0f);
    };
    // Each character is one step, and characters not handled by the switch are skipped.
    for (const char* op = c.script; *op; ++op) {
        switch (*op) {
            case 'A':
                room->AddRequest(request, c.deferred);
                break;
            case 'S':
                request->SetShown(true);
                break;
            case 'P':
                room->ShowProgressBar(true);
                break;
            case '1':
                pass(1.0f);
                break;
            case '9':
                pass(9.0f);
                break;
            case 'R':
                request->Restart();
                break;
            case 'M':
                room->StartAlarm();
                break;
            case 'O':
                room->RemoveRequest(other);
                break;
            case 'D':
                room->RemoveRequest(request);
                break;
        }
    }
    // A last zero-time step runs after the final script step, before the screen's sound and
    // particle logs are read.
    game->Step(0.0f);
    EXPECT_EQ(Initials(game->screen->sounds), c.sounds);
    EXPECT_EQ(Initials(game->screen->firedParticles), c.particles);
    const auto bubble = room->GetRequestPart();
    const auto shelf = room->GetItemPart();
    // Background and Hint stay in the bubble.
    EXPECT_EQ(bubble ? bubble->GetChildCount() - 2 : 0, c.icons);
    EXPECT_EQ(shelf ? shelf->GetChildCount() : 0, c.shelf);
    EXPECT_EQ(room->IsRequestDeferred(), c.deferredAfter);
    // Compares pointers: the room must hold this very request, not merely one of the same kind.
    EXPECT_EQ(room->GetCurrentRequest() == request, c.current);
    EXPECT_EQ(room->IsProgressBarShown(), c.progressShown);
    EXPECT_EQ(room->IsAlarmOn(), c.alarmOn);
    if (c.alarm >= 0.0f) {
        ASSERT_TRUE(room->GetAlarmBar());
        EXPECT_NEAR(room->GetAlarmBar()->GetProgress(), c.alarm, 1e-4f);
    }
}

// Worked cases: in AlarmFullAfterOneExpiry, A99R1 passes 18 s on a 10 s request, restarts it and
// passes 1 s more, and the bar reads 1.0 rather than 0.1. DeferredShownAtTheBarsEnd shows the bar
// and then passes eleven 9 s steps, 99 s of a 100 s request. A repeated add while hidden plays the
// sound and particle twice but still leaves one icon.
INSTANTIATE_TEST_SUITE_P(
    Scripts, RoomRequests,
    ::testing::Values(RequestCase{"Immediate", 1, kMedicine, false, 10.0f, "A", "N", "R", 1, 0,
                                  false, true, false, false, 0.0f},
                      RequestCase{"AlarmFollowsTheCountdown", 1, kMedicine, false, 10.0f, "A1", "N",
                                  "R", 1, 0, false, true, false, false, 0.1f},
                      RequestCase{"RepeatedAddOfAShownRequest", 1, kMedicine, false, 10.0f, "ASA",
                                  "N", "R", 1, 0, false, true, false, false, -1.0f},
                      RequestCase{"RepeatedAddWhileHiddenReplaysOnly", 1, kMedicine, false, 10.0f,
                                  "AA", "NN", "RR", 1, 0, false, true, false, false, -1.0f},
                      RequestCase{"DeferredWaitsForTheBar", 1, kVisitor, true, 10.0f, "AP1", "", "",
                                  0, 0, true, true, true, false, -1.0f},
                      RequestCase{"DeferredShownAtTheBarsEnd", 1, kVisitor, true, 100.0f,
                                  "AP99999999999", "N", "R", 1, 0, false, true, false, false,
                                  -1.0f},
                      RequestCase{"DeferredWithoutBarNeverShows", 1, kVisitor, true, 10.0f, "A999",
                                  "", "", 0, 0, true, true, false, false, -1.0f},
                      RequestCase{"LaundryOutDeferredAnnouncesAtOnce", 1, kLaundryOut, true, 0.0f,
                                  "A", "N", "L", 0, 1, true, true, false, false, 0.0f},
                      RequestCase{"AlarmFullAfterOneExpiry", 1, kMedicine, false, 10.0f, "A99R1",
                                  "N", "R", 1, 0, false, true, false, false, 1.0f},
                      RequestCase{"HealAlarmKeepsFollowing", 1, kHeal, false, 10.0f, "A99R1M", "NS",
                                  "R", 1, 0, false, true, false, true, 0.1f},
                      RequestCase{"AlarmWithoutABar", 3, kMedicine, false, 10.0f, "AM", "S", "", 0,
                                  0, false, true, false, false, -1.0f},
                      RequestCase{"RemovingAnotherRequestForgetsTheCurrent", 1, kHeal, false, 10.0f,
                                  "AMO", "NS", "R", 0, 0, false, false, false, false, -1.0f},
                      RequestCase{"LaundryOnTheShelfUntilRemoved", 1, kLaundry, false, 0.0f, "A",
                                  "N", "R", 1, 1, false, true, false, false, -1.0f},
                      RequestCase{"RemovedLaundryLeavesTheShelf", 1, kLaundry, false, 0.0f, "AD",
                                  "N", "R", 0, 0, false, false, false, false, -1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

using RoomProgressBar = RoomTest::RoomLevel;

// Showing the bar resets a progress of 0.5 to 0, and hiding it again clears the shown flag.
TEST_F(RoomProgressBar, ShowResetsItsProgress) {
    const auto room = MakeRoom(1);
    room->GetProgressBar()->SetProgress(0.5f);
    room->ShowProgressBar(true);
    EXPECT_TRUE(room->IsProgressBarShown());
    EXPECT_FLOAT_EQ(room->GetProgressBar()->GetProgress(), 0.0f);
    room->ShowProgressBar(false);
    EXPECT_FALSE(room->IsProgressBarShown());
    // No room part: nothing to show.
    const auto bare = MakeRoom(3);
    bare->ShowProgressBar(true);
    EXPECT_FALSE(bare->IsProgressBarShown());
}

}  // namespace
