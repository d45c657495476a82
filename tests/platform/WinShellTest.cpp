#include "platform/win32/WinShell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/WinTestSupport.h"
#include "platform/win32/WinResults.h"

namespace {

using EngineTest::ScopedEnv;
using EngineTest::TempFolder;

// ShellExecuteA returns its status as an HINSTANCE, where values above 32 mean success and the
// SE_ERR_ codes mean failure, so the handle is read back as an integer to compare.
intptr_t Code(HINSTANCE result) {
    return reinterpret_cast<intptr_t>(result);
}

class LinkOpening : public ::testing::Test {
protected:
    // TearDown runs even when a test fails, so an opener set by one test never carries over into
    // the next.
    void TearDown() override { Platform::SetLinkOpenerForTests(""); }
};

struct LinkCase {
    const char* verb;
    const char* link;
    bool opened;
};

// With an opener that cannot start, a link that passed the checks fails with
// "file not found", and a refused one with "no association": the table sees
// which links would have been handed on.
TEST_F(LinkOpening, OnlyTheOpenVerbOnWebAndMailLinksIsCarriedOut) {
    // This path does not exist, so an accepted link ends in SE_ERR_FNF and no program runs.
    Platform::SetLinkOpenerForTests("/nonexistent/opener");
    // The scheme is matched without regard to case, and a null verb counts as open. A link with
    // anything before the scheme, such as a space or a dash, is refused, and so is a bare scheme
    // with no colon.
    const LinkCase cases[] = {
        {"open", "http://example.org/", true},
        {"open", "https://example.org/a?b=c", true},
        {"open", "HTTPS://EXAMPLE.ORG/", true},
        {"open", "mailto:?subject=Hi", true},
        {nullptr, "http://example.org/", true},
        {"open", "file:///etc/passwd", false},
        {"open", "/bin/sh", false},
        {"open", "javascript:alert(1)", false},
        {"open", "ftp://example.org/", false},
        {"open", " http://example.org/", false},
        {"open", "-http://example.org/", false},
        {"open", "http", false},
        {"open", "", false},
        {"edit", "http://example.org/", false},
        {"print", "http://example.org/", false},
    };
    for (const LinkCase& c : cases) {
        const intptr_t result =
            Code(ShellExecuteA(nullptr, c.verb, c.link, nullptr, nullptr, SW_SHOWNORMAL));
        // The failure message names the verb and the link, so the failing row can be seen.
        EXPECT_EQ(result, c.opened ? SE_ERR_FNF : SE_ERR_NOASSOC)
            << (c.verb ? c.verb : "(no verb)") << " " << c.link;
    }
    // A null link is refused in the same way as a link with an unknown scheme.
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", nullptr, nullptr, nullptr, SW_SHOWNORMAL)),
              SE_ERR_NOASSOC);
}

// The link reaches the opener as one argument, exactly: no shell splits it or
// runs what it holds.
TEST_F(LinkOpening, TheLinkIsOneArgumentThatNoShellReads) {
    TempFolder folder;
    Platform::SetLinkOpenerForTests(EngineTest::WriteRecordingOpener(folder.Path()).string());
    // The link holds a space, a semicolon, $( ) and backticks. If a shell parsed it, one of the
    // touch commands would make a file in the current folder.
    const std::string link = "http://example.org/a b;touch pwned&x=$(touch pwned2)`touch p3`";
    {
        // The current folder is the checked folder, so any touch that ran would leave its file
        // where the checks below look.
        EngineTest::ScopedCurrentFolder here(folder.Path());
        EXPECT_GT(
            Code(ShellExecuteA(nullptr, "open", link.c_str(), nullptr, nullptr, SW_SHOWNORMAL)),
            32);
        // The opener may still be running when ShellExecuteA returns. Waiting for its done mark
        // inside this scope keeps the current folder in place while it runs, and it also means
        // links.txt is complete before it is read.
        ASSERT_TRUE(EngineTest::WaitForOpener(folder.Path()));
    }
    // The recording starts with the argument count, so this line proves there was exactly one
    // argument and that it equals the whole link.
    EXPECT_EQ(EngineTest::RecordedLinks(folder.Path()), "1\n" + link + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "pwned"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "pwned2"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "p3"));
}

TEST_F(LinkOpening, EightBitLinksReachTheOpenerAsUtf8) {
    TempFolder folder;
    Platform::SetLinkOpenerForTests(EngineTest::WriteRecordingOpener(folder.Path()).string());
    EXPECT_GT(Code(ShellExecuteA(nullptr, "open", "http://example.org/caf\xE9", nullptr, nullptr,
                                 SW_SHOWNORMAL)),
              32);
    ASSERT_TRUE(EngineTest::WaitForOpener(folder.Path()));
    // The single byte 0xE9 in the link arrives at the opener as the two bytes 0xC3 0xA9.
    EXPECT_EQ(EngineTest::RecordedLinks(folder.Path()), "1\nhttp://example.org/caf\xC3\xA9\n");
}

struct EscapeCase {
    std::string text;
    std::string escaped;
};

