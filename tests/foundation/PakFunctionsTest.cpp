/*
 * Checks the free Pak functions that route file calls. With no active PakInterface they work on
 * real files; otherwise they go through the first interface constructed, which stays active until
 * it is destroyed. Each test requires that no interface is active on entry.
 */
#include "foundation/PakFunctions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/PakInterface.h"
#include "foundation/PakTestFiles.h"
#include "foundation/PakWriter.h"
#include "foundation/Strings.h"

namespace {

// Fills 100 bytes cycling 'a' to 'z', so any offset can be checked by its content.
std::string Hundred() {
    std::string data(100, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('a' + i % 26);
    return data;
}

TEST(PakFunctions, WithoutAnInterfaceFilesAreRealAndSeekLikeEntries) {
    ASSERT_EQ(Engine::ActivePakInterface, nullptr);
    PakTest::TempFolder folder;
    const std::string path = folder.Write("plain.bin", Hundred());

    Engine::PakFileHandle* handle = Engine::PakFOpen(path.c_str(), "rb");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->mEntry, nullptr);
    // A positive SEEK_END offset counts back from the end, so 10 lands at 90.
    EXPECT_EQ(Engine::PakFSeek(handle, 10, SEEK_END), 0);
    EXPECT_EQ(Engine::PakFTell(handle), 90);
    char buffer[20];
    // Ten bytes remain, which gives two whole 4-byte elements of the five requested.
    EXPECT_EQ(Engine::PakFRead(buffer, 4, 5, handle), 2u);
    EXPECT_EQ(std::string(buffer, 8), Hundred().substr(90, 8));
    EXPECT_TRUE(Engine::PakFEof(handle));
    // A negative offset from the end stops at the end, as FTell shows.
    Engine::PakFSeek(handle, -20, SEEK_END);
    EXPECT_EQ(Engine::PakFTell(handle), 100);
    EXPECT_EQ(Engine::PakFClose(handle), 0);

    EXPECT_EQ(Engine::PakFOpen(folder.File("missing").c_str(), "rb"), nullptr);
    // With no interface, PakFileExists reports false even for a real file.
    EXPECT_FALSE(Engine::PakFileExists(path.c_str()));

    // The wide form reaches the disk as UTF-8; "\" is a separator there.
    folder.Write("caf\xC3\xA9/x.txt", std::string("wide"));
    const std::wstring wide =
        Engine::StringToWString(folder.Path().string()) + L"\\caf\u00e9\\X.TXT";
    // The backslash and the upper-case X.TXT still reach the lower-case file written above.
    handle = Engine::PakFOpenW(wide.c_str(), L"rb");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(Engine::PakFRead(buffer, 1, sizeof buffer, handle), 4u);
    Engine::PakFClose(handle);
}

TEST(PakFunctions, TheFirstInterfaceBecomesActiveUntilDestroyed) {
    ASSERT_EQ(Engine::ActivePakInterface, nullptr);
    PakTest::TempFolder folder;
    Engine::PakWriter writer;
    writer.AddFile("inside.txt", Hundred());
    const std::string archive = folder.Write("a.pak", writer.Build());
    {
        Engine::PakInterface first;
        EXPECT_EQ(Engine::ActivePakInterface, &first);
        {
            Engine::PakInterface second;
            // A second interface does not replace the active one, so its archive stays invisible
            // to the free functions.
            EXPECT_EQ(Engine::ActivePakInterface, &first);
            ASSERT_TRUE(second.AddPakFile(archive, ""));
        }
        EXPECT_FALSE(Engine::PakFileExists("inside.txt"));
        ASSERT_TRUE(first.AddPakFile(archive, ""));
        EXPECT_TRUE(Engine::PakFileExists("INSIDE.TXT"));

        // The upper-case mode "RB" is accepted, and the name matches ignoring case.
        Engine::PakFileHandle* handle = Engine::PakFOpenW(L"Inside.txt", L"RB");
        ASSERT_NE(handle, nullptr);
        EXPECT_NE(handle->mEntry, nullptr);
        Engine::PakFSeek(handle, 10, SEEK_END);
        char buffer[20];
        // Seeking ten bytes from the end leaves ten of the twenty requested.
        EXPECT_EQ(Engine::PakFRead(buffer, 1, sizeof buffer, handle), 10u);
        EXPECT_TRUE(Engine::PakFEof(handle));
        Engine::PakFClose(handle);
    }
    // Destroying the active interface clears the pointer.
    EXPECT_EQ(Engine::ActivePakInterface, nullptr);
    EXPECT_FALSE(Engine::PakFileExists("inside.txt"));
}

}  // namespace
