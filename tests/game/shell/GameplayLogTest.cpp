/*
 * Checks the gameplay log, which appends stamped lines to GameplayLog.txt in the user data folder.
 * The fixture swaps the platform's millisecond clock for the field now_, so each stamp is known in
 * advance, and points the user folder at a fresh temporary folder; TearDown undoes both so later
 * tests see neither. Stamps count from the first line a log object writes, in minutes, seconds and
 * hundredths.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/Paths.h"
#include "foundation/Strings.h"
#include "game/shell/GameplayLog.h"
#include "platform/win32/PathEncoding.h"
#include "platform/win32/WinTime.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class GameplayLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::SetMillisecondClock([this] { return now_; });
        UseFolder(folder_.Path().string() + "/");
    }

    void TearDown() override {
        Platform::SetMillisecondClock(nullptr);
        Engine::SetUserDataFolder(L"");
    }

    // A UTF-8 folder path; the log's path is wide.
    void UseFolder(const std::string& utf8) {
        userFolder_ = utf8;
        Engine::SetUserDataFolder(Platform::Utf8ToWide(utf8));
    }

    std::string Log() const {
        std::ifstream in(fs::u8path(userFolder_ + "GameplayLog.txt"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TestSupport::TempFolder folder_;
    std::string userFolder_;
    // Starts above zero so the tests show that stamps are measured from the first line, not from
    // the clock's zero.
    uint32_t now_ = 5000;
};

TEST_F(GameplayLogTest, LinesAreStampedFromTheFirstLine) {
    TGameplayLog log;
    const std::pair<uint32_t, const char*> lines[] = {
        {0, "[  0:00.00]: :  START Level: 1\n"}, {1234, "[  0:01.23]: :  \tGoal Reached!\n"},
        {61500, "[  1:01.50]: :  END\n"},        {59999999, "[999:59.99]: : late\n"},
        {60000000, "[1000:00.00]: : later\n"},
    };
    const char* texts[] = {" START Level: 1", " \tGoal Reached!", " END", "late", "later"};
    std::string expected;
    // Offsets after the first line: 1234 ms gives 0:01.23 (hundredths cut, not rounded), 61500 ms
    // gives 1:01.50, and past 999 minutes the field widens to 1000:00.00.
    for (size_t i = 0; i < 5; ++i) {
        now_ = 5000 + lines[i].first;
        log.AppendLine(texts[i]);
        expected += lines[i].second;
    }
    EXPECT_EQ(Log(), expected);
}

TEST_F(GameplayLogTest, TheClockMayWrap) {
    TGameplayLog log;
    // From 0xFFFFFF00 to 0x100 is 0x200 = 512 ms in unsigned arithmetic, stamped 0:00.51.
    now_ = 0xFFFFFF00u;
    log.AppendLine("a");
    now_ = 0x100u;
    log.AppendLine("b");
    EXPECT_EQ(Log(), "[  0:00.00]: : a\n[  0:00.51]: : b\n");
}

TEST_F(GameplayLogTest, TextIsKeptAsItIsAndFormatsAreFormatted) {
    // AppendGameplayLogLine writes its text unformatted, so the % signs stay; a null text from
    // either call writes no line, which leaves two.
    AppendGameplayLogLine("100% done %s %n");
    WriteGameplayLog(" START Level: %d, Stage: %d", 2, 5);
    WriteGameplayLog(nullptr);
    AppendGameplayLogLine(nullptr);
    const std::string log = Log();
    EXPECT_NE(log.find("]: : 100% done %s %n\n"), std::string::npos);
    EXPECT_NE(log.find("]: :  START Level: 2, Stage: 5\n"), std::string::npos);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
}

TEST_F(GameplayLogTest, ALongMessageIsCut) {
    const std::string message(3000, 'm');
    WriteGameplayLog("%s", message.c_str());
    const std::string log = Log();
    // The message is cut to its first 2047 characters, and the line still ends with a newline.
    const size_t start = log.find("]: : ") + 5;
    EXPECT_EQ(log.substr(start), std::string(2047, 'm') + "\n");
}

TEST_F(GameplayLogTest, AnExistingLogIsAppendedTo) {
    folder_.Write("GameplayLog.txt", "[  0:00.00]: : an earlier run\n");
    TGameplayLog log;
    log.AppendLine("this run");
    EXPECT_EQ(Log(), "[  0:00.00]: : an earlier run\n[  0:00.00]: : this run\n");
}

TEST_F(GameplayLogTest, AMissingFolderDropsTheLineUntilItExists) {
    UseFolder(folder_.Path().string() + "/Jos\xC3\xA9/");
    TGameplayLog log;
    log.AppendLine("lost");
    EXPECT_FALSE(fs::exists(fs::u8path(userFolder_)));
    fs::create_directory(fs::u8path(userFolder_));
    // The dropped line still set the start, so the kept line two seconds later reads 0:02.00.
    now_ += 2000;
    log.AppendLine("kept");
    EXPECT_EQ(Log(), "[  0:02.00]: : kept\n");
}

TEST_F(GameplayLogTest, NoUserFolderWritesNothing) {
    Engine::SetUserDataFolder(L"");
    const fs::path here = fs::current_path() / "GameplayLog.txt";
    const bool existed = fs::exists(here);
    TGameplayLog().AppendLine("nowhere");
    EXPECT_EQ(fs::exists(here), existed);
}

}  // namespace
