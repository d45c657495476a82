#include "platform/win32/WinSystemInfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/WinTestSupport.h"
#include "platform/win32/PathEncoding.h"
#include "platform/win32/WinFileOps.h"
#include "platform/win32/WinWindow.h"

namespace {

using EngineTest::ScopedEnv;
using EngineTest::TempFolder;

// The windowing layer's desktop answers, so a display change is seen here too.
TEST(SystemMetrics, TheDesktopSizeIsTheWindowingLayers) {
    Platform::Desktop desktop;
    desktop.width = 1280;
    desktop.height = 720;
    desktop.bitsPerPixel = 32;
    desktop.workArea = {0, 0, 1280, 690};
    // From this call until the reset with null at the end of the test, GetSystemMetrics reads this
    // desktop.
    Platform::SetDesktopForTests(&desktop);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 720);
    int caption = 0;
    // Other metrics, such as the caption height, come from WindowingMetric, so the test compares
    // against its answer instead of a fixed number.
    ASSERT_TRUE(Platform::WindowingMetric(SM_CYCAPTION, &caption));
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), caption);
    // An unknown metric index gives 0.
    EXPECT_EQ(GetSystemMetrics(9999), 0);
    Platform::SetDesktopForTests(nullptr);
}

TEST(SystemVersion, BothRecordSizesAreAnsweredAndOthersRefused) {
    OSVERSIONINFOEXA extended{};
    extended.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    // Callers choose the record kind by passing its sizeof, so both sizes are pinned: 156 for the
    // extended record and 148 for the basic one.
    EXPECT_EQ(sizeof(OSVERSIONINFOEXA), 156u);
    EXPECT_EQ(sizeof(OSVERSIONINFOA), 148u);
    ASSERT_TRUE(GetVersionExA(&extended));
    EXPECT_EQ(extended.dwOSVersionInfoSize, sizeof(OSVERSIONINFOEXA));
    EXPECT_EQ(extended.dwMajorVersion, 6u);
    EXPECT_EQ(extended.dwMinorVersion, 1u);
    EXPECT_EQ(extended.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(extended.wProductType, VER_NT_WORKSTATION);

    OSVERSIONINFOEXA basic{};
    basic.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    // The marker sits in a field that only the extended record has.
    basic.wProductType = 99;
    ASSERT_TRUE(GetVersionExA(&basic));
    EXPECT_EQ(basic.dwMajorVersion, 6u);
    EXPECT_EQ(basic.wProductType, 99);  // beyond the basic record: untouched

    OSVERSIONINFOEXA wrong{};
    // Any other size, and a null record, are refused.
    wrong.dwOSVersionInfoSize = 100;
    EXPECT_FALSE(GetVersionExA(&wrong));
    EXPECT_FALSE(GetVersionExA(static_cast<OSVERSIONINFOEXA*>(nullptr)));
}

std::wstring ExecutablePath() {
    // The executable path as the kernel reports it through /proc/self/exe, converted from UTF-8 to
    // wide characters.
    return Platform::Utf8ToWide(std::filesystem::read_symlink("/proc/self/exe").string());
}

TEST(ModuleFileName, IsTheExecutablesPathAndIsCutToFit) {
    const std::wstring expected = ExecutablePath();
    std::vector<wchar_t> buffer(expected.size() + 1);
    // The buffer has room for the path and its terminator, and the return is the length without
    // the terminator.
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size())),
              expected.size());
    EXPECT_EQ(std::wstring(buffer.data()), expected);

    wchar_t small[5];
    // A cut path keeps 4 characters plus a terminator, and the call returns the buffer size of 5,
    // which is how a caller can tell the path was cut.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 5u);
    EXPECT_EQ(std::wstring(small), expected.substr(0, 4));
    // With a buffer of size 0, nothing is written and the call returns 0.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 0), 0u);
}

TEST(ProcessId, IsThisProcesss) {
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
}

