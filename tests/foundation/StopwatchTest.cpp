/*
 * Checks that a Stopwatch reads zero until started, that Measure updates the reading while the
 * watch keeps running, and that Stop freezes the reading so a second Stop changes nothing. It also
 * checks that Start begins a fresh interval. The lower bounds sit 0.1 ms under each sleep to allow
 * for timer rounding.
 */
#include "foundation/Stopwatch.h"

#include <gtest/gtest.h>

#include "foundation/OSFunctions.h"

namespace {

TEST(Stopwatch, StopOnNeverStartedChangesNothing) {
    Engine::Stopwatch watch;
    watch.Stop();
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.GetElapsedMs(), 0.0f);
}

TEST(Stopwatch, MeasuresAtLeastTheTimeSlept) {
    Engine::Stopwatch watch;
    watch.Start();
    EXPECT_TRUE(watch.IsRunning());
    Engine::SleepMs(20);
    watch.Measure();
    float first = watch.GetElapsedMs();
    EXPECT_GE(first, 19.9f);
    EXPECT_TRUE(watch.IsRunning());

    Engine::SleepMs(5);
    watch.Stop();
    EXPECT_FALSE(watch.IsRunning());
    float stopped = watch.GetElapsedMs();
    EXPECT_GE(stopped, first + 4.9f);

    // Stopped: a second Stop keeps the reading.
    Engine::SleepMs(5);
    watch.Stop();
    EXPECT_EQ(watch.GetElapsedMs(), stopped);
}

TEST(Stopwatch, RestartMeasuresFromTheNewStart) {
    Engine::Stopwatch watch;
    watch.Start();
    Engine::SleepMs(30);
    watch.Stop();
    watch.Start();
    watch.Stop();
    EXPECT_GE(watch.GetElapsedMs(), 0.0f);
    // The 30 ms slept before the restart must not carry into the new reading.
    EXPECT_LT(watch.GetElapsedMs(), 30.0f);
}

}  // namespace
