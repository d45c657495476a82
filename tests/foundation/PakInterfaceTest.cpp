/*
 * Tests PakInterface against archives built by PakWriter or written byte by byte with RawArchive,
 * mounted from a temporary folder per test. Lookups normalise names by case, separator kind,
 * doubled separators and "." and ".." steps. Later archives override earlier ones, and a prefix
 * places an archive's entries under a folder. The tests pin down seek clamping, whole-element
 * reads that still consume a partial tail, and carriage-return dropping in character reads. They
 * also cover search folders with a case fallback, truncated or shrinking archives, and two threads
 * reading through one interface.
 */
#include "foundation/PakInterface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "foundation/PakFormat.h"
#include "foundation/PakTestFiles.h"
#include "foundation/PakWriter.h"

using Engine::PakFileHandle;
using Engine::PakInterface;
using Engine::PakWriter;

namespace {

// Produces deterministic bytes that vary with position and seed, so different entries or offsets
// are unlikely to match by chance.
std::string Pattern(size_t size, unsigned seed) {
    std::string out(size, '\0');
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<char>((i * 31 + seed * 97 + i / 7) & 0xFF);
    return out;
}

// Reads a whole entry through the interface in chunks of `chunk` bytes.
std::string ReadAll(PakInterface& pak, PakFileHandle* handle, size_t chunk = 7) {
    std::string out;
    std::vector<char> buffer(chunk);
    // Reads with element size 1 until a read returns less than a full chunk; an entry whose length
    // is a multiple of the chunk costs one final empty read.
    for (;;) {
        const size_t got = pak.FRead(buffer.data(), 1, chunk, handle);
        out.append(buffer.data(), got);
        if (got < chunk) return out;
    }
}

std::string ReadEntry(PakInterface& pak, const char* name) {
    PakFileHandle* handle = pak.FOpen(name, "rb");
    // The "<missing>" marker keeps an absent entry apart from an empty one.
    if (!handle) return "<missing>";
    std::string out = ReadAll(pak, handle);
    pak.FClose(handle);
    return out;
}

// Bytes of an archive written field by field, scrambled like the real thing.
struct RawArchive {
    // Raw bytes in write order. As the tests below write it, a directory is the magic and version,
    // then for each entry a 0 byte, a name length byte, the name, the size and two more words, and
    // finally a 0x80 byte before the data.
    std::vector<uint8_t> bytes;
    RawArchive& U8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    RawArchive& U32(uint32_t v) {
        // Little-endian: the low byte goes first.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    RawArchive& Text(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // Scrambles a copy, so the builder can be reused.
    std::vector<uint8_t> Scrambled() const {
        std::vector<uint8_t> out = bytes;
        Engine::ScramblePakBytes(out.data(), out.size());
        return out;
    }
};

// Each test gets its own folder and interface; mPak is declared after mFolder, so it is destroyed
// first.
class PakInterfaceTest : public ::testing::Test {
protected:
    std::string WriteArchive(const std::string& name, const PakWriter& writer) {
        return mFolder.Write(name, writer.Build());
    }

