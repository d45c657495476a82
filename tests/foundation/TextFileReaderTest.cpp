/*
 * Tests TextFileReader on temporary files opened through the pak file functions. It covers
 * encoding detection from byte order marks, line reads in UTF-16, byte-wise scans that skip the
 * mark, seeking and byte access limited to the loaded buffer, and character reads made before the
 * file is loaded. The fixture writes each case's bytes to a file, opens a handle, passes it to the
 * reader and normally calls LoadAll. Close runs before each reopen and in the destructor so no
 * handle stays open. The encoding is an int mode that the cases show being replaced when a mark is
 * found and kept when none is.
 */
#include "foundation/TextFileReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/PakFunctions.h"
#include "foundation/PakTestFiles.h"

using Engine::TextFileReader;

namespace {

class TextFileReaderTest : public ::testing::Test {
protected:
    // Opens `bytes` as a file in the reader, loaded whole unless `load` is false.
    void Open(const std::string& bytes, int mode, bool load = true) {
        // Closing first releases the previous handle when one test opens several files in turn.
        Close();
        mHandle = Engine::PakFOpen(mFolder.Write("text.bin", bytes).c_str(), "rb");
        ASSERT_NE(mHandle, nullptr);
        mReader.Open(mHandle, mode);
        if (load) mReader.LoadAll();
    }
    void Close() {
        if (mHandle) Engine::PakFClose(mHandle);
        mHandle = nullptr;
    }
    ~TextFileReaderTest() override { Close(); }