TEST(UrlEscape, EscapesEverythingButTheUnreservedCharacters) {
    // Only letters, digits and the characters - . _ ~ pass through unchanged. Every other byte,
    // including control bytes, % and each byte of a UTF-8 sequence, becomes %XX in upper-case hex.
    const EscapeCase cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"100%", "100%25"},
        {"a&b=c?d#e/f:g@h+i", "a%26b%3Dc%3Fd%23e%2Ff%3Ag%40h%2Bi"},
        {"\x01\x7F", "%01%7F"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"$(NAME)", "%24%28NAME%29"},
    };
    for (const EscapeCase& c : cases) {
        // Each input byte grows to at most three output bytes, and one more byte holds the
        // terminator, so this buffer is always big enough.
        std::vector<char> buffer(c.text.size() * 3 + 1);
        DWORD size = static_cast<DWORD>(buffer.size());
        ASSERT_EQ(UrlEscapeA(c.text.c_str(), buffer.data(), &size, URL_ESCAPE_PERCENT), S_OK)
            << c.text;
        // On success, size holds the escaped length without the terminator.
        EXPECT_EQ(std::string(buffer.data(), size), c.escaped) << c.text;
    }
}

TEST(UrlEscape, ATooSmallBufferIsLeftAloneAndTheNeededSizeReported) {
    char buffer[8] = "xxxxxxx";
    DWORD size = 7;  // "a%20b%20c" needs 10 with the terminator
    // The call fails with E_POINTER, sets size to the count it needs including the terminator, and
    // does not write the buffer.
    EXPECT_EQ(UrlEscapeA("a b c", buffer, &size, URL_ESCAPE_PERCENT), E_POINTER);
    EXPECT_EQ(size, 10u);
    EXPECT_STREQ(buffer, "xxxxxxx");

    size = 0;
    // A null buffer with size 0 acts as a size query and gets the same answer.
    EXPECT_EQ(UrlEscapeA("a b c", nullptr, &size, URL_ESCAPE_PERCENT), E_POINTER);
    EXPECT_EQ(size, 10u);

    char exact[10];
    size = 10;
    // A buffer of exactly the needed 10 bytes fits, and on success the reported size drops to 9,
    // the length without the terminator.
    EXPECT_EQ(UrlEscapeA("a b c", exact, &size, URL_ESCAPE_PERCENT), S_OK);
    EXPECT_EQ(size, 9u);
    EXPECT_STREQ(exact, "a%20b%20c");

    // A null input and a null size pointer are each refused with E_INVALIDARG.
    EXPECT_EQ(UrlEscapeA(nullptr, exact, &size, 0), E_INVALIDARG);
    EXPECT_EQ(UrlEscapeA("a", exact, nullptr, 0), E_INVALIDARG);
}

struct FolderCase {
    const char* name;
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
    HRESULT result;
    std::wstring path;
};

TEST(ApplicationDataFolder, ComesFromTheBaseDirectoryVariables) {
    // An absolute XDG_DATA_HOME is returned as it stands, with any trailing separator kept. When
    // it is unset, empty or relative, the result is HOME plus /.local/share. UTF-8 bytes are
    // decoded into wide characters. A result longer than MAX_PATH fails with E_FAIL and leaves an
    // empty path.
    const FolderCase cases[] = {
        {"data home", std::string("/data/home"), std::string("/home/u"), S_OK, L"/data/home"},
        {"data home with separator", std::string("/data/home/"), std::string("/home/u"), S_OK,
         L"/data/home/"},
        {"no data home", std::nullopt, std::string("/home/u"), S_OK, L"/home/u/.local/share"},
        {"empty data home", std::string(""), std::string("/home/u"), S_OK, L"/home/u/.local/share"},
        {"relative data home", std::string("rel/share"), std::string("/home/u"), S_OK,
         L"/home/u/.local/share"},
        {"UTF-8 names", std::string("/d/caf\xC3\xA9"), std::nullopt, S_OK, L"/d/caf\u00E9"},
        {"too long", "/" + std::string(MAX_PATH, 'x'), std::string("/home/u"), E_FAIL, L""},
    };
    for (const FolderCase& c : cases) {
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        // The buffer is filled beforehand so the test can see that the call writes it, and that a
        // failed call leaves it empty.
        wchar_t path[MAX_PATH] = L"unchanged";
        EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path),
                  c.result)
            << c.name;
        EXPECT_EQ(std::wstring(path), c.path) << c.name;
    }
}

TEST(ApplicationDataFolder, WithoutHomeVariableTheAccountsHomeIsUsed) {
    ScopedEnv dataHome("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    wchar_t path[MAX_PATH] = {};
    // With HOME unset, the folder comes from the account's home folder, which a test account may
    // not have, so the test skips instead of failing.
    if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
        GTEST_SKIP() << "this account has no home folder";
    const std::wstring found = path;
    EXPECT_EQ(found.front(), L'/');
    // The home path differs from machine to machine, so only its shape is checked: it is absolute
    // and ends in the 13 characters of /.local/share.
    EXPECT_EQ(found.substr(found.size() - 13), L"/.local/share");
}

TEST(ApplicationDataFolder, OtherFoldersAreNotKnown) {
    ScopedEnv home("HOME", std::string("/home/u"));
    wchar_t path[MAX_PATH] = L"x";
    // Any folder other than CSIDL_APPDATA is refused with E_INVALIDARG, and the buffer is set to
    // empty.
    EXPECT_EQ(SHGetFolderPathW(nullptr, 0x0005 /* CSIDL_PERSONAL */, nullptr, 0, path),
              E_INVALIDARG);
    EXPECT_EQ(path[0], L'\0');
    // Adding CSIDL_FLAG_CREATE to CSIDL_APPDATA still finds the folder.
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
    // A null output buffer is refused.
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, nullptr), E_INVALIDARG);
}

}  // namespace
