// Requests: the state machine driven by updates and commands, the order of
// its notifications, showing and hiding, and callbacks that change or
// release their own request.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/world/TCuravelRequest.h"
#include "game/world/TItem.h"
#include "game/characters/TRequestSource.h"

namespace {

using RequestPtr = std::shared_ptr<TRequest>;

// Every notification of a request as "Name@state", updates with their time.
class Recorder {
public:
    // Registers all eight callbacks; each appends its name and the state at call time, and updates
    // add the time they are given, printed with %g so 0.5 reads "Update(0.5)".
    explicit Recorder(const std::shared_ptr<TCuravelRequest>& request) {
        request->SetOnActivated([this](const RequestPtr& r) { Note("Activated", r); });
        request->SetOnExpired([this](const RequestPtr& r) { Note("Expired", r); });
        request->SetOnRestarted([this](const RequestPtr& r) { Note("Restarted", r); });
        request->SetOnFinished([this](const RequestPtr& r) { Note("Finished", r); });
        request->SetOnCancelled([this](const RequestPtr& r) { Note("Cancelled", r); });
        request->SetOnShown([this](const RequestPtr& r) { Note("Shown", r); });
        request->SetOnHidden([this](const RequestPtr& r) { Note("Hidden", r); });
        request->SetOnUpdate([this](const RequestPtr& r, float dt) {
            char text[32];
            std::snprintf(text, sizeof text, "Update(%g)", dt);
            Note(text, r);
        });
    }

    // Entries are joined by single blanks; a null request writes "gone" in place of the state
    // number, so an owner-less call shows in the log.
    void Note(const std::string& what, const RequestPtr& request) {
        if (!log.empty()) log += ' ';
        log += what + "@" + (request ? std::to_string(request->GetState()) : "gone");
    }

