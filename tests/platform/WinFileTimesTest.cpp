// File times as Windows file times, from the file system.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/win32/WinFileTimes.h"
#include "support/TempFolder.h"

namespace {

// Joins the two 32-bit halves of a FILETIME into one count of 100-nanosecond ticks.
uint64_t Ticks(const FILETIME& time) {
    return uint64_t(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

TEST(WinFileTimesTest, UnixTimeCountsHundredNanosecondsFrom1601) {
    EXPECT_EQ(116444736000000000ull, Ticks(Platform::UnixTimeToFileTime(0, 0)));
    // One second is 10,000,000 ticks, and 599 ns truncates to 5 ticks; both are added to the
    // Unix-epoch offset.
    EXPECT_EQ(116444736000000000ull + 10000005, Ticks(Platform::UnixTimeToFileTime(1, 599)));
    // 2026-01-01 00:00:00 UTC.
    EXPECT_EQ(134116992000000000ull, Ticks(Platform::UnixTimeToFileTime(1767225600, 0)));
}

TEST(WinFileTimesTest, LastWriteTimeOfAFileOnDisk) {
    TestSupport::TempFolder folder;
    const std::string path = folder.Write("Sounds/Stamp.dat", "12345");
    // utimensat takes the access time first and the modification time second. The modification
    // time's 123456700 ns is 1234567 ticks, which the last-write time must show.
    const timespec times[2] = {{1767225600, 0}, {1767225600, 123456700}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, path.c_str(), times, 0));

    WIN32_FILE_ATTRIBUTE_DATA data{};
    // Windows separators, and a name that differs in case.
    const std::string windowsPath = folder.Path().string() + "\\sounds\\stamp.DAT";
    // The lookup succeeds only if it maps backslashes and mismatched case onto the real file.
    ASSERT_TRUE(GetFileAttributesExA(windowsPath.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(134116992000000000ull + 1234567, Ticks(data.ftLastWriteTime));
    EXPECT_EQ(5u, data.nFileSizeLow);
    EXPECT_EQ(0u, data.nFileSizeHigh);

    EXPECT_FALSE(
        GetFileAttributesExA(folder.File("missing").c_str(), GetFileExInfoStandard, &data));
    EXPECT_FALSE(GetFileAttributesExA("", GetFileExInfoStandard, &data));
    // A null output buffer fails just as a missing or empty path does.
    EXPECT_FALSE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, nullptr));
}

}  // namespace
