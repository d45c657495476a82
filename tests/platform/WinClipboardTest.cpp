/*
 * Tests the platform layer's clipboard and global-memory functions. Helpers build movable blocks
 * holding text, put one block on the clipboard under a single format, and read it back in the wide
 * or the 8-bit format, so each test shows what conversion happens between the formats. Other tests
 * check the order of calls the clipboard demands and how blocks are sized, zeroed and freed. The
 * DesktopClipboard fixture starts SDL video with the offscreen driver and checks that text then
 * crosses through SDL as UTF-8.
 */
#include "platform/win32/WinClipboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/WinTestSupport.h"

namespace {

HGLOBAL WideBlock(const std::wstring& text) {
    // One element more than the text. memcpy copies only the text, and the last unit stays zero
    // because new blocks are zero-filled, as BlocksAreZeroedSizedAndFreedOnce asserts.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(block), text.c_str(), text.size() * sizeof(wchar_t));
    GlobalUnlock(block);
    return block;
}

HGLOBAL NarrowBlock(const std::string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(block), text.c_str(), text.size());
    GlobalUnlock(block);
    return block;
}

// Replaces the clipboard's contents with one block under one format. On success the clipboard owns
// the block; if SetClipboardData refuses it, the block is freed here instead. Returns false only
// when opening or closing the clipboard fails.
bool Put(UINT format, HGLOBAL block) {
    if (!OpenClipboard(nullptr)) return false;
    EmptyClipboard();
    if (!SetClipboardData(format, block)) GlobalFree(block);
    return CloseClipboard() != FALSE;
}

std::wstring TakeWide() {
    std::wstring text;
    // The sentinel text makes a failure to open show up in the comparison rather than pass as
    // empty text.
    if (!OpenClipboard(nullptr)) return L"<not opened>";
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT))
        text = static_cast<const wchar_t*>(GlobalLock(block));
    CloseClipboard();
    return text;
}

std::string TakeNarrow() {
    std::string text;
    if (!OpenClipboard(nullptr)) return "<not opened>";
    if (HANDLE block = GetClipboardData(CF_TEXT))
        text = static_cast<const char*>(GlobalLock(block));
    CloseClipboard();
    return text;
}

// Without SDL's video the clipboard lives in the process.
TEST(Clipboard, WideAndEightBitTextsConvertThroughLatin1) {
    ASSERT_TRUE(Put(CF_UNICODETEXT, WideBlock(L"caf\u00E9 \u20AC")));
    // Only wide text was put, yet the 8-bit format is reported available too, so the conversion is
    // made on demand.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(2 /* CF_BITMAP */));
    EXPECT_EQ(TakeWide(), L"caf\u00E9 \u20AC");
    EXPECT_EQ(TakeNarrow(), "caf\xE9 ?");  // the euro sign has no Latin-1 byte

    ASSERT_TRUE(Put(CF_TEXT, NarrowBlock("na\xEFve")));
    EXPECT_EQ(TakeWide(), L"na\u00EFve");
    EXPECT_EQ(TakeNarrow(), "na\xEFve");
}

TEST(Clipboard, EmptyingItLeavesNoText) {
    ASSERT_TRUE(Put(CF_TEXT, NarrowBlock("something")));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(TakeWide(), L"");
}

TEST(Clipboard, CallsOutOfOrderFail) {
    EXPECT_FALSE(CloseClipboard());  // not open
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    HGLOBAL block = NarrowBlock("x");
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));  // held already
    // Setting data needs the clipboard emptied first; the block stays ours.
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), nullptr);
    EXPECT_TRUE(EmptyClipboard());
    // With the clipboard open and emptied, a bitmap format is still refused for this text block,
    // and so is a pointer that is not a global block.
    EXPECT_EQ(SetClipboardData(2 /* CF_BITMAP */, block), nullptr);
    int notABlock = 0;
    EXPECT_EQ(SetClipboardData(CF_TEXT, &notABlock), nullptr);
    // Success returns the handle given. From here the clipboard owns block, so the test does not
    // free it.
    EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(TakeNarrow(), "x");
}

// A block without its terminator is read to its end and no further.
TEST(Clipboard, AnUnterminatedBlockIsReadOnlyToItsEnd) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3 * sizeof(wchar_t));
    wchar_t* units = static_cast<wchar_t*>(GlobalLock(block));
    units[0] = L'a';
    units[1] = L'b';
    units[2] = L'c';
    GlobalUnlock(block);
    ASSERT_TRUE(Put(CF_UNICODETEXT, block));
    // The block is exactly three units long, so reading past its size would show as extra
    // characters here.
    EXPECT_EQ(TakeWide(), L"abc");
}

TEST(GlobalMemory, BlocksAreZeroedSizedAndFreedOnce) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 16u);
    const unsigned char* bytes = static_cast<const unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bytes[i], 0) << i;
    // GlobalUnlock returns FALSE once the lock count falls to zero, so FALSE here means the single
    // lock was released.
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GlobalFree(block), nullptr);
    // Freed: the handle is unknown from now on.
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    // Freeing an unknown handle fails and returns the handle itself, while freeing null returns
    // null.
    EXPECT_EQ(GlobalFree(block), block);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

// With SDL's video running the text goes to and comes from the desktop's
// clipboard as UTF-8.
class DesktopClipboard : public ::testing::Test {
protected:
    void SetUp() override {
        EngineTest::ScopedEnv driver("SDL_VIDEODRIVER", std::string("offscreen"));
        // The offscreen driver lets video start without a display; if it still cannot start, the
        // tests are skipped rather than failed.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        // Set only after a successful start, since GTEST_SKIP returns from SetUp early, so
        // TearDown quits only what this fixture started.
        mStarted = true;
    }
    void TearDown() override {
        if (mStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool mStarted = false;
};

TEST_F(DesktopClipboard, TextCrossesAsUtf8) {
    ASSERT_TRUE(Put(CF_TEXT, NarrowBlock("caf\xE9")));
    char* utf8 = SDL_GetClipboardText();
    ASSERT_NE(utf8, nullptr);
    EXPECT_STREQ(utf8, "caf\xC3\xA9");
    SDL_free(utf8);

    ASSERT_EQ(SDL_SetClipboardText("\xE2\x82\xAC 5"), 0);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(TakeWide(), L"\u20AC 5");
    // The euro sign has no 8-bit byte, so the narrow read gives '?' for it, as with the wide text
    // in the first test.
    EXPECT_EQ(TakeNarrow(), "? 5");
}

}  // namespace
