/*
 * Exercises the engine's free OS helper functions: URL escaping, opening web links and mail
 * drafts, finding the user data root, naming the executable and its folder, the system version
 * check and the narrow-text message box. Link tests install a recording opener that writes each
 * link it is given into a temporary folder; a test waits for that record and then reads it back.
 * The data root tests fix XDG_DATA_HOME and HOME through scoped variables and mark shell libraries
 * absent one by one. Fixtures reset the opener and the module state in TearDown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/OSFreeFunctions.h"
#include "platform/WinTestSupport.h"
#include "platform/win32/PathEncoding.h"
#include "platform/win32/WinMessageBox.h"
#include "platform/win32/WinModules.h"
#include "platform/win32/WinShell.h"

namespace {

using EngineTest::ScopedEnv;
using EngineTest::TempFolder;

struct EscapeCase {
    std::string text;
    std::string escaped;
};

TEST(EscapeUrl, EscapesAllButUnreservedCharactersAtAnyLength) {
    // The cases show letters, digits and -_.~ passing through while every other byte, including
    // "%" and each byte of a multi-byte UTF-8 character, becomes %XX in upper-case hex.
    const EscapeCase cases[] = {
        {"", ""},
        {"Tell-a_friend.~", "Tell-a_friend.~"},
        {"Hi there & welcome!", "Hi%20there%20%26%20welcome%21"},
        {"50% off", "50%25%20off"},
        {"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"},
        // Far beyond the 2084 characters a fixed buffer would hold.
        {std::string(3000, ' '),
         [] {
             std::string out;
             for (int i = 0; i < 3000; ++i) out += "%20";
             return out;
         }()},
    };
    for (const EscapeCase& c : cases)
        EXPECT_EQ(Engine::EscapeUrl(c.text), c.escaped) << c.text.substr(0, 40);
}

class Links : public ::testing::Test {
protected:
    void SetUp() override {
        // The recording opener is a file written into the test's own folder, and its path is
        // handed to the platform layer.
        Platform::SetLinkOpenerForTests(EngineTest::WriteRecordingOpener(mFolder.Path()).string());
    }
    void TearDown() override { Platform::SetLinkOpenerForTests(""); }

    TempFolder mFolder;
};

TEST_F(Links, WebLinksOpenAndOthersAreRefused) {
    EXPECT_TRUE(Engine::OpenUrl("https://example.org/more-games"));
    // Waiting here means the final read sees the accepted link before the three refused calls are
    // checked.
    ASSERT_TRUE(EngineTest::WaitForOpener(mFolder.Path()));
    EXPECT_FALSE(Engine::OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(Engine::OpenUrl("C:\\Windows\\notepad.exe"));
    EXPECT_FALSE(Engine::OpenUrl(""));
    // The record names only the https link; the file URL, the drive path and the empty string
    // never reached the opener.
    EXPECT_EQ(EngineTest::RecordedLinks(mFolder.Path()), "1\nhttps://example.org/more-games\n");
}

TEST_F(Links, AMailDraftCarriesTheEscapedSubjectAndBody) {
    // The draft has no address; subject and body are both escaped, so the newline becomes %0A and
    // the body URL's own :, /, ? and = are escaped as well.
    Engine::OpenMailDraft("Hi & bye", "Play it: http://x.org/?a=1\nNow!");
    ASSERT_TRUE(EngineTest::WaitForOpener(mFolder.Path()));
    EXPECT_EQ(EngineTest::RecordedLinks(mFolder.Path()),
              "1\nmailto:?subject=Hi%20%26%20bye"
              "&body=Play%20it%3A%20http%3A%2F%2Fx.org%2F%3Fa%3D1%0ANow%21\n");
}

TEST(OpenUrl, FailsWhenTheOpenerCannotStart) {
    // A path with no program behind it makes OpenUrl return false; the opener is then reset for
    // later tests.
    Platform::SetLinkOpenerForTests("/nonexistent/opener");
    EXPECT_FALSE(Engine::OpenUrl("http://example.org/"));
    Platform::SetLinkOpenerForTests("");
}

class UserDataRoot : public ::testing::Test {
protected:
    // After each test no shell library may still count as loaded: both load counts must be back to
    // zero.
    void TearDown() override {
        Platform::SetModuleAbsent("shell32.dll", false);
        Platform::SetModuleAbsent("shfolder.dll", false);
        EXPECT_EQ(Platform::ModuleLoadCount("shell32.dll"), 0);
        EXPECT_EQ(Platform::ModuleLoadCount("shfolder.dll"), 0);
    }
    // The trailing slash is there to check that it is trimmed from the result.
    ScopedEnv mDataHome{"XDG_DATA_HOME", std::string("/data/home/")};
    ScopedEnv mHome{"HOME", std::string("/home/player")};
};

TEST_F(UserDataRoot, IsTheApplicationDataFolderWithoutItsTrailingSeparator) {
    // "/data/home/" comes back as "/data/home".
    EXPECT_EQ(Engine::GetUserDataRoot(), L"/data/home");
}

TEST_F(UserDataRoot, TheOlderShellLibraryServesWhenTheNewerIsAbsent) {
    Platform::SetModuleAbsent("shell32.dll", true);
    EXPECT_EQ(Engine::GetUserDataRoot(), L"/data/home");
}

// An empty root would put the user's files under "/": the home folder's
// data folder serves instead.
TEST_F(UserDataRoot, WithoutAnyShellLibraryTheHomeDataFolderServes) {
    Platform::SetModuleAbsent("shell32.dll", true);
    Platform::SetModuleAbsent("shfolder.dll", true);
    // The fallback is HOME followed by "/.local/share".
    EXPECT_EQ(Engine::GetUserDataRoot(), L"/home/player/.local/share");
    ScopedEnv noHome("HOME", std::nullopt);
    // With HOME unset as well, the result is empty.
    EXPECT_EQ(Engine::GetUserDataRoot(), L"");
}

TEST(Executable, NameAndFolderComeFromItsPath) {
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe");
    // The name has no folder part; the folder matches the parent of /proc/self/exe converted from
    // UTF-8.
    EXPECT_EQ(Engine::GetExecutableName(), L"app_tests");
    EXPECT_EQ(Engine::GetExecutableFolder(), Platform::Utf8ToWide(path.parent_path().string()));
}

TEST(SystemVersion, IsNewer) {
    // Called twice to check the answer stays the same on a second call.
    EXPECT_TRUE(Engine::IsNewerWindows());
    EXPECT_TRUE(Engine::IsNewerWindows());
}

TEST(ShowMessageBoxA, AnswersOk) {
    ScopedEnv driver("SDL_VIDEODRIVER", std::string("offscreen"));
    testing::internal::CaptureStderr();
    // With the offscreen driver the box's caption and text are written to stderr as "caption:
    // text", and the call answers IDOK.
    EXPECT_EQ(Engine::ShowMessageBoxA(nullptr, "text", "caption", MB_ICONWARNING), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "caption: text\n");
}

}  // namespace
