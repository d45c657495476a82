/*
 * Checks that NormalizePakPath turns a name into the upper-case, backslash-separated form used for
 * pak lookups, or reports a miss. The Normalize helper passes a buffer of kPakPathBufferSize and
 * maps a false return to "<miss>", so every expectation is a plain string. One test runs a table
 * of inputs. The other runs a lookup from a working folder too deep for the current folder to be
 * read.
 */
#include "foundation/PakPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/OSFunctions.h"
#include "foundation/PakTestFiles.h"
#include "foundation/Paths.h"
#include "foundation/Strings.h"

namespace {

// The lookup form, or "<miss>" when there is none.
std::string Normalize(const std::string& name) {
    char out[Engine::kPakPathBufferSize];
    return Engine::NormalizePakPath(name.c_str(), out) ? std::string(out) : "<miss>";
}

// The table shows the rules. "/" becomes "\", runs of separators collapse to one, and letters go
// upper case. "X\.." folds only when a separator stays before it, so "A\..\B" misses while
// "\A\..\B" gives "\B". A ".." that would climb past the start also misses. Length is counted
// after folding: 253 x's plus "/////y" become 255 characters and fit, while 254 become 256 and
// miss.
TEST(PakPath, NormalisationTable) {
    struct Case {
        std::string input, expected;
    } cases[] = {
        {"images/a.png", "IMAGES\\A.PNG"},
        {".\\IMAGES\\A.PNG", "IMAGES\\A.PNG"},
        {"Images\\\\a.png", "IMAGES\\A.PNG"},
        {"a//\\/b", "A\\B"},
        {"A\\B\\..\\C", "A\\C"},
        {"a/b/c/../../d", "A\\D"},
        {"\\A\\..\\B", "\\B"},
        {"A\\..\\B", "<miss>"},
        {"a/../../b", "<miss>"},
        {"A\\.\\B", "A\\.\\B"},
        {"..\\A", "..\\A"},
        {"./a", ".\\A"},
        {"", ""},
        {"Z:\\not\\here", "Z:\\NOT\\HERE"},
        {std::string(255, 'x'), std::string(255, 'X')},
        {std::string(256, 'x'), "<miss>"},
        {std::string(254, 'x') + "/////y", "<miss>"},
        {std::string(253, 'x') + "/////y", std::string(253, 'X') + "\\Y"},
    };
    for (const Case& c : cases) EXPECT_EQ(Normalize(c.input), c.expected) << c.input;
}

// The current folder is only dropped from a name when it can be read.
TEST(PakPath, UnreadableCurrentFolderIsSkipped) {
    const std::wstring saved = Engine::GetWorkingDirectory();
    ASSERT_FALSE(saved.empty());
    PakTest::TempFolder folder;
    // Deeper than the 256-unit buffer the current folder is read into.
    std::filesystem::path deep = folder.Path();
    // Thirty levels of "deep-folder" plus separators add 360 units on top of the temporary
    // folder's own path.
    for (int i = 0; i < 30; ++i) deep /= "deep-folder";
    std::filesystem::create_directories(deep);
    ASSERT_EQ(Engine::ChangeDirectory(Engine::StringToWString(deep.string())), 0);
    const std::string result = Normalize("C:\\data\\file.txt");
    // The old folder is restored before the result is checked, so a failed expectation does not
    // leave later tests inside the deep folder.
    ASSERT_EQ(Engine::ChangeDirectory(saved), 0);
    // The absolute name comes back only upper-cased, so the unreadable current folder did not turn
    // the lookup into a miss.
    EXPECT_EQ(result, "C:\\DATA\\FILE.TXT");
}

}  // namespace
