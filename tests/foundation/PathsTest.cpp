/*
 * Tests the path helpers in Paths.h. They split names and folders, drop extensions and trailing
 * separators, resolve paths against a folder, fold "." and ".." parts, build relative paths and
 * keep the user data folder. Narrow and wide variants are checked against the same tables through
 * WidenString. PathsFolderTest gives each file-system test its own folder under the system
 * temporary folder. It also puts the working folder back afterwards, so a test that changes
 * directory does not affect the next one.
 */
#include "foundation/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "foundation/Strings.h"

namespace {

namespace fs = std::filesystem;

// With the flag set, the name loses its last extension and the folder keeps its trailing
// separator; without it, the name is whole and the separator goes. "/" and "\" both split, so
// "x\y/z.txt" ends at "/". "dir\" without the flag gives an empty name and "dir".
TEST(PathsTest, FileNameAndFolderSplitAtTheLastSeparator) {
    struct Case {
        std::string path;
        bool flag;
        std::string name, dir;
    } cases[] = {
        {"a.b/c.d.png", true, "c.d", "a.b/"},
        {"a.b/c.d.png", false, "c.d.png", "a.b"},
        {"a.b/c", true, "c", "a.b/"},
        {"x\\y/z.txt", false, "z.txt", "x\\y"},
        {"x\\y/z.txt", true, "z", "x\\y/"},
        {"z.txt", true, "z", ""},
        {"z.txt", false, "z.txt", ""},
        {"dir\\", false, "", "dir"},
        {"/z", true, "z", "/"},
        {"", true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + (c.flag ? " (flag)" : ""));
        EXPECT_EQ(Engine::GetFileName(c.path, c.flag), c.name);
        EXPECT_EQ(Engine::GetFileDir(c.path, c.flag), c.dir);
        const std::wstring wide = Engine::WidenString(c.path);
        EXPECT_EQ(Engine::GetFileNameW(wide, c.flag), Engine::WidenString(c.name));
        EXPECT_EQ(Engine::GetFileDirW(wide, c.flag), Engine::WidenString(c.dir));
    }
}

// Only the last extension goes: "a/b.tar.gz" keeps ".tar".
TEST(PathsTest, RemoveExtensionDropsOnlyAFileExtension) {
    struct Case {
        std::string path, result;
    } cases[] = {
        {"pic.png", "pic"},
        {"a/b.tar.gz", "a/b.tar"},
        {"../pic", "../pic"},
        {".hidden", ".hidden"},
        {"a..b", "a..b"},
        {"noext", "noext"},
        {"", ""},
        // A "." in a folder name or starting the file name is no extension.
        {"data.v2/pic", "data.v2/pic"},
        {"data\\.hidden", "data\\.hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Engine::RemoveExtension(c.path), c.result);
    }
}

TEST(PathsTest, RemoveTrailingSlashDropsOneSeparator) {
    EXPECT_EQ(Engine::RemoveTrailingSlash("a/"), "a");
    // Exactly one separator goes, so two trailing backslashes leave one.
    EXPECT_EQ(Engine::RemoveTrailingSlash("a\\\\"), "a\\");
    EXPECT_EQ(Engine::RemoveTrailingSlash("a"), "a");
    EXPECT_EQ(Engine::RemoveTrailingSlash(""), "");
    EXPECT_EQ(Engine::RemoveTrailingSlashW(L"C:\\x\\"), L"C:\\x");
}

// A relative path is joined to the folder with "\", "/" turns into "\", and "." parts drop. A ".."
// removes the part before it, even one from the folder, so "a/../../b" in C:\game gives C:\b.
// Drive-prefixed, rooted and "\\server" paths come back unchanged. An empty folder yields a
// leading "\".
TEST(PathsTest, GetPathFromResolvesAgainstTheFolder) {
    struct Case {
        std::wstring path, folder, result;
    } cases[] = {
        {L"..\\b.png", L"C:\\game\\data", L"C:\\game\\b.png"},
        {L"D:x", L"C:\\game", L"D:x"},
        {L"/abs/./x", L"C:\\game", L"/abs/./x"},
        {L"\\\\server\\x", L"C:\\game", L"\\\\server\\x"},
        {L"", L"C:\\game", L""},
        {L"a", L"C:\\game", L"C:\\game\\a"},
        {L"/", L"C:\\game", L"C:\\game\\"},
        {L"./a//b\\.\\c", L"C:\\game\\", L"C:\\game\\a\\b\\c"},
        {L"a/../../b", L"C:\\game", L"C:\\b"},
        {L"x/a/../b", L"C:/game", L"C:\\game\\x\\b"},
        // A ".." with nothing left to remove stops the folding.
        {L"../../x", L"a", L"a\\..\\..\\x"},
        {L"x", L"/work/x", L"\\work\\x\\x"},
        {L"data\\x", L"", L"\\data\\x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::NarrowString(c.path + L" in " + c.folder));
        EXPECT_EQ(Engine::GetPathFromW(c.path, c.folder), c.result);
    }
    // The narrow form keeps a byte above 0x7F as it is.
    EXPECT_EQ(Engine::GetPathFrom("b/caf\xE9.txt", "data"), "data\\b\\caf\xE9.txt");
}

TEST(PathsTest, NormalizePathFoldsDotComponents) {
    struct Case {
        std::string path, result;
    } cases[] = {
        {"a/./b/../c", "a\\c"},
        {"/x/./y", "x\\y"},
        {"../a/../b", "..\\b"},
        {"a/b/../../c", "c"},
        {"a/../../b", "..\\b"},
        {"..\\..\\a\\.\\b", "..\\..\\a\\b"},
        {".\\a\\.", "a"},
        {"./", ""},
        // Without "./" or ".\" the path is left alone, separators included.
        {"a/b", "a/b"},
        {"a/b/..", "a/b/.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string path = c.path;
        // NormalizePath changes its argument in place and returns a reference to that same string.
        EXPECT_EQ(&Engine::NormalizePath(path), &path);
        EXPECT_EQ(path, c.result);
    }
}

// The result starts with ".\" and gets one "..\" for each folder of `from` past the shared part,
// then the rest of `to`, whose separators are kept ("b/c"). The drive match ignores case, and a
// doubled separator counts as one folder break. With nothing shared the result is empty.
TEST(PathsTest, GetRelativePathClimbsFromTheFolder) {
    struct Case {
        std::wstring from, to, result;
    } cases[] = {
        {L"C:\\game\\data\\", L"C:\\game\\images\\a.png", L".\\..\\images\\a.png"},
        {L"c:\\GAME\\data\\", L"C:\\game\\data\\a.png", L".\\a.png"},
        {L"C:\\game\\a\\b\\", L"C:\\game\\x.png", L".\\..\\..\\x.png"},
        {L"C:\\game\\a\\\\b\\", L"C:\\game\\x", L".\\..\\..\\x"},
        {L"/work/a/", L"/work/b/c", L".\\..\\b/c"},
        {L"C:\\game\\", L"C:\\game\\", L".\\"},
        {L"C:\\game\\data\\", L"C:\\game\\data2\\x.png", L".\\..\\data2\\x.png"},
        // Folders that share only the start of a name are different folders.
        {L"C:\\game\\data2\\", L"C:\\game\\data\\x.png", L".\\..\\data\\x.png"},
        {L"D:\\x\\", L"C:\\x", L""},
        {L"ab", L"ac", L""},
        {L"", L"C:\\x", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Engine::NarrowString(c.from + L" -> " + c.to));
        EXPECT_EQ(Engine::GetRelativePath(c.from, c.to), c.result);
    }
}

TEST(PathsTest, UserDataFolderEndsInASeparator) {
    // A missing trailing separator is added, an existing "/" is kept, and an empty folder stays
    // empty.
    Engine::SetUserDataFolder(L"C:\\Users\\me\\Game");
    EXPECT_EQ(Engine::GetUserDataFolder(), L"C:\\Users\\me\\Game\\");
    Engine::SetUserDataFolder(L"/home/me/");
    EXPECT_EQ(Engine::GetUserDataFolder(), L"/home/me/");
    Engine::SetUserDataFolder(L"");
    EXPECT_EQ(Engine::GetUserDataFolder(), L"");
}

// A fresh folder under the system's temporary folder; the current folder is
// restored afterwards.
class PathsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = fs::current_path();
        // canonical resolves links in the temporary path, so comparisons with GetWorkingDirectory
        // see the same form. The random suffix gives each run its own folder.
        root_ = fs::canonical(fs::temp_directory_path()) /
                ("paths_test_" + std::to_string(std::random_device()()));
        fs::create_directories(root_);
    }
    void TearDown() override {
        // The working folder is restored before removal, because a test may have moved into root_
        // or below it.
        fs::current_path(saved_);
        std::error_code ignored;
        // The error_code form keeps a failed removal from throwing out of TearDown.
        fs::remove_all(root_, ignored);
    }
    static std::wstring Wide(const fs::path& path) { return Engine::WidenString(path.string()); }
    // The form GetPathFromW gives a folder: "\" separators.
    static std::wstring Backslashed(const fs::path& path) {
        std::wstring text = Wide(path);
        for (wchar_t& c : text)
            if (c == L'/') c = L'\\';
        return text;
    }

    fs::path saved_, root_;
};

TEST_F(PathsFolderTest, WorkingDirectoryHasNoLengthLimit) {
    fs::path deep = root_;
    // Eight levels of 50 characters plus separators add 408 characters beyond root_.
    for (int i = 0; i < 8; ++i) deep /= std::string(50, char('a' + i));
    fs::create_directories(deep);
    fs::current_path(deep);
    ASSERT_GT(deep.string().size(), 400u);
    EXPECT_EQ(Engine::GetWorkingDirectory(), Wide(deep));
    // MakeAbsolutePath joins with "\", which is why the expected folder is converted with
    // Backslashed. A rooted path is returned unchanged.
    EXPECT_EQ(Engine::MakeAbsolutePath(L"data/x"), Backslashed(deep) + L"\\data\\x");
    EXPECT_EQ(Engine::MakeAbsolutePath(L"/etc/x"), L"/etc/x");
}

TEST_F(PathsFolderTest, MakeAbsolutePathKeepsThePathWhenTheFolderIsUnreadable) {
    const fs::path gone = root_ / "gone";
    fs::create_directories(gone);
    fs::current_path(gone);
    // Removing the current folder makes it unreadable. GetWorkingDirectory then gives "", and
    // MakeAbsolutePath returns its input as it was.
    fs::remove(gone);
    EXPECT_EQ(Engine::GetWorkingDirectory(), L"");
    EXPECT_EQ(Engine::MakeAbsolutePath(L"data/x"), L"data/x");
}

TEST_F(PathsFolderTest, MakeDirectoriesCreatesEveryFolderAlongThePath) {
    // Mixed separators are accepted, and a relative path is created under the working folder.
    Engine::MakeDirectories(Wide(root_) + L"\\a\\b/c");
    EXPECT_TRUE(fs::is_directory(root_ / "a" / "b" / "c"));
    // Existing folders and a trailing separator are fine.
    Engine::MakeDirectories(Wide(root_) + L"\\a\\b\\d\\");
    EXPECT_TRUE(fs::is_directory(root_ / "a" / "b" / "d"));
    fs::current_path(root_);
    Engine::MakeDirectories(L"rel\\x");
    EXPECT_TRUE(fs::is_directory(root_ / "rel" / "x"));
}

}  // namespace
