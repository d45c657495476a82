/*
 * Checks the conversions between wide strings and UTF-8, and the mapping of Windows-style paths
 * onto the host file system. The encoding tests run tables in both directions, and also feed
 * malformed input that must come back starting with the replacement character U+FFFD.
 * NativePathTest builds a real directory tree under the temp folder, named by process id so that
 * runs in separate processes use separate folders. It then checks that backslashes become
 * separators and that each existing component is matched to its on-disk spelling whatever case it
 * is given in.
 */
#include "platform/win32/PathEncoding.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(PathEncoding, Utf8RoundTripsTable) {
    struct Case {
        std::wstring wide;
        std::string utf8;
    } cases[] = {
        {L"", ""},
        {L"abc", "abc"},
        {std::wstring(1, wchar_t(0x7F)), "\x7F"},
        {std::wstring(1, wchar_t(0xE9)), "\xC3\xA9"},
        {std::wstring(1, wchar_t(0x20AC)), "\xE2\x82\xAC"},
        {std::wstring(1, wchar_t(0x1F600)), "\xF0\x9F\x98\x80"},
    };
    // Each case is checked in both directions, so the conversion must be lossless for every entry,
    // the empty string included.
    for (const auto& c : cases) {
        EXPECT_EQ(Platform::WideToUtf8(c.wide), c.utf8);
        EXPECT_EQ(Platform::Utf8ToWide(c.utf8), c.wide);
    }
}

TEST(PathEncoding, SurrogatesAndBadBytes) {
    // A UTF-16 pair joins; a lone surrogate becomes the replacement character.
    std::wstring pair = {wchar_t(0xD83D), wchar_t(0xDE00)};
    EXPECT_EQ(Platform::WideToUtf8(pair), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Platform::WideToUtf8(std::wstring(1, wchar_t(0xD800))), "\xEF\xBF\xBD");
    // Truncated, overlong and stray continuation bytes never read past the end.
    for (std::string bad : {"\xC3", "\xE2\x82", "\xC0\x80", "\x80", "\xF8\x88\x80\x80\x80"}) {
        std::wstring w = Platform::Utf8ToWide(bad);
        // ASSERT rather than EXPECT, because reading w[0] from an empty result would be out of
        // range.
        ASSERT_FALSE(w.empty());
        EXPECT_EQ(w[0], wchar_t(0xFFFD)) << bad.size();
    }
}

class NativePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("nativepath_" + std::to_string(::getpid()));
        fs::create_directories(root / "Images" / "Sub");
        std::ofstream(root / "Images" / "Sub" / "Pic.PNG") << "x";
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

TEST_F(NativePathTest, BackslashesAndCaseAreResolved) {
    std::wstring base = Platform::Utf8ToWide(root.string());
    EXPECT_EQ(Platform::NativePath(base + L"\\images\\sub\\pic.png"),
              (root / "Images" / "Sub" / "Pic.PNG").string());
    EXPECT_EQ(Platform::NativePath(base + L"/Images/Sub/Pic.PNG"),
              (root / "Images" / "Sub" / "Pic.PNG").string());
    // A missing name keeps its spelling, so new files are created as asked.
    EXPECT_EQ(Platform::NativePath(base + L"\\images\\New.txt"),
              (root / "Images" / "New.txt").string());
}