    std::string log;
};

// One step per blank-separated token: "u<dt>" Update, "R" Restart,
// "F" Finish, "C" Cancel, "E" Expire, "S1"/"S0" SetShown.
void Play(TCuravelRequest& request, const std::string& steps) {
    // Tokens are read blank by blank, and only their first character selects the step.
    std::istringstream tokens(steps);
    std::string token;
    while (tokens >> token) {
        switch (token[0]) {
            case 'u': request.Update(std::stof(token.substr(1))); break;
            case 'R': request.Restart(); break;
            case 'F': request.Finish(); break;
            case 'C': request.Cancel(); break;
            case 'E': request.Expire(); break;
            // Only the exact token "S1" shows the request; any other token starting with "S" hides
            // it.
            case 'S': request.SetShown(token == "S1"); break;
            // FAIL() returns from Play, so the steps after an unknown token are not run.
            default: FAIL() << "unknown step " << token;
        }
    }
}

// One scenario: the request's delay, speed, active time and show or hide flags, whether the
// activation callback cancels its own request, the steps to play, and the log, state, time left
// and expiry count expected after them.
struct Scenario {
    const char* name;
    float delay;
    float speed;
    float activeTime;
    bool showOnActivate;
    bool hideOnClose;
    bool cancelOnActivate;
    const char* steps;
    const char* log;
    int state;
    float timeLeft;
    int expiries;
};

// The state numbers in the logs are 0 waiting, 1 active, 2 expired, 3 cancelled and 4 finished.
// The update that activates a request is not reported, and updates report scaled time: with delay
// 1.5 at speed 2, u0.5 counts 1.0 and u0.25 counts 0.5, which activates; the last u0.25 is then
// reported as Update(0.5).
const Scenario kScenarios[] = {
    {"no delay: announced first, counted one update later", 0.0f, 1.0f, 2.0f, false, false, false,
     "u1 u1", "Activated@1 Update(1)@1", 1, 1.0f, 0},
    {"a negative delay is no delay", -3.0f, 1.0f, 2.0f, false, false, false, "u0.5 u0.5",
     "Activated@1 Update(0.5)@1", 1, 1.5f, 0},
    {"a delay runs on scaled time and activates in the same update", 1.5f, 2.0f, 0.0f, false,
     false, false, "u0.5 u0.25 u0.25", "Activated@1 Update(0.5)@1", 1, 0.0f, 0},
    {"expiry, restart without a new announcement, second expiry", 0.0f, 1.0f, 3.0f, false, false,
     false, "u1 u1 u1 u1 u1 R u1 u1 u1",
     "Activated@1 Update(1)@1 Update(1)@1 Update(1)@1 Expired@2 Restarted@1 Update(1)@1 "
     "Update(1)@1 Update(1)@1 Expired@2",
     2, 0.0f, 2},
    {"active time 0 never expires", 0.0f, 1.0f, 0.0f, false, false, false, "u1 u1 u1 u1",
     "Activated@1 Update(1)@1 Update(1)@1 Update(1)@1", 1, 0.0f, 0},
    {"an overrun countdown reads 0 while expired", 0.0f, 1.0f, 2.0f, false, false, false,
     "u1 u1.5 u1.5 E", "Activated@1 Update(1.5)@1 Update(1.5)@1 Expired@2", 2, 0.0f, 1},
    {"expire and restart apply only to their states", 2.0f, 1.0f, 2.0f, false, false, false,
     "E R u1", "", 0, 2.0f, 0},
    {"finish while waiting", 2.0f, 1.0f, 0.0f, false, false, false, "F u5", "Finished@4", 4, 0.0f,
     0},
    {"finish while waiting hides nothing never shown", 2.0f, 1.0f, 0.0f, false, true, false, "F",
     "Finished@4", 4, 0.0f, 0},
    {"a shown request is hidden before it is finished", 0.0f, 1.0f, 0.0f, true, true, false,
     "u1 F", "Activated@1 Shown@1 Hidden@4 Finished@4", 4, 0.0f, 0},
    {"a shown request is hidden before it is cancelled", 0.0f, 1.0f, 0.0f, false, true, false,
     "S1 C", "Shown@1 Hidden@3 Cancelled@3", 3, 0.0f, 0},
    {"without hide-on-close a closed request stays shown", 0.0f, 1.0f, 0.0f, false, false, false,
     "S1 F", "Shown@1 Finished@4", 4, 0.0f, 0},
    {"finish after cancel does nothing", 0.0f, 1.0f, 2.0f, false, false, false, "C F R E u1",
     "Cancelled@3", 3, 2.0f, 0},
    {"cancel after finish does nothing", 0.0f, 1.0f, 2.0f, false, false, false, "u1 F C R E u1",
     "Activated@1 Finished@4", 4, 2.0f, 0},
    {"an activation that cancels its own request is not shown", 0.0f, 1.0f, 0.0f, true, false,
     true, "u1 u1", "Activated@1 Cancelled@3", 3, 0.0f, 0},
    {"shown twice announces once", 0.0f, 1.0f, 0.0f, false, false, false, "S1 S1 S0 S0",
     "Shown@1 Hidden@1", 1, 0.0f, 0},
};

// Each scenario uses a fresh request of kind 0 with no owner; the Recorder is attached first, so a
// cancelling activation callback replaces its entry but still notes it before cancelling.
TEST(RequestScenarioTest, StatesNotificationsAndCountdown) {
    for (const Scenario& row : kScenarios) {
        SCOPED_TRACE(row.name);
        const auto request = TCuravelRequest::Create(nullptr, nullptr, 0, row.delay);
        ASSERT_TRUE(request);
        request->SetSpeedFactor(row.speed);
        request->SetActiveTime(row.activeTime);
        request->SetShowOnActivate(row.showOnActivate);
        request->SetHideOnClose(row.hideOnClose);
        Recorder recorder(request);
        if (row.cancelOnActivate) {
            request->SetOnActivated([&recorder](const RequestPtr& r) {
                recorder.Note("Activated", r);
                r->Cancel();
            });
        }
        Play(*request, row.steps);
        EXPECT_EQ(recorder.log, row.log);
        EXPECT_EQ(request->GetState(), row.state);
        EXPECT_FLOAT_EQ(request->GetActiveTimeLeft(), row.timeLeft);
        EXPECT_EQ(request->GetExpiryCount(), row.expiries);
        // Only the cancelled and finished states, 3 and 4, count as closed.
        EXPECT_EQ(request->IsClosed(), row.state >= 3);
    }
}

// At speed 1, a delay of 1.5 leaves 0.5 after one update; the next update clamps what is left to 0
// and activates the request.
TEST(RequestScenarioTest, DelaysAndTimesReadBackClamped) {
    const auto waiting = TCuravelRequest::Create(nullptr, nullptr, 0, 1.5f);
    EXPECT_EQ(waiting->GetState(), ERequestState::Waiting);
    EXPECT_FLOAT_EQ(waiting->GetDelay(), 1.5f);
    waiting->Update(1.0f);
    EXPECT_FLOAT_EQ(waiting->GetDelayLeft(), 0.5f);
    waiting->Update(1.0f);
    EXPECT_FLOAT_EQ(waiting->GetDelayLeft(), 0.0f);
    EXPECT_EQ(waiting->GetState(), ERequestState::Active);

    // A negative delay reads back as 0, so the request starts with no delay.
    const auto direct = TCuravelRequest::Create(nullptr, nullptr, 0, -2.0f);
    EXPECT_EQ(direct->GetDelay(), 0.0f);
    EXPECT_EQ(direct->GetDelayLeft(), 0.0f);
    // Negative times count as 0.
    direct->SetActiveTime(-4.0f);
    EXPECT_EQ(direct->GetActiveTime(), 0.0f);
    // A negative addition is ignored: 2 plus -1 plus 0.5 reads 2.5, not 1.5.
    direct->SetActiveTime(2.0f);
    direct->AddActiveTime(-1.0f);
    direct->AddActiveTime(0.5f);
    EXPECT_FLOAT_EQ(direct->GetActiveTime(), 2.5f);
    EXPECT_FLOAT_EQ(direct->GetActiveTimeLeft(), 2.5f);
}

// Minimal request source, used only as a requester.
class Patient : public TRequestSource {};

// The carried item has the request's kind; the requester is held weakly, so a temporary patient is
// already gone, and kinds 19, -1 and 1000 create no request.
TEST(RequestCreateTest, EveryRequestCarriesAnItemOfItsKind) {
    const auto patient = std::make_shared<Patient>();
    const auto request = TCuravelRequest::Create(nullptr, patient, 3, 0.0f);
    ASSERT_TRUE(request);
    ASSERT_TRUE(request->GetItem());
    EXPECT_EQ(request->GetItem()->GetType(), 3);
    EXPECT_EQ(request->GetRequester(), patient);
    // The requester is held weakly.
    const auto second = TCuravelRequest::Create(nullptr, std::make_shared<Patient>(), 0, 0.0f);
    EXPECT_FALSE(second->GetRequester());

    for (const int kind : {19, -1, 1000}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(TCuravelRequest::Create(nullptr, patient, kind, 0.0f));
    }
}

// The update callback clears its own slot on its first call, so three updates add 64 just once.
// The finish callback replaces itself and then still reads its own captured string, so the call
// that is running must not be destroyed by the replacement.
TEST(RequestCallbackTest, ACallbackMayReplaceOrClearItsOwnSlot) {
    const auto request = TCuravelRequest::Create(nullptr, nullptr, 0, 0.0f);
    std::vector<std::string> log;
    // The captured text lives on the heap: running a destroyed callback
    // would read freed memory.
    const std::string first(64, 'a');
    request->SetOnFinished([&log, first](const RequestPtr& r) {
        r->SetOnFinished([&log](const RequestPtr&) { log.push_back("replacement"); });
        log.push_back(first.substr(0, 5));
    });
    int updates = 0;
    const std::string tail(64, 'u');
    request->SetOnUpdate([&updates, tail](const RequestPtr& r, float) {
        r->SetOnUpdate(nullptr);
        updates += static_cast<int>(tail.size());
    });
    request->Update(1.0f);
    request->Update(1.0f);
    request->Update(1.0f);
    EXPECT_EQ(updates, 64);
    EXPECT_FALSE(request->GetOnUpdate());

    request->Finish();
    EXPECT_EQ(log, std::vector<std::string>{"aaaaa"});
    // The stored replacement is called directly, since the request is already finished and Finish
    // would not run it again.
    const TRequest::Callback stored = request->GetOnFinished();
    ASSERT_TRUE(stored);
    stored(request);
    EXPECT_EQ(log, (std::vector<std::string>{"aaaaa", "replacement"}));
}

// A holder that lets its request go from inside one of the request's own
// callbacks; the request finishes the operation and then dies.
struct Holder {
    // The only strong reference to the request; watch shows when it has died.
    std::shared_ptr<TCuravelRequest> request;
    std::weak_ptr<TCuravelRequest> watch;
    std::vector<std::string> log;

