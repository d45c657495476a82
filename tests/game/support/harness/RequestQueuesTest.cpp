// The session's stored requests: each queue advances up to its first active
// request, a parked request is passed over, closed ones are pruned.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/support/RequestQueues.h"

namespace {

// A request's life: waits `delay`, then is active for `time`, then expired.
// States as the session reads them: 0 waiting, 1 active, 2 expired, 3
// cancelled, 4 finished.
struct StubRequest {
    StubRequest(float delayIn, float timeIn) : delay(delayIn), time(timeIn) {}
    int GetState() const { return state; }
    bool IsClosed() const { return state == 3 || state == 4; }
    void Update(float dt) {
        steps.push_back(dt);
        if (state == 0) {
            delay -= dt;
            if (delay <= 0.0f) state = 1;
        } else if (state == 1) {
            time -= dt;
            if (time <= 0.0f) state = 2;
        }
    }

    float delay, time;
    int state = 0;
    bool parked = false;
    std::vector<float> steps;
};

using Pointer = std::shared_ptr<StubRequest>;
using Queues = GameTest::RequestQueues<StubRequest>;

Pointer Active(float time = 10.0f) {
    auto request = std::make_shared<StubRequest>(0.0f, time);
    request->state = 1;
    return request;
}

float Double(const Pointer&) {
    return 2.0f;
}
bool IsParked(const Pointer& request) {
    return request->parked;
}

TEST(RequestQueues, OnlyTheFirstActiveRequestOfEachQueueAdvances) {
    Queues queues;
    const auto first = Active();
    const auto second = std::make_shared<StubRequest>(0.5f, 10.0f);
    const auto other = std::make_shared<StubRequest>(0.1f, 10.0f);
    queues.Store("Patient01", first);
    queues.Store("Patient01", second);
    queues.Store("Patient02", other);
    queues.Update(0.25f, Double, IsParked);
    // The active one runs at the comfort factor; the one behind waits.
    EXPECT_EQ(first->steps, std::vector<float>{0.5f});
    EXPECT_TRUE(second->steps.empty());
    // Activated during its update: the factor applies from the next pass.
    EXPECT_EQ(other->steps, std::vector<float>{0.25f});
    EXPECT_EQ(other->state, 1);
    EXPECT_EQ(queues.GetActive("Patient01", IsParked), first);

    // Closed: pruned, and the next one advances in the same pass after.
    first->state = 4;
    queues.Update(0.25f, Double, IsParked);
    EXPECT_EQ(queues.GetQueues().at("Patient01").size(), 1u);
    EXPECT_EQ(second->steps, std::vector<float>{0.25f});
}

TEST(RequestQueues, ExpiredAndParkedRequestsDoNotBlockTheOnesBehind) {
    Queues queues;
    const auto expired = Active(0.1f);
    const auto parked = Active();
    parked->parked = true;
    const auto laundry = std::make_shared<StubRequest>(0.0f, 10.0f);
    queues.Store("Patient01", expired);
    queues.Store("Patient01", parked);
    queues.Store("Patient01", laundry);
    queues.Update(0.1f, Double, IsParked);
    EXPECT_EQ(expired->state, 2);
    EXPECT_TRUE(parked->steps.empty());
    EXPECT_EQ(laundry->state, 1);
    // The parked request is open but not the patient's current one.
    EXPECT_EQ(queues.GetActive("Patient01", IsParked), laundry);
    // Expired requests stay until they are closed.
    EXPECT_EQ(queues.GetQueues().at("Patient01").size(), 3u);

    // Back from parking, it counts down again, ahead of the laundry.
    laundry->state = 4;
    parked->parked = false;
    queues.Update(0.1f, Double, IsParked);
    EXPECT_EQ(parked->steps, std::vector<float>{0.2f});
    EXPECT_EQ(queues.GetActive("Patient01", IsParked), parked);
}

TEST(RequestQueues, StoresMadeDuringAPassWaitAndEmptyQueuesStay) {
    Queues queues;
    const auto late = Active();
    // A store made while the pass runs (as a request's callback may).
    auto storing = std::make_shared<StubRequest>(0.0f, 10.0f);
    queues.Store("Patient01", storing);
    queues.Update(0.1f, Double, [&](const Pointer& request) {
        if (request == storing && queues.GetQueues().count("Patient02") == 0)
            queues.Store("Patient02", late);
        return false;
    });
    EXPECT_TRUE(late->steps.empty());
    queues.Update(0.1f, Double, IsParked);
    EXPECT_EQ(late->steps.size(), 1u);

    storing->state = 3;
    late->state = 4;
    queues.Store("Patient03", nullptr);  // nothing kept
    queues.Update(0.1f, Double, IsParked);
    EXPECT_TRUE(queues.GetQueues().at("Patient01").empty());
    EXPECT_TRUE(queues.GetQueues().at("Patient02").empty());
    EXPECT_EQ(queues.GetQueues().count("Patient03"), 0u);
    EXPECT_FALSE(queues.GetActive("Patient01", IsParked));
    EXPECT_FALSE(queues.GetActive("", IsParked));
}

}  // namespace