TEST(EnvironmentVariable, FitsOrReportsTheSizeNeeded) {
    ScopedEnv set("ENGINE_TEST_VALUE", std::string("hello"));
    ScopedEnv empty("ENGINE_TEST_EMPTY", std::string(""));
    ScopedEnv missing("ENGINE_TEST_MISSING", std::nullopt);
    char buffer[8] = "xxxxxxx";
    // A value that fits returns its length, 5, without the terminator.
    EXPECT_EQ(GetEnvironmentVariableA("ENGINE_TEST_VALUE", buffer, 6), 5u);
    EXPECT_STREQ(buffer, "hello");

    char small[5] = "xxxx";
    // When the buffer is too small, the call returns the size it needs including the terminator,
    // 6, and leaves the buffer as it was. A null buffer with size 0 asks for that same size.
    EXPECT_EQ(GetEnvironmentVariableA("ENGINE_TEST_VALUE", small, 5), 6u);
    EXPECT_STREQ(small, "xxxx");
    EXPECT_EQ(GetEnvironmentVariableA("ENGINE_TEST_VALUE", nullptr, 0), 6u);

    // An empty value, a missing variable and a null name all return 0, so a return of 0 alone does
    // not tell them apart.
    EXPECT_EQ(GetEnvironmentVariableA("ENGINE_TEST_EMPTY", buffer, 8), 0u);
    EXPECT_EQ(GetEnvironmentVariableA("ENGINE_TEST_MISSING", buffer, 8), 0u);
    EXPECT_EQ(GetEnvironmentVariableA(nullptr, buffer, 8), 0u);
}

TEST(EnvironmentVariable, TheWideFormDecodesUtf8) {
    ScopedEnv set("ENGINE_TEST_VALUE", std::string("caf\xC3\xA9"));
    wchar_t buffer[8];
    // The five UTF-8 bytes decode into 4 wide characters. A buffer of 4 leaves no room for the
    // terminator, so the call returns the 5 it needs.
    EXPECT_EQ(GetEnvironmentVariableW(L"ENGINE_TEST_VALUE", buffer, 8), 4u);
    EXPECT_EQ(std::wstring(buffer), L"caf\u00E9");
    EXPECT_EQ(GetEnvironmentVariableW(L"ENGINE_TEST_VALUE", buffer, 4), 5u);
}

std::vector<std::string> List(const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    // Names are collected until FindNextFileA fails; a search that has finished must then keep
    // failing.
    do names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    EXPECT_FALSE(FindNextFileA(search, &found));  // stays done
    EXPECT_TRUE(FindClose(search));
    return names;
}

using Names = std::vector<std::string>;

TEST(FindFiles, ListsMatchingNamesSortedIgnoringCase) {
    TempFolder folder;
    // Game_fr.pak.bak, Other.pak and Game_x.pa must not match Game_*.pak, and Game_.pak shows that
    // * may match nothing at all.
    for (const char* name : {"Game_de.pak", "game_EN.PAK", "Game_.pak", "Game_fr.pak.bak",
                             "Other.pak", "Game_pt_br.pak", "Game_x.pa"})
        folder.Touch(name);
    std::filesystem::create_directory(folder.Path() / "Game_dir.pak");
    const std::string dir = folder.Path().string();

    // Results are sorted without regard to case, and the folder Game_dir.pak is listed alongside
    // the files.
    EXPECT_EQ(List(dir + "/Game_*.pak"),
              (Names{"Game_.pak", "Game_de.pak", "Game_dir.pak", "game_EN.PAK", "Game_pt_br.pak"}));
    // A backslash separates folders just as a slash does, names match without regard to case, and
    // each ? matches exactly one character.
    EXPECT_EQ(List(dir + "\\GAME_??.PAK"), (Names{"Game_de.pak", "game_EN.PAK"}));
    EXPECT_EQ(List(dir + "/*.pa"), (Names{"Game_x.pa"}));
    EXPECT_EQ(List(dir + "/*.zip"), Names{});
    // A missing folder, or a pattern with no name part, finds nothing.
    EXPECT_EQ(List(dir + "/missing/*.pak"), Names{});
    EXPECT_EQ(List(dir + "/"), Names{});
}

TEST(FindFiles, ReportsFoldersAndSizes) {
    TempFolder folder;
    folder.Touch("a.pak", "12345");
    std::filesystem::create_directory(folder.Path() / "b.pak");
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder.Path().string() + "/*.pak").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(found.cFileName, "a.pak");
    // A plain file reports FILE_ATTRIBUTE_NORMAL and gives its size in the low part.
    EXPECT_EQ(found.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(found.nFileSizeLow, 5u);
    ASSERT_TRUE(FindNextFileA(search, &found));
    EXPECT_STREQ(found.cFileName, "b.pak");
    EXPECT_EQ(found.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_TRUE(FindClose(search));
    // A search handle that is already closed cannot be closed again.
    EXPECT_FALSE(FindClose(search));
}

TEST(FindFiles, ARelativePatternListsTheCurrentFolder) {
    TempFolder folder;
    folder.Touch("Game_de.pak");
    EngineTest::ScopedCurrentFolder here(folder.Path());
    // A pattern with no folder, or one starting with ./, searches the current folder, and the
    // names come back without any folder part.
    EXPECT_EQ(List("./Game_*.pak"), Names{"Game_de.pak"});
    EXPECT_EQ(List("Game_*.pak"), Names{"Game_de.pak"});
}

}  // namespace
