// The end-to-end runner on its stand-in child: a private folder and
// environment, input that reaches the child's window as real events, waits
// on reported events, exit codes and output.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/runner/ChildSession.h"

namespace {

using E2e::ChildOptions;
using E2e::ChildSession;
using E2e::Milliseconds;

constexpr Milliseconds kWait{20000};

ChildOptions Child(std::vector<std::string> arguments = {}) {
    ChildOptions options;
    options.program = E2E_CHILD;
    options.arguments = std::move(arguments);
    return options;
}

TEST(ChildSessionTest, InputReachesTheChildAndItsEventsAndExitCodeComeBack) {
    ChildSession session;
    ASSERT_TRUE(session.Start(Child()));
    ASSERT_TRUE(session.WaitForEvent("MENU id=CHILD;action=enter", kWait)) << session.Report();
    // Its user data folder is the session's own.
    EXPECT_TRUE(std::filesystem::exists(session.DataHome() / "child-started"));

    session.Send("click 200 150");
    ASSERT_TRUE(session.WaitForEvent("action=click;x=200;y=150", kWait)) << session.Report();
    // A bad line is reported and skipped; the next one still arrives.
    session.Send("tap 1 2");
    session.Send("key ctrl+shift+s");
    // Control, shift, then S, as a person would press them.
    ASSERT_TRUE(session.WaitForEvent("KEY vk=17", kWait)) << session.Report();
    ASSERT_TRUE(session.WaitForEvent("KEY vk=16", kWait)) << session.Report();
    ASSERT_TRUE(session.WaitForEvent("KEY vk=83", kWait)) << session.Report();

    session.Send("click 10 10");
    ASSERT_TRUE(session.WaitForEvent("action=leave", kWait)) << session.Report();
    ASSERT_TRUE(session.WaitForExit(kWait));
    EXPECT_EQ(3, session.ExitCode());
    EXPECT_NE(std::string::npos, session.Output().find("window open"));
    EXPECT_NE(std::string::npos, session.Errors().find("test input: unknown command \"tap\""))
        << session.Errors();
}

TEST(ChildSessionTest, WaitsEndWhenTheChildEndsWithoutTheEvent) {
    ChildSession session;
    ASSERT_TRUE(session.Start(Child({"--fail"})));
    // Answered as soon as the child has ended, long before the time limit.
    EXPECT_FALSE(session.WaitForEvent("action=enter", kWait));
    ASSERT_TRUE(session.WaitForExit(kWait));
    EXPECT_EQ(1, session.ExitCode());
    EXPECT_EQ("e2e_child: asked to fail\n", session.Errors());
}

// The start-up benchmark's probe: the first presented frame ends the process
// with the code asked for, and only when asked.
TEST(ChildSessionTest, FirstFrameProbeEndsTheProcessOnlyWhenAsked) {
    const struct {
        const char* value;  // null: the variable is not set
        int exitCode;       // -1: the child goes on
    } cases[] = {{"42", 42}, {"yes", 0}, {"300", 0}, {"", -1}, {nullptr, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        ChildSession session;
        ChildOptions options = Child({"--frame"});
        if (c.value) options.environment.push_back({"ENGINE_TEST_EXIT_ON_FIRST_FRAME", c.value});
        ASSERT_TRUE(session.Start(options));
        if (c.exitCode >= 0) {
            ASSERT_TRUE(session.WaitForExit(kWait));
            EXPECT_EQ(c.exitCode, session.ExitCode());
            EXPECT_TRUE(session.Events().empty());
        } else {
            EXPECT_TRUE(session.WaitForEvent("action=enter", kWait)) << session.Report();
        }
    }
}

// The frame events of a child's run.
std::vector<std::string> FrameEvents(ChildSession& session) {
    std::vector<std::string> frames;
    for (const std::string& line : session.Events())
        if (line.rfind("FRAME", 0) == 0) frames.push_back(line);
    return frames;
}

// The frame-rate benchmark's probe: each presented frame is traced with its
// number and the frames drawn so far, in order, and only when asked.
TEST(ChildSessionTest, FrameEventsAreTracedPerPresentedFrameOnlyWhenAsked) {
    const struct {
        const char* value;  // null: the variable is not set
        bool traced;
    } cases[] = {{"1", true}, {"yes", true}, {"0", false}, {"", false}, {nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        ChildSession session;
        ChildOptions options = Child({"--frames=3"});
        if (c.value) options.environment.push_back({"ENGINE_TEST_FRAME_EVENTS", c.value});
        ASSERT_TRUE(session.Start(options));
        ASSERT_TRUE(session.WaitForEvent("action=enter", kWait)) << session.Report();
        const std::vector<std::string> expected =
            c.traced
                ? std::vector<std::string>{"FRAME 1 drawn=1", "FRAME 2 drawn=2", "FRAME 3 drawn=3"}
                : std::vector<std::string>{};
        EXPECT_EQ(expected, FrameEvents(session)) << session.Report();
    }
}

// A frame the software Direct3D 9 device kept from the last picture, as it
// repeated it, is presented but not counted as drawn.
TEST(ChildSessionTest, FrameEventsCountOnlyTheFramesTheDeviceDrew) {
    ChildSession session;
    ChildOptions options = Child({"--device-frames"});
    options.environment.push_back({"ENGINE_TEST_FRAME_EVENTS", "1"});
    ASSERT_TRUE(session.Start(options));
    ASSERT_TRUE(session.WaitForEvent("action=enter", kWait)) << session.Report();
    EXPECT_EQ((std::vector<std::string>{"FRAME 1 drawn=1", "FRAME 2 drawn=1", "FRAME 3 drawn=2"}),
              FrameEvents(session))
        << session.Report();
}

TEST(ChildSessionTest, ATimeOutKillsTheChildAndAMissingProgramIsReported) {
    {
        ChildSession session;
        ASSERT_TRUE(session.Start(Child()));
        ASSERT_TRUE(session.WaitForEvent("action=enter", kWait)) << session.Report();
        EXPECT_FALSE(session.WaitForEvent("never reported", Milliseconds(50)));
        EXPECT_FALSE(session.WaitForExit(Milliseconds(50)));
        EXPECT_FALSE(session.Running());
        EXPECT_EQ(128 + 9, session.ExitCode());  // SIGKILL
    }
    ChildSession session;
    ChildOptions options = Child();
    options.program = (session.Folder() / "no-such-program").string();
    EXPECT_FALSE(session.Start(options));
    EXPECT_NE(std::string::npos, session.Errors().find("cannot start"));
    EXPECT_FALSE(session.WaitForExit(Milliseconds(50)));
}

}  // namespace
