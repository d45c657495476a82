// Presents paced by the display's refresh on a stepped clock: the clock moves
// only when the pacer waits, so every wait is seen exactly and none is real.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/FramePacer.h"
#include "platform/win32/WinTime.h"

namespace {

class FramePacerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::SetMillisecondClock([this] { return now_; }, [this](DWORD ms) { now_ += ms; });
    }
    void TearDown() override { Platform::SetMillisecondClock(nullptr); }

    // A frame that took `work` milliseconds, then its present; the clock,
    // relative to the start, when the present returns.
    DWORD Frame(DWORD work, unsigned refreshes, int rate = 60) {
        now_ += work;
        pacer_.Wait(refreshes, rate);
        return now_ - kStart;
    }

    static constexpr DWORD kStart = 5000;
    DWORD now_ = kStart;
    Platform::FramePacer pacer_;
};

TEST_F(FramePacerTest, PresentsLandOnRefreshBoundariesOfTheDisplaysRate) {
    // A second of frames that take no time: the k-th present returns at the
    // k-th refresh (rounded up to the clock's milliseconds), the last one at
    // exactly a second, so the periods' fractions do not drift.
    struct Case {
        int rate;
        int hz;  // the rate the schedule runs at
    };
    for (const Case c : {Case{60, 60}, Case{0, 60}, Case{-1, 60}, Case{50, 50}, Case{144, 144},
                         Case{75, 75}}) {
        SCOPED_TRACE(c.rate);
        now_ = kStart;
        pacer_ = Platform::FramePacer();
        for (int k = 0; k <= c.hz; ++k) {
            const DWORD expected = DWORD((k * 1000 + c.hz - 1) / c.hz);
            ASSERT_EQ(Frame(0, 1, c.rate), expected) << "present " << k;
        }
    }
}

TEST_F(FramePacerTest, AFrameWaitsOnlyForWhatIsLeftOfItsPeriods) {
    // At 60 Hz, with each frame's work before its present. Late by less than
    // a period the schedule holds; later than that it starts again.
    struct Step {
        DWORD work;
        unsigned refreshes;
        DWORD returns;
    };
    const std::vector<Step> steps = {
        {0, 1, 0},     // the first present starts the schedule
        {10, 1, 17},   // 10 ms of work waits the remaining 6.7 ms
        {20, 1, 37},   // 3.7 ms late: presents at once ...
        {0, 1, 50},    // ... and the next refresh is still at 50
        {40, 1, 90},   // 23 ms late, more than a period: a new schedule
        {0, 1, 107},   // one period from the new start
        {0, 2, 124},   // the refresh due ...
        {0, 2, 157},   // ... then two periods: 33.3 ms
        {5, 2, 190},   // 5 ms of work waits the rest of two periods
        {0, 0, 190},   // no interval: never waits
        {0, 0, 190},
        {0, 1, 190},   // and the next paced present starts a new schedule
        {0, 1, 207},
        {16, 1, 224},  // 16 ms of work waits for the refresh at 223.3
        {0, 1, 240},
    };
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(Frame(steps[i].work, steps[i].refreshes), steps[i].returns) << "step " << i;
}

TEST_F(FramePacerTest, TheScheduleSurvivesTheClocksWrapAndStartsAgainWhenItJumps) {
    now_ = 0xFFFFFFF0u;  // 16 ms before the 32-bit millisecond clock wraps
    pacer_.Wait(1, 60);
    std::vector<DWORD> steps;
    DWORD last = now_;
    for (int k = 0; k < 3; ++k) {
        pacer_.Wait(1, 60);
        steps.push_back(now_ - last);
        last = now_;
    }
    EXPECT_EQ(steps, (std::vector<DWORD>{17, 17, 16}));

    // The clock set back, or on by more than its microseconds can span: the
    // pacer starts again at once instead of waiting for a stale deadline.
    for (DWORD jump : {DWORD(0) - 5000u, DWORD(3000000)}) {
        now_ += jump;
        const DWORD before = now_;
        pacer_.Wait(1, 60);
        EXPECT_EQ(now_, before) << jump;
        pacer_.Wait(1, 60);
        EXPECT_EQ(now_ - before, 17u) << jump;
    }
}

TEST_F(FramePacerTest, AChangedRateStartsANewSchedule) {
    EXPECT_EQ(Frame(0, 1, 60), 0u);
    EXPECT_EQ(Frame(0, 1, 60), 17u);
    EXPECT_EQ(Frame(0, 1, 50), 17u);  // the window moved to a 50 Hz display
    EXPECT_EQ(Frame(0, 1, 50), 37u);
}

TEST(WaitForClockTest, AReplacedClockWithoutAWaitNeverWaits) {
    // A test that owns the clock but does not step it: the pacer returns at
    // once rather than waiting on a clock that does not move.
    DWORD now = 100;
    Platform::SetMillisecondClock([&now] { return now; });
    Platform::FramePacer pacer;
    for (int k = 0; k < 3; ++k) pacer.Wait(1, 60);
    Platform::WaitForClock(Platform::ClockMicroseconds() + 1000000u);
    EXPECT_EQ(now, 100u);

    // A wait that does not move the clock ends too.
    int waits = 0;
    Platform::SetMillisecondClock([&now] { return now; }, [&waits](DWORD) { ++waits; });
    Platform::WaitForClock(Platform::ClockMicroseconds() + 1000000u);
    EXPECT_EQ(waits, 1);
    Platform::SetMillisecondClock(nullptr);
}

}  // namespace
