/*
 * Builds a pak in memory with PakWriter, registers it with a PakInterface in the fixture, and
 * reads entries through ipakstream used as a std::streambuf. The tests cover line splitting,
 * refused writes and seeks, an empty entry, a failed open dropping earlier data, construction from
 * an open handle, and a loose file on disk.
 */
#include "foundation/ipakstream.h"

#include <gtest/gtest.h>

#include <istream>
#include <string>
#include <vector>

#include "foundation/PakFunctions.h"
#include "foundation/PakInterface.h"
#include "foundation/PakTestFiles.h"
#include "foundation/PakWriter.h"

namespace {

// getline keeps a '\r' and gives an empty string for "\n\n", but gives no empty line after a final
// line without '\n'.
std::vector<std::string> Lines(std::streambuf& buffer) {
    std::istream in(&buffer);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class ipakstreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::PakWriter writer;
        // Stored with a backslash and lower case. The first test opens it with '/' and other case,
        // so lookup must accept both.
        writer.AddFile("particles\\fire.txt", std::string("first line\nsecond\r\n\nlast"));
        writer.AddFile("empty.txt", std::string());
        ASSERT_TRUE(mPak.AddPakFile(mFolder.Write("p.pak", writer.Build()), ""));
    }
    PakTest::TempFolder mFolder;
    Engine::PakInterface mPak;
};

TEST_F(ipakstreamTest, ReadsLinesOfAnEntry) {
    Engine::ipakstream stream;
    ASSERT_TRUE(stream.Open(L"Particles/Fire.txt"));
    EXPECT_EQ(Lines(stream), (std::vector<std::string>{"first line", "second\r", "", "last"}));
    // Nothing can be written or seeked.
    std::ostream out(&stream);
    out << "x" << std::flush;
    // Flushing must set the fail bit, since the buffer takes no output.
    EXPECT_TRUE(out.fail());
    std::istream in(&stream);
    EXPECT_EQ(in.seekg(0).fail(), true);
}

TEST_F(ipakstreamTest, EmptyEntryAndFailedOpen) {
    Engine::ipakstream stream;
    ASSERT_TRUE(stream.Open(L"empty.txt"));
    // An empty entry is at end of input immediately.
    EXPECT_EQ(stream.sgetc(), std::char_traits<char>::eof());

    // A failed open drops what was loaded before.
    ASSERT_TRUE(stream.Open(L"particles\\fire.txt"));
    EXPECT_FALSE(stream.Open(L"missing.txt"));
    // After the failed open, the data from fire.txt must be gone.
    EXPECT_EQ(stream.sgetc(), std::char_traits<char>::eof());
    EXPECT_TRUE(Lines(stream).empty());
}

TEST_F(ipakstreamTest, LoadsFromAnOpenHandleAndLooseFiles) {
    Engine::PakFileHandle* handle = Engine::PakFOpen("particles/fire.txt", "rb");
    ASSERT_NE(handle, nullptr);
    // The handle is left near the end and then closed before any read. Yet the stream still starts
    // at "first line", so it must not depend on the handle's position or lifetime.
    Engine::PakFSeek(handle, 4, SEEK_END);
    Engine::ipakstream fromHandle(handle);
    Engine::PakFClose(handle);
    EXPECT_EQ(Lines(fromHandle).front(), "first line");

    const std::string loose = mFolder.Write("loose.txt", "a\nb");
    Engine::ipakstream fromDisk;
    // The narrow path is widened byte by byte, which keeps ASCII paths unchanged.
    ASSERT_TRUE(fromDisk.Open(std::wstring(loose.begin(), loose.end())));
    EXPECT_EQ(Lines(fromDisk), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