    PakTest::TempFolder mFolder;
    PakInterface mPak;
};

TEST_F(PakInterfaceTest, FindsNamesInTheirNormalisedForms) {
    PakWriter writer;
    writer.AddFile("images\\a.png", std::string("lower"));
    writer.AddFile("IMAGES\\B.PNG", std::string("upper"));
    ASSERT_TRUE(mPak.AddPakFile(WriteArchive("data.pak", writer), ""));

    // Dot steps, doubled separators, "x\.." steps, either slash and any case all reduce to the
    // stored name.
    for (const char* name : {"images/a.png", ".\\IMAGES\\A.PNG", "Images\\\\a.png",
                             "images\\x\\..\\a.png", "IMAGES//A.PNG"})
        EXPECT_EQ(ReadEntry(mPak, name), "lower") << name;
    // The entry stored in upper case is found by lower-case names too.
    for (const char* name : {"images/b.png", ".\\images\\b.png", "Images\\\\B.png"})
        EXPECT_EQ(ReadEntry(mPak, name), "upper") << name;
    EXPECT_TRUE(mPak.FileExists("images/a.png"));
    EXPECT_FALSE(mPak.FileExists("images/c.png"));
    EXPECT_EQ(mPak.FOpen("images/c.png", "rb"), nullptr);
}

TEST_F(PakInterfaceTest, PrefixAndLaterArchiveWin) {
    PakWriter first, second;
    first.AddFile("a.txt", std::string("first"));
    first.AddFile("only-first.txt", std::string("kept"));
    second.AddFile("A.TXT", std::string("second"));
    ASSERT_TRUE(mPak.AddPakFile(WriteArchive("1.pak", first), ""));
    ASSERT_TRUE(mPak.AddPakFile(WriteArchive("2.pak", second), ""));
    ASSERT_TRUE(mPak.AddPakFile(WriteArchive("3.pak", first), "lang\\"));

    // The later archive's A.TXT overrides a.txt, while entries found only in the first archive
    // stay reachable.
    EXPECT_EQ(ReadEntry(mPak, "a.txt"), "second");
    EXPECT_EQ(ReadEntry(mPak, "only-first.txt"), "kept");
    // The prefix mounts the third archive's entries under lang, so the root a.txt still comes from
    // the second archive.
    EXPECT_EQ(ReadEntry(mPak, "Lang/A.txt"), "first");
}

TEST_F(PakInterfaceTest, EmptyDirectoryMountsWithOnlyItsOwnName) {
    const std::string path =
        mFolder.Write("empty.pak", RawArchive().U32(Engine::kPakMagic).U32(0).U8(0x80).Scrambled());
    ASSERT_TRUE(mPak.AddPakFile(path, ""));
    EXPECT_TRUE(mPak.FileExists(path.c_str()));
    // The archive's own entry reads from the end of its directory onward.
    EXPECT_EQ(ReadEntry(mPak, path.c_str()), "");
}

TEST_F(PakInterfaceTest, RefusesWrongMagicVersionOrMissingFile) {
    struct Case {
        const char* label;
        uint32_t magic;
        uint32_t version;
    } cases[] = {{"magic", 0xBAC04AC1, 0}, {"version", Engine::kPakMagic, 1}};
    for (const Case& c : cases) {
        const std::string path = mFolder.Write(std::string(c.label) + ".pak", RawArchive()
                                                                                  .U32(c.magic)
                                                                                  .U32(c.version)
                                                                                  .U8(0)
                                                                                  .U8(1)
                                                                                  .Text("x")
                                                                                  .U32(1)
                                                                                  .U32(0)
                                                                                  .U32(0)
                                                                                  .U8(0x80)
                                                                                  .Text("y")
                                                                                  .Scrambled());
        // A refused archive adds none of its entries, though its own path is still reported
        // present.
        EXPECT_FALSE(mPak.AddPakFile(path, "")) << c.label;
        EXPECT_FALSE(mPak.FileExists("x")) << c.label;
        EXPECT_TRUE(mPak.FileExists(path.c_str())) << c.label;
    }
    EXPECT_FALSE(mPak.AddPakFile(mFolder.File("missing.pak"), ""));
    // Unscrambled bytes are not an archive either.
    PakWriter writer;
    // Build returns scrambled bytes, and applying the scramble again undoes it.
    std::vector<uint8_t> plain = writer.Build();
    Engine::ScramblePakBytes(plain.data(), plain.size());
    EXPECT_FALSE(mPak.AddPakFile(mFolder.Write("plain.pak", plain), ""));
}

TEST_F(PakInterfaceTest, SeekTableForEntriesAndLooseFiles) {
    const std::string data = Pattern(100, 1);
    PakWriter writer;
    writer.AddFile("e.bin", data);
    ASSERT_TRUE(mPak.AddPakFile(WriteArchive("s.pak", writer), ""));
    const std::string loose = mFolder.Write("loose.bin", data);

    struct Case {
        int start, offset, origin, expected;
        bool looseToo;  // real files share the SEEK_END rule only
    } cases[] = {
        {50, 0, SEEK_END, 100, true}, {50, 10, SEEK_END, 90, true}, {50, -5, SEEK_END, 100, true},
        {50, 250, SEEK_END, 0, true}, {50, -5, SEEK_SET, 0, false}, {50, 250, SEEK_SET, 100, false},
        {50, 30, SEEK_SET, 30, true}, {50, -3, SEEK_CUR, 47, true}, {50, 80, SEEK_CUR, 100, false},
        {50, 5, 7, 50, false},
    };
    // Every case starts from position 50. SEEK_END counts back from the end and clamps to 0..100,
    // so 10 gives 90, -5 gives 100 and 250 gives 0. For entries, SEEK_SET and SEEK_CUR clamp too,
    // so -5 gives 0 and 50 + 80 gives 100. The unknown origin 7 leaves the position at 50.
    for (const Case& c : cases) {
        for (const std::string& name : {std::string("e.bin"), loose}) {
            const bool isLoose = name == loose;
            if (isLoose && !c.looseToo) continue;
            PakFileHandle* handle = mPak.FOpen(name.c_str(), "rb");
            ASSERT_NE(handle, nullptr);
            // A handle into an archive carries mEntry; a loose file's handle has none.
            ASSERT_EQ(isLoose, handle->mEntry == nullptr);
            mPak.FSeek(handle, c.start, SEEK_SET);
            mPak.FSeek(handle, c.offset, c.origin);
            EXPECT_EQ(mPak.FTell(handle), c.expected)
                << name << " offset " << c.offset << " origin " << c.origin;
            char byte = 0;
            // A position inside the entry reads that byte; at the end, the read returns nothing
            // and sets end of file.
            if (c.expected < 100) {
                EXPECT_EQ(mPak.FRead(&byte, 1, 1, handle), 1u);
                EXPECT_EQ(byte, data[c.expected]);
            } else {
                EXPECT_EQ(mPak.FRead(&byte, 1, 1, handle), 0u);
                EXPECT_TRUE(mPak.FEof(handle));
            }
            mPak.FClose(handle);
        }
    }
}

TEST_F(PakInterfaceTest, ReadsWholeElementsAndConsumesThePartialTail) {
    const std::string data = Pattern(100, 2);
    PakWriter writer;
    writer.AddFile("e.bin", data);
    ASSERT_TRUE(mPak.AddPakFile(WriteArchive("r.pak", writer), ""));
    PakFileHandle* handle = mPak.FOpen("e.bin", "rb");
    ASSERT_NE(handle, nullptr);

    mPak.FSeek(handle, 6, SEEK_END);
    char buffer[100] = {};
    EXPECT_FALSE(mPak.FEof(handle));
    // At 94 only six bytes remain: one whole 4-byte element is counted, yet all six are copied and
    // the position reaches 100.
    EXPECT_EQ(mPak.FRead(buffer, 4, 10, handle), 1u);
    EXPECT_EQ(mPak.FTell(handle), 100);
    EXPECT_EQ(std::string(buffer, 6), data.substr(94));
    EXPECT_TRUE(mPak.FEof(handle));

    mPak.FSeek(handle, 0, SEEK_SET);
    // A zero size or a zero count reads nothing and leaves the position at 0.
    EXPECT_EQ(mPak.FRead(buffer, 0, 10, handle), 0u);
    EXPECT_EQ(mPak.FRead(buffer, 10, 0, handle), 0u);
    EXPECT_EQ(mPak.FTell(handle), 0);
    // A count whose byte total overflows is limited by the entry.
    EXPECT_EQ(mPak.FRead(buffer, 2, SIZE_MAX / 2 + 3, handle), 50u);
    // All 100 bytes arrive as 50 elements of 2.
    EXPECT_EQ(std::string(buffer, 100), data);
    mPak.FClose(handle);
}

TEST_F(PakInterfaceTest, LargeAndSmallReadsOfOneEntryAgree) {
    // Large reads bypass the archive stream's buffer; mixing them with small
    // reads and character reads must keep every byte in place.
    const std::string data = Pattern(100000, 3);
    PakWriter writer;
    writer.AddFile("small.bin", Pattern(10, 4));
    writer.AddFile("big.bin", data);
    ASSERT_TRUE(mPak.AddPakFile(WriteArchive("big.pak", writer), ""));
    // The first two chunkings sum to exactly 100000; the last asks for 110000, so its second read
    // returns only 40000.
    const std::vector<std::vector<size_t>> chunkings = {
        {100000}, {3, 40000, 1, 16384, 16383, 27229}, {60000, 50000}};
    for (const std::vector<size_t>& chunks : chunkings) {
        PakFileHandle* handle = mPak.FOpen("big.bin", "rb");
        ASSERT_NE(handle, nullptr);
        std::string got;
        for (size_t chunk : chunks) {
            std::string part(chunk, '\0');
            part.resize(mPak.FRead(&part[0], 1, chunk, handle));
            got += part;
            // A character read right after each chunk continues from it.
            if (got.size() < data.size()) {
                // FGetC returns the byte as an unsigned char, and UnGetC puts it back, so the next
                // chunk starts at the same offset.
                EXPECT_EQ(mPak.FGetC(handle), static_cast<unsigned char>(data[got.size()]));
                mPak.UnGetC(data[got.size()], handle);
            }
        }
        EXPECT_EQ(got, data) << chunks.size() << " chunks";
        mPak.FClose(handle);
    }
}

TEST_F(PakInterfaceTest, CharacterReadsDropCarriageReturns) {
    PakWriter writer;
    writer.AddFile("t.txt", std::string("ab\r\ncd\n\re"));
    writer.AddFile("cr.txt", std::string("\r\r"));
    ASSERT_TRUE(mPak.AddPakFile(WriteArchive("t.pak", writer), ""));

    PakFileHandle* handle = mPak.FOpen("t.txt", "r");
    ASSERT_NE(handle, nullptr);
    std::string chars;
    for (int c; (c = mPak.FGetC(handle)) != -1;) chars += static_cast<char>(c);
    // Every carriage return is dropped, whether it comes before or after a newline.
    EXPECT_EQ(chars, "ab\ncd\ne");
    // UnGetC returns the character it pushed back, and the next FGetC yields it.
    EXPECT_EQ(mPak.UnGetC('e', handle), 'e');
    EXPECT_EQ(mPak.FGetC(handle), 'e');

    mPak.FSeek(handle, 0, SEEK_SET);
    char line[16];
    ASSERT_NE(mPak.FGetS(line, sizeof line, handle), nullptr);
    EXPECT_STREQ(line, "ab\n");
    // A size of 2 leaves room for one character and the terminator.
    ASSERT_NE(mPak.FGetS(line, 2, handle), nullptr);
    EXPECT_STREQ(line, "c");
    ASSERT_NE(mPak.FGetS(line, sizeof line, handle), nullptr);
    EXPECT_STREQ(line, "d\n");
    ASSERT_NE(mPak.FGetS(line, sizeof line, handle), nullptr);
    // The last line has no newline but is still returned; only the call after it returns nullptr.
    EXPECT_STREQ(line, "e");
    EXPECT_EQ(mPak.FGetS(line, sizeof line, handle), nullptr);
    mPak.FClose(handle);

    handle = mPak.FOpen("cr.txt", "r");
    // A file holding only carriage returns reads as empty.
    EXPECT_EQ(mPak.FGetC(handle), -1);
    mPak.FSeek(handle, 0, SEEK_SET);
    EXPECT_EQ(mPak.FGetS(line, sizeof line, handle), nullptr);
    mPak.UnGetC('x', handle);
    mPak.FSeek(handle, 0, SEEK_SET);
    // Pushing a character back at position 0 keeps FTell at 0.
    mPak.UnGetC('x', handle);
    EXPECT_EQ(mPak.FTell(handle), 0);
    mPak.FClose(handle);
}

TEST_F(PakInterfaceTest, WriteModeIgnoresTheDirectory) {
    // An entry stored under the absolute name of a real file.
    const std::string target = mFolder.File("out.bin");
    std::string stored = target;
    // The archive stores the name with backslashes, and lookups below use forward slashes yet
    // still find it.
    for (char& c : stored)
        if (c == '/') c = '\\';
    PakWriter writer;
    writer.AddFile(stored, std::string("archived"));
    ASSERT_TRUE(mPak.AddPakFile(WriteArchive("w.pak", writer), ""));
    ASSERT_FALSE(std::filesystem::exists(target));

    EXPECT_EQ(ReadEntry(mPak, target.c_str()), "archived");
    // Write mode opens the real file and ignores the archived entry of the same name.
    PakFileHandle* handle = mPak.FOpen(target.c_str(), "wb");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->mEntry, nullptr);
    std::fputs("written", handle->mFile);
    mPak.FClose(handle);
    EXPECT_EQ(PakTest::ReadWhole(target), "written");
    // Even now that a real file exists under that name, reading still returns the archive's entry.
    EXPECT_EQ(ReadEntry(mPak, target.c_str()), "archived");
}

TEST_F(PakInterfaceTest, LooseFilesThroughSearchFoldersAndCaseFallback) {
    mFolder.Write("one/a.txt", std::string("one-a"));
    mFolder.Write("two/Deep/B.txt", std::string("two-b"));
    mFolder.Write("one/deep/b.txt", std::string("one-b-lower"));
    // An empty folder is refused; a trailing separator of either kind is accepted.
    EXPECT_FALSE(mPak.AddSearchPath(""));
    EXPECT_TRUE(mPak.AddSearchPath(mFolder.File("one") + "/"));
    EXPECT_TRUE(mPak.AddSearchPath(mFolder.File("two") + "\\"));

    EXPECT_TRUE(mPak.FileExists("a.txt"));
    EXPECT_EQ(ReadEntry(mPak, "a.txt"), "one-a");
    // Found in the first folder as "deep/b.txt" by ignoring case.
    EXPECT_EQ(ReadEntry(mPak, "DEEP\\B.TXT"), "one-b-lower");
    std::filesystem::remove(mFolder.File("one/deep/b.txt"));
    EXPECT_TRUE(mPak.FileExists("deep\\b.txt"));
    // With the first folder's copy gone, the second folder's Deep/B.txt is found, again ignoring
    // case.
    EXPECT_EQ(ReadEntry(mPak, "deep\\b.txt"), "two-b");
    EXPECT_FALSE(mPak.FileExists("nowhere.txt"));
}

TEST_F(PakInterfaceTest, OverlongNamesMissTheDirectory) {
    const std::string longName(300, 'n');
    // A 300-byte name simply misses, without error.
    EXPECT_EQ(mPak.FOpen(longName.c_str(), "rb"), nullptr);
    EXPECT_FALSE(mPak.FileExists(longName.c_str()));
    // 255 bytes still fit.
    const std::string name(255, 'k');
    PakWriter writer;
    ASSERT_TRUE(writer.AddFile(name, std::string("fits")));
    // Names are limited to 255 bytes, which matches the one-byte name length that RawArchive
    // writes.
    EXPECT_FALSE(writer.AddFile(name + "k", std::string("too long")));
    ASSERT_TRUE(mPak.AddPakFile(WriteArchive("long.pak", writer), ""));
    EXPECT_EQ(ReadEntry(mPak, name.c_str()), "fits");
}

TEST_F(PakInterfaceTest, EntriesBeyondTheArchiveAreDropped) {
    // The directory claims 4 + 0 + 100 bytes of data, but only 10 follow.
    RawArchive raw;
    raw.U32(Engine::kPakMagic).U32(0);
    // The data area holds ten bytes: a takes the first four, c is empty, and b asks for 100 bytes
    // where at most six remain.
    raw.U8(0).U8(1).Text("a").U32(4).U32(0).U32(0);
    raw.U8(0).U8(1).Text("c").U32(0).U32(0).U32(0);
    raw.U8(0).U8(1).Text("b").U32(100).U32(0).U32(0);
    raw.U8(0x80).Text("AAAAbbbbbb");
    ASSERT_TRUE(mPak.AddPakFile(mFolder.Write("short.pak", raw.Scrambled()), ""));
    EXPECT_EQ(ReadEntry(mPak, "a"), "AAAA");
    EXPECT_EQ(ReadEntry(mPak, "c"), "");
    // An entry that runs past the end of the archive is not mounted at all.
    EXPECT_FALSE(mPak.FileExists("b"));
}

TEST_F(PakInterfaceTest, ReadsReturnOnlyBytesReallyInTheFile) {
    PakWriter writer;
    const std::string data = Pattern(100000, 3);
    writer.AddFile("big.bin", data);
    const std::string path = WriteArchive("shrink.pak", writer);
    ASSERT_TRUE(mPak.AddPakFile(path, ""));
    PakFileHandle* handle = mPak.FOpen("big.bin", "rb");
    ASSERT_NE(handle, nullptr);
    // The archive loses its last 40000 bytes after mounting.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 40000);
    std::vector<char> buffer(100000, '\x55');
    // The directory precedes the data, so cutting 40000 bytes leaves 60000 bytes of the entry; the
    // read stops there and leaves the rest of the buffer untouched.
    EXPECT_EQ(mPak.FRead(buffer.data(), 1, 100000, handle), 60000u);
    EXPECT_EQ(std::string(buffer.data(), 60000), data.substr(0, 60000));
    EXPECT_EQ(buffer[60000], '\x55');
    EXPECT_EQ(mPak.FTell(handle), 60000);
    // Once the bytes run out, every read form reports end of data.
    EXPECT_EQ(mPak.FRead(buffer.data(), 10, 1, handle), 0u);
    EXPECT_EQ(mPak.FGetC(handle), -1);
    char line[8];
    EXPECT_EQ(mPak.FGetS(line, sizeof line, handle), nullptr);
    mPak.FClose(handle);
}

// Every prefix of a small archive mounts without fault, and whatever it
// offers holds exactly the original bytes.
TEST_F(PakInterfaceTest, TruncatedArchivesAtEveryByte) {
    const std::vector<std::pair<std::string, std::string>> files = {
        {"first.txt", "hello"}, {"dir\\second.bin", Pattern(40, 4)}, {"empty", ""}};
    PakWriter writer;
    for (const auto& f : files) writer.AddFile(f.first, f.second);
    const std::vector<uint8_t> full = writer.Build();

    // Each prefix overwrites cut.pak, and the interface from the previous round has already been
    // destroyed at the end of its loop body.
    for (size_t length = 0; length <= full.size(); ++length) {
        PakInterface pak;
        const std::string path =
            mFolder.Write("cut.pak", std::vector<uint8_t>(full.begin(), full.begin() + length));
        const bool mounted = pak.AddPakFile(path, "");
        // The first eight bytes hold the magic and the version, so any shorter prefix is refused.
        EXPECT_EQ(mounted, length >= 8) << length;
        size_t present = 0;
        for (const auto& f : files) {
            PakFileHandle* handle = pak.FOpen(f.first.c_str(), "rb");
            if (!handle) continue;
            ++present;
            ASSERT_NE(handle->mEntry, nullptr);
            // Each entry is either missing or read in full with its exact bytes, never partly.
            EXPECT_EQ(ReadAll(pak, handle, 3), f.second) << length << " " << f.first;
            pak.FClose(handle);
        }
        if (length == full.size()) {
            EXPECT_EQ(present, files.size());
        }
    }
}

TEST_F(PakInterfaceTest, TwoThreadsReadDifferentEntries) {
    const std::string a = Pattern(300000, 5), b = Pattern(300000, 6);
    PakWriter writer;
    writer.AddFile("a.bin", a);
    writer.AddFile("b.bin", b);
    ASSERT_TRUE(mPak.AddPakFile(WriteArchive("threads.pak", writer), ""));

    // Each thread opens its own handles on the shared interface over four rounds, with chunk sizes
    // 97, 161, 225 and 289.
    auto reader = [this](const char* name, const std::string* expected, bool* ok) {
        *ok = true;
        for (int round = 0; round < 4 && *ok; ++round) {
            PakFileHandle* handle = mPak.FOpen(name, "rb");
            if (!handle) {
                *ok = false;
                return;
            }
            // Odd chunk sizes interleave the seeks of the two threads.
            *ok = ReadAll(mPak, handle, 97 + 64 * round) == *expected;
            mPak.FClose(handle);
        }
    };
    // Each thread writes only its own flag, and the flags are read only after both joins.
    bool okA = false, okB = false;
    std::thread first(reader, "a.bin", &a, &okA);
    std::thread second(reader, "b.bin", &b, &okB);
    first.join();
    second.join();
    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
}

}  // namespace
