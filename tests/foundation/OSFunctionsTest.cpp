/*
 * Exercises the platform wrappers for the working folder, folder creation, file deletion and file
 * opening, each inside a fresh temporary folder. Wide paths are built from the narrow
 * std::filesystem path. The tests show that backslashes act as separators, that names match
 * ignoring case, and that wide names reach the disk as UTF-8. TearDown restores the process folder
 * and removes the temporary tree.
 */
#include "foundation/OSFunctions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "foundation/Strings.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder; the current folder is
// restored afterwards.
class OSFunctionsTest : public ::testing::Test {
protected:
    // The current folder is saved first so TearDown can restore it after a test changes folder.
    void SetUp() override {
        saved_ = fs::current_path();
        // canonical resolves the temporary folder, so root_ compares equal to what
        // fs::current_path reports later; the random suffix keeps separate runs apart.
        root_ = fs::canonical(fs::temp_directory_path()) /
                ("os_functions_test_" + std::to_string(std::random_device()()));
        fs::create_directories(root_);
    }
    void TearDown() override {
        // The folder is left before removal, and the error code keeps a failed cleanup from
        // throwing.
        fs::current_path(saved_);
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    static std::wstring Wide(const fs::path& path) { return Engine::WidenString(path.string()); }
    // Reads to end of file in 64-byte pieces and closes the handle, so callers must not close it
    // again.
    static std::string ReadAll(FILE* file) {
        std::string text;
        char buffer[64];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, n);
        std::fclose(file);
        return text;
    }

    fs::path saved_, root_;
};

TEST_F(OSFunctionsTest, CurrentFolderRoundTrips) {
    ASSERT_TRUE(Engine::SetWorkingFolder(Wide(root_)));
    const std::wstring expected = Wide(root_);

    wchar_t small[4];
    // A buffer that is too small gets back the size needed including the terminator; a large
    // enough buffer gets back the length without it.
    const uint32_t needed = Engine::GetWorkingFolder(4, small);
    EXPECT_EQ(needed, expected.size() + 1);
    std::vector<wchar_t> buffer(needed);
    EXPECT_EQ(Engine::GetWorkingFolder(needed, buffer.data()), expected.size());
    EXPECT_EQ(std::wstring(buffer.data()), expected);

    EXPECT_EQ(Engine::GetWorkingFolderCrt(buffer.data(), int(needed)), buffer.data());
    EXPECT_EQ(std::wstring(buffer.data()), expected);
    // The CRT-style form returns the buffer on success and nullptr when the size leaves no room
    // for the terminator.
    EXPECT_EQ(Engine::GetWorkingFolderCrt(buffer.data(), int(needed) - 1), nullptr);

    ASSERT_TRUE(Engine::MakeFolder(Wide(root_ / "sub")));
    // ChangeDirectory returns 0 on success and resolves "sub" against the current folder.
    EXPECT_EQ(Engine::ChangeDirectory(L"sub"), 0);
    EXPECT_EQ(fs::current_path(), root_ / "sub");
    EXPECT_NE(Engine::ChangeDirectory(L"missing"), 0);
    EXPECT_FALSE(Engine::SetWorkingFolder(Wide(root_ / "missing")));
    // A failed SetWorkingFolder leaves the current folder unchanged.
    EXPECT_EQ(fs::current_path(), root_ / "sub");
}

TEST_F(OSFunctionsTest, MakeFolderAndDeleteFileReportFailure) {
    const std::wstring folder = Wide(root_) + L"\\made";
    EXPECT_TRUE(Engine::MakeFolder(folder));
    EXPECT_TRUE(fs::is_directory(root_ / "made"));
    // MakeFolder fails when the folder already exists, when the name is empty, or when a parent is
    // missing, so it creates one level only.
    EXPECT_FALSE(Engine::MakeFolder(folder));
    EXPECT_FALSE(Engine::MakeFolder(L""));
    EXPECT_FALSE(Engine::MakeFolder(Wide(root_) + L"\\no\\such\\parent"));

    std::ofstream(root_ / "made" / "file.bin") << "x";
    // DeleteFileAt accepts backslash separators and fails for a file already gone or for an empty
    // name.
    EXPECT_TRUE(Engine::DeleteFileAt(folder + L"\\file.bin"));
    EXPECT_FALSE(fs::exists(root_ / "made" / "file.bin"));
    EXPECT_FALSE(Engine::DeleteFileAt(folder + L"\\file.bin"));
    EXPECT_FALSE(Engine::DeleteFileAt(L""));
}

TEST_F(OSFunctionsTest, OpenFileNarrowResolvesAgainstTheCurrentFolder) {
    fs::current_path(root_);
    ASSERT_TRUE(Engine::MakeFolder(L"sub"));
    FILE* out = Engine::OpenFileNarrow("sub\\note.txt", "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("hello", out);
    std::fclose(out);
    EXPECT_TRUE(fs::exists(root_ / "sub" / "note.txt"));

    // The "." and ".." steps resolve, and forward slashes work as well as backslashes.
    FILE* in = Engine::OpenFileNarrow("./sub/../sub/note.txt", "rb");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(ReadAll(in), "hello");
    EXPECT_EQ(Engine::OpenFileNarrow("sub\\missing.txt", "rb"), nullptr);
    EXPECT_EQ(Engine::OpenFileNarrow("", "rb"), nullptr);
}

TEST_F(OSFunctionsTest, PathsMatchIgnoringCaseWithBackslashes) {
    fs::create_directories(root_ / "Data");
    std::ofstream(root_ / "Data" / "Level.TXT") << "level";
    // The file on disk is Data/Level.TXT, and both the absolute wide lookup and the relative
    // narrow lookup find it ignoring case.
    FILE* absolute = Engine::OpenFileWidePath(Wide(root_) + L"\\data\\level.txt", L"rb");
    ASSERT_NE(absolute, nullptr);
    EXPECT_EQ(ReadAll(absolute), "level");

    fs::current_path(root_);
    FILE* relative = Engine::OpenFileNarrow("DATA\\LEVEL.txt", "rb");
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(ReadAll(relative), "level");
}

TEST_F(OSFunctionsTest, WideNamesReachTheSystemAsUtf8) {
    FILE* out = Engine::OpenFileWidePath(Wide(root_) + L"\\caf\x00E9\x20AC.txt", L"wb");
    ASSERT_NE(out, nullptr);
    std::fclose(out);
    // Each wide character becomes its UTF-8 bytes: two for U+00E9 and three for U+20AC.
    EXPECT_TRUE(fs::exists(root_ / "caf\xC3\xA9\xE2\x82\xAC.txt"));

    // A narrow name's bytes widen one to one: byte E9 is the character U+00E9.
    std::ofstream(root_ / "caf\xC3\xA9.txt") << "latin";
    fs::current_path(root_);
    // Byte E9 widens to U+00E9, which reaches the disk as C3 A9 and so finds the file written
    // above.
    FILE* in = Engine::OpenFileNarrow("caf\xE9.txt", "rb");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(ReadAll(in), "latin");
}

}  // namespace
