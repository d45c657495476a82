/*
 * Checks ConsolePrintf: it formats printf-style text and passes it, with its parameter, to the
 * installed debug console. It sends nothing without a console or a format, drops text longer than
 * 2047 characters, and keeps each thread's text apart. RecordingConsole acts as the console and
 * records every line.
 */
#include "foundation/ConsolePrintf.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Line {
    std::string text;
    intptr_t param;
};

// Records each line with its parameter; the mutex is needed because the thread test calls Send
// from two threads at once.
class RecordingConsole : public Engine::IDebugConsole {
public:
    void Send(const char* text, intptr_t messageParam) override {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back({text, messageParam});
    }
    std::mutex mutex;
    std::vector<Line> lines;
};

class ConsolePrintfTest : public ::testing::Test {
protected:
    // The recorder is installed before each test and removed after it, so no test leaves a console
    // installed for the next.
    void SetUp() override { Engine::SetDebugConsole(console); }
    void TearDown() override { Engine::SetDebugConsole(nullptr); }

    std::shared_ptr<RecordingConsole> console = std::make_shared<RecordingConsole>();
};

TEST(ConsolePrintf, WithoutConsoleFormatsNothing) {
    Engine::SetDebugConsole(nullptr);
    int written = -1;
    // %n would store 3, the count of characters written so far, into written; it stays -1 only if
    // the format never ran.
    Engine::ConsolePrintf(0, "abc%n", &written);
    EXPECT_EQ(written, -1);
}

TEST_F(ConsolePrintfTest, SendsFormattedTextWithParameter) {
    Engine::ConsolePrintf(3, "%s(%2d): %s", "<unnamed>", 7, "no clip");
    Engine::ConsolePrintf(0, "plain");
    ASSERT_EQ(console->lines.size(), 2u);
    EXPECT_EQ(console->lines[0].text, "<unnamed>( 7): no clip");
    EXPECT_EQ(console->lines[0].param, 3);
    EXPECT_EQ(console->lines[1].text, "plain");
    EXPECT_EQ(console->lines[1].param, 0);
}

TEST_F(ConsolePrintfTest, NullFormatSendsNothing) {
    Engine::ConsolePrintf(0, nullptr);
    EXPECT_TRUE(console->lines.empty());
}

// The buffer holds 2047 characters and the terminator; a longer text is dropped
// whole rather than cut.
TEST_F(ConsolePrintfTest, LengthLimit) {
    struct Case {
        size_t length;
        bool sent;
    } cases[] = {{0, true}, {2046, true}, {2047, true}, {2048, false}, {100000, false}};
    for (const Case& c : cases) {
        console->lines.clear();
        std::string text(c.length, 'x');
        Engine::ConsolePrintf(1, "%s", text.c_str());
        ASSERT_EQ(console->lines.size(), c.sent ? 1u : 0u) << c.length;
        if (c.sent) {
            EXPECT_EQ(console->lines[0].text, text);
        }
    }
}

// Each thread formats into its own buffer, so no line carries another's text.
TEST_F(ConsolePrintfTest, ThreadsKeepTheirOwnText) {
    constexpr int kLines = 5000;
    auto writer = [](int id) {
        for (int i = 0; i < kLines; ++i) Engine::ConsolePrintf(id, "thread %d line %d", id, i);
    };
    std::thread first(writer, 1);
    std::thread second(writer, 2);
    first.join();
    second.join();
    ASSERT_EQ(console->lines.size(), 2u * kLines);
    // Indexed by thread id, 1 or 2, each entry holds the next line number expected from that
    // thread, so each thread's lines must arrive whole and in order.
    int next[3] = {0, 0, 0};
    for (const Line& line : console->lines) {
        ASSERT_TRUE(line.param == 1 || line.param == 2);
        int id = static_cast<int>(line.param);
        EXPECT_EQ(line.text, "thread " + std::to_string(id) + " line " + std::to_string(next[id]));
        ++next[id];
    }
}

}  // namespace