    // Sets up a request that is shown when activated and hidden when closed, with the show and
    // hide callbacks logging into the holder.
    void Hold(float activeTime) {
        request = TCuravelRequest::Create(nullptr, nullptr, 0, 0.0f);
        request->SetActiveTime(activeTime);
        request->SetShowOnActivate(true);
        request->SetHideOnClose(true);
        request->SetOnShown([this](const RequestPtr&) { log.push_back("shown"); });
        request->SetOnHidden([this](const RequestPtr&) { log.push_back("hidden"); });
        watch = request;
    }
    // Logs and drops the holder's reference; called from inside one of the request's own
    // callbacks.
    void Release(const char* what) {
        log.push_back(what);
        request.reset();
    }
};

// Releases the request from its activation, hidden and expired callbacks in turn; each time the
// operation in progress must finish (show after activation, the finish callback with a non-null
// pointer after hiding) and the request must be gone afterwards.
TEST(RequestCallbackTest, AHolderMayReleaseItsRequestInsideItsCallbacks) {
    {
        Holder holder;
        holder.Hold(0.0f);
        holder.request->SetOnActivated([&holder](const RequestPtr&) { holder.Release("activated"); });
        holder.request->Update(1.0f);
        // The show that follows the announcement still ran.
        EXPECT_EQ(holder.log, (std::vector<std::string>{"activated", "shown"}));
        EXPECT_TRUE(holder.watch.expired());
    }
    {
        Holder holder;
        holder.Hold(0.0f);
        holder.request->Update(1.0f);
        holder.request->SetOnHidden([&holder](const RequestPtr&) { holder.Release("hidden"); });
        holder.request->SetOnFinished([&holder](const RequestPtr& r) {
            holder.log.push_back(r ? "finished" : "finished gone");
        });
        holder.request->Finish();
        EXPECT_EQ(holder.log, (std::vector<std::string>{"shown", "hidden", "finished"}));
        EXPECT_TRUE(holder.watch.expired());
    }
    {
        Holder holder;
        // Active time 1: the first update activates and shows the request, and the Update(2) that
        // follows expires it, which releases it without hiding it.
        holder.Hold(1.0f);
        holder.request->Update(1.0f);
        holder.request->SetOnExpired([&holder](const RequestPtr&) { holder.Release("expired"); });
        holder.request->Update(2.0f);
        EXPECT_EQ(holder.log, (std::vector<std::string>{"shown", "expired"}));
        EXPECT_TRUE(holder.watch.expired());
    }
}

// A request on the stack, initialised without a shared owner, passes an empty pointer to its
// callbacks, both on activation and on cancel.
TEST(RequestCallbackTest, AnUnownedRequestPassesAnEmptyPointer) {
    TCuravelRequest request;
    request.Init(nullptr, nullptr, nullptr, nullptr, 0.0f);
    std::vector<bool> passed;
    request.SetOnActivated([&passed](const RequestPtr& r) { passed.push_back(r != nullptr); });
    request.SetOnCancelled([&passed](const RequestPtr& r) { passed.push_back(r != nullptr); });
    request.Update(1.0f);
    request.Cancel();
    EXPECT_EQ(passed, (std::vector<bool>{false, false}));
}

}  // namespace
