#include "scene/TCommandManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Engine {
namespace {

struct TickCase {
    const char* name;
    float duration;
    float delay;
    float tick;
    // Time the progress callback receives at each tick; -1 where it does
    // not run. The command is gone after the last tick.
    std::vector<float> progress;
};

class CommandTickTest : public ::testing::TestWithParam<TickCase> {};

TEST_P(CommandTickTest, RunsForItsDurationAfterItsDelay) {
    const TickCase& c = GetParam();
    TCommandManager manager;
    std::vector<float> received;
    std::weak_ptr<TCommand> command = manager.AddProgressCommand(
        [&](float consumed) { received.push_back(consumed); }, c.duration, c.delay);
    for (size_t i = 0; i < c.progress.size(); ++i) {
        received.clear();
        EXPECT_FALSE(command.expired()) << "before tick " << i;
        manager.Update(c.tick);
        if (c.progress[i] < 0) {
            EXPECT_TRUE(received.empty()) << "tick " << i;
        } else {
            ASSERT_EQ(received.size(), 1u) << "tick " << i;
            EXPECT_NEAR(received[0], c.progress[i], 1e-5) << "tick " << i;
        }
    }
    EXPECT_TRUE(command.expired());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandTickTest,
    ::testing::Values(
        TickCase{"zero_duration_runs_once", 0, 0, 0.1f, {0}},
        TickCase{"ticks_of_0_3", 1, 0, 0.3f, {0.3f, 0.3f, 0.3f, 0.1f}},
        TickCase{
            "delay_then_ticks_of_0_2", 1, 0.5f, 0.2f, {-1, -1, 0.1f, 0.2f, 0.2f, 0.2f, 0.2f, 0.1f}},
        TickCase{"negative_delay_is_none", 0.2f, -3, 0.2f, {0.2f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandManagerTest, UpdateCallbackRunsEveryTick) {
    TCommandManager manager;
    int runs = 0;
    manager.AddCommand([&] { ++runs; }, 1, 0);
    for (int i = 0; i < 6; ++i) manager.Update(0.3f);
    EXPECT_EQ(runs, 4);
}

// Commands run in the order they were added; one that finishes leaves at
// the end of that update, after every command of the update has run.
TEST(CommandManagerTest, RunsInOrderAndRemovesAfterTheWholeUpdate) {
    TCommandManager manager;
    std::vector<std::string> log;
    std::weak_ptr<TCommand> first =
        manager.AddNamedCommand([&] { log.push_back("first"); }, 0.1f, 0, "short");
    EXPECT_EQ(first.lock()->GetName(), "short");
    manager.AddCommand(
        [&] { log.push_back(first.expired() ? "second: first gone" : "second: first held"); }, 1,
        0);
    manager.Update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second: first held"}));
    EXPECT_TRUE(first.expired());
}

// A command added by a callback first runs in the next update and is not
// considered for removal in this one, even when it is already finished.
TEST(CommandManagerTest, CommandsAddedByACallbackWaitForTheNextUpdate) {
    TCommandManager manager;
    int added = 0;
    std::weak_ptr<TCommand> child;
    manager.AddCommand(
        [&] {
            // Enough appends to move the list while it is walked.
            for (int i = 0; i < 16; ++i) manager.AddCommand([] {}, 5, 0);
            child = manager.AddCommand([&] { ++added; }, 0, 0);
        },
        0, 0);
    manager.Update(0.1f);
    EXPECT_EQ(added, 0);
    ASSERT_FALSE(child.expired());
    manager.Update(0.1f);
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(child.expired());
}

TEST(CommandManagerTest, DestroyingTheManagerReleasesItsCommands) {
    std::weak_ptr<TCommand> command;
    {
        TCommandManager manager;
        command = manager.AddCommand(nullptr, 10, 0);
        manager.Update(0.1f);  // an empty callback is not run
        EXPECT_FALSE(command.expired());
    }
    EXPECT_TRUE(command.expired());
}

}  // namespace
}  // namespace Engine