    // Lines up to "\n" as the font loader reads them, "|"-joined.
    std::string Lines() {
        // Pieces are joined with "|" only while ReadUntilAnyOf reports more text, so "a\n" gives
        // "a|" because an empty piece follows the newline. Units from 0x80 up become "?" so the
        // result compares as a plain string.
        std::string out;
        for (;;) {
            std::wstring text;
            wchar_t found = 0;
            const bool more = mReader.ReadUntilAnyOf(text, found, L"\n");
            for (wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
            if (!more) return out;
            out += '|';
        }
    }

    PakTest::TempFolder mFolder;
    Engine::PakFileHandle* mHandle = nullptr;
    TextFileReader mReader;
};

TEST_F(TextFileReaderTest, DetectsEncodingsAndReadsUtf16) {
    struct Case {
        const char* label;
        std::string bytes;
        int mode;
        int detected;
        std::string lines;
    } cases[] = {
        {"UTF-16 LE BOM",
         std::string("\xFF\xFE"
                     "a\0b\0\n\0c\0",
                     10),
         0, 3, "ab|c"},
        {"UTF-16 BE BOM", std::string("\xFE\xFF\0a\0b\0\n\0c", 10), 0, 5, "ab|c"},
        {"UTF-16 without BOM", std::string("a\0\n\0", 4), 4, 4, "a|"},
        {"odd last byte",
         std::string("\xFF\xFE"
                     "a\0b",
                     5),
         1, 3, "a"},
        {"UTF-8 BOM", "\xEF\xBB\xBFx\ny", 1, 2, "x|y"},
        {"no BOM keeps the mode", "x\xE9y", 1, 1, "x?y"},
        {"mode above 5 reads nothing", "xyz", 9, 9, ""},
    };
    for (const Case& c : cases) {
        Open(c.bytes, c.mode);
        EXPECT_EQ(mReader.GetEncoding(), c.detected) << c.label;
        EXPECT_EQ(Lines(), c.lines) << c.label;
    }
}

TEST_F(TextFileReaderTest, ByteScansSkipTheBomOnce) {
    struct Case {
        std::string bytes;
        int position;  // after SkipBOM
    } cases[] = {
        {"\xEF\xBB\xBFxy", 3}, {"\xFE\xFFxy", 2}, {"\xFF\xFE", 2},
        {"\xEF\xBBx", 0},      {"ab", 0},         {"", 0},
    };
    for (const Case& c : cases) {
        Open(c.bytes, 1);
        mReader.SkipBOM();
        // SkipBOM moves past a complete three-byte UTF-8 mark or a two-byte UTF-16 mark in either
        // byte order. It leaves the position at 0 for a partial mark or no mark.
        EXPECT_EQ(mReader.GetPosition(), c.position) << c.bytes.size();
    }
    // The first byte-wise scan skips it; a later one does not.
    Open("\xEF\xBB\xBF<a>\xEF\xBB\xBF<", 1);
    EXPECT_TRUE(mReader.SkipPastByte('<'));
    // Position 4 lies past the three-byte mark and the "<", because the first scan skipped the
    // mark before searching.
    EXPECT_EQ(mReader.GetPosition(), 4);
    EXPECT_TRUE(mReader.SkipPastByte('>'));
    char found = 0;
    EXPECT_TRUE(mReader.SkipWhileAnyByteOf("x", found));
    // The second mark is ordinary data: the scan stops on its first byte because that byte is not
    // in the set.
    EXPECT_EQ(found, '\xEF');
}

TEST_F(TextFileReaderTest, ScanningHelpers) {
    Open("ab--->cd-->ef;gh", 1);
    // A byte that breaks a partial match is not tried as a new start.
    EXPECT_TRUE(mReader.SkipPastByteString("-->"));
    // The first arrow, "--->", is missed because its third "-" breaks the "--" match without
    // starting a new one. Position 11 is just past the second arrow, at bytes 8 to 10.
    EXPECT_EQ(mReader.GetPosition(), 11);
    char found = 0;
    EXPECT_TRUE(mReader.SkipPastAnyByteOf(";x", found));
    EXPECT_EQ(found, ';');
    EXPECT_FALSE(mReader.SkipPastByte('z'));
    // After a failed search the position rests at the end of the 16-byte file.
    EXPECT_EQ(mReader.GetPosition(), 16);
    // At the end there is no byte left to test, so the call reports false.
    EXPECT_FALSE(mReader.SkipWhileAnyByteOf("h", found));

    Open("  \t x--y--z", 1);
    wchar_t wide = 0;
    EXPECT_TRUE(mReader.SkipWhileAnyOf(L" \t", wide));
    // SkipWhileAnyOf stops on the first character outside the set and reports it.
    EXPECT_EQ(wide, L'x');
    EXPECT_TRUE(mReader.SkipPastString(L"--"));
    EXPECT_TRUE(mReader.SkipPastChar(L'-'));
    EXPECT_TRUE(mReader.SkipPastAnyOf(L"zq", wide));
    EXPECT_EQ(wide, L'z');
    EXPECT_FALSE(mReader.SkipPastChar(L'-'));

    // A malformed sequence stops the character scans like the end.
    Open("ab\xC3", 2);
    EXPECT_FALSE(mReader.SkipPastChar(L'z'));
    // The file ends inside a multi-byte sequence; the reader flags it and returns no character.
    EXPECT_TRUE(mReader.HasMalformedSequence());
}

TEST_F(TextFileReaderTest, SeekAndByteAccessStayInsideTheBuffer) {
    Open("0123456789", 1);
    struct Case {
        int offset, origin, expected;
    } cases[] = {{4, SEEK_SET, 4},   {-3, SEEK_SET, 0}, {20, SEEK_SET, 10}, {3, SEEK_END, 7},
                 {-3, SEEK_END, 10}, {-3, SEEK_CUR, 7}, {-20, SEEK_CUR, 0}};
    for (const Case& c : cases) {
        // Positions are clamped to 0..10. SEEK_END counts backward from the end, so 3 gives 7, and
        // -3 would give 13, which is clamped to 10.
        mReader.Seek(c.offset, c.origin);
        EXPECT_EQ(mReader.GetPosition(), c.expected) << c.offset << " " << c.origin;
    }
    char bytes[20] = {};
    mReader.Seek(6, SEEK_SET);
    // Only four bytes remain after position 6, so the read returns 4.
    EXPECT_EQ(mReader.ReadBytes(bytes, 3, 5), 4);
    EXPECT_EQ(std::string(bytes, 4), "6789");
    mReader.SetByte(10, 'x');  // outside: ignored
    mReader.SetByte(-1, 'x');
    mReader.SetByte(0, 'Z');
    // The loaded buffer keeps a zero byte after its ten bytes, and SetByte ignores indexes outside
    // 0..9, so only index 0 changes.
    EXPECT_EQ(std::string(mReader.GetBuffer(), 11), std::string("Z123456789\0", 11));
}

TEST_F(TextFileReaderTest, ReadsThroughTheFileBeforeLoading) {
    Open("\xEF\xBB\xBFh\xC3\xA9!", 0, false);
    EXPECT_EQ(mReader.GetEncoding(), 2);
    // Without LoadAll there is no buffer yet, so ReadChar reads from the file itself. Detection
    // has already moved past the mark.
    EXPECT_EQ(mReader.GetBuffer(), nullptr);
    wchar_t c = 0;
    ASSERT_TRUE(mReader.ReadChar(c));
    EXPECT_EQ(c, L'h');
    ASSERT_TRUE(mReader.ReadChar(c));
    EXPECT_EQ(c, wchar_t(0xE9));
    mReader.LoadAll();
    EXPECT_EQ(mReader.GetSize(), 7);
    // LoadAll reads the whole file, mark included, and sets the position back to 0 whatever was
    // read before.
    EXPECT_EQ(mReader.GetPosition(), 0);
}

}  // namespace
