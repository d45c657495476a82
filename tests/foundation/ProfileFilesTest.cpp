/*
 * Tests ProfileManager and ProfileArchive against real files in the ProfileFolderTest fixture
 * folder. A stored version-5 file must load, and a fresh save must write the same bytes. Damaged
 * files must be listed in one of three ways, never opened, never changed and never have their slot
 * reused. Failed writes must keep the old file, ids containing path parts must be refused, and no
 * operation may move the working folder. The ProfileArchive tests round-trip keys and values
 * through in-memory XML text without touching the disk.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <regex>

#include "ProfileTestSupport.h"
#include "foundation/CurrentProfile.h"
#include "foundation/ProfileArchive.h"
#include "platform/win32/WinFileOps.h"

namespace {

using Engine::PlayerProfile;
using Engine::ProfileArchive;
using Engine::ProfileManager;
using ProfileTest::ProfileFolderTest;
namespace fs = std::filesystem;

using ProfileFilesTest = ProfileFolderTest;

std::string Golden() {
    // Reads the stored file as raw bytes; a missing file gives an empty string, and the tests then
    // fail on comparison.
    std::ifstream in(std::string(TEST_DATA_DIR) + "/profiles/version5.xml", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(ProfileFilesTest, AFileOfArchiveVersion5Loads) {
    WriteFile("Profile_01.xml", Golden());
    // The profile is listed by the name stored inside the file, not by its file name.
    manager_->ScanProfiles();
    EXPECT_EQ(ListedNames(), std::vector<std::wstring>{L"Zo\u00EB"});
    std::shared_ptr<PlayerProfile> profile;
    ASSERT_TRUE(manager_->OpenProfile(profile, L"Zo\u00EB"));
    std::wstring volume, title;
    // The volume, written with SetFloat in the next test, reads back through GetWString as the
    // text "0.75".
    EXPECT_TRUE(profile->GetWString("MusicVolume", &volume, L""));
    EXPECT_TRUE(profile->GetWString("Title", &title, L""));
    EXPECT_EQ(volume, L"0.75");
    EXPECT_EQ(title, L"Caf\u00E9 & \u20AC");
}

TEST_F(ProfileFilesTest, WrittenFilesKeepTheStoredLayout) {
    PlayerProfile profile;
    profile.SetName(L"Zo\u00EB");
    profile.SetWString("Title", L"Caf\u00E9 & \u20AC");
    profile.SetFloat("MusicVolume", 0.75f);
    // The id picks the file, so "Profile_01" is saved as Profile_01.xml.
    profile.SetId("Profile_01");
    ASSERT_TRUE(manager_->SaveProfile(profile));
    // Only the archive version of the installed library may differ.
    const std::regex version(
        "(<boost_serialization signature=\"serialization::archive\" "
        "version=\")[0-9]+\"");
    // "$01" is read as group 1 followed by a literal "5", so only the version digits change before
    // the comparison.
    EXPECT_EQ(std::regex_replace(ReadFile("Profile_01.xml"), version, "$015\""), Golden());
}

// A damaged file is never changed, and its index is never given to a new profile.
TEST_F(ProfileFilesTest, DamagedFilesGiveOneOfThreeOutcomes) {
    // NotListed means the file is skipped. ListedUnderFileName means it appears under its file
    // name. ListedButWontOpen means it appears under its stored name but cannot be opened.
    enum Outcome { NotListed, ListedUnderFileName, ListedButWontOpen };
    struct Case {
        const char* label;
        std::string bytes;  // empty with `folder`
        bool folder;
        Outcome outcome;
    };
    const std::string good = ProfileFile(L"Ann", {{"level", L"3"}});
    const size_t name = good.find("<name>");
    std::string invalidUtf8 = good;
    // "<name>" is six characters long, so the first character of the name is replaced by a byte
    // that is not valid UTF-8.
    invalidUtf8.replace(name + 6, 1, "\xFF");
    const Case cases[] = {
        {"a folder where the file should be", "", true, NotListed},
        {"name entry cut off", good.substr(0, name + 8), false, NotListed},
        {"markup inside the name", good.substr(0, name) + "<name>A<b>n</b>n</name>", false,
         NotListed},
        {"name entry not UTF-8", invalidUtf8, false, NotListed},
        {"truncated inside the header", good.substr(0, 60), false, ListedUnderFileName},
        {"empty", "", false, ListedUnderFileName},
        {"wrong root",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\n"
         "<!DOCTYPE boost_serialization>\n<settings signature=\"serialization::archive\" "
         "version=\"5\">\n<name>Ann</name>\n</settings>\n",
         false, ListedUnderFileName},
        {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18), false,
         ListedUnderFileName},
        {"truncated after the name", good.substr(0, good.find("<Vars")), false, ListedButWontOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The folder is emptied so each case starts from only its own two files.
        for (const auto& entry : fs::directory_iterator(root_)) fs::remove_all(entry.path());
        if (c.folder)
            fs::create_directory(Path("Profile_01.xml"));
        else
            WriteFile("Profile_01.xml", c.bytes);
        WriteFile("Profile_02.xml", ProfileFile(L"Bob"));
        const auto before = Snapshot();

        // Loading the settings also scans the profiles, so the listed names can be checked right
        // after.
        manager_->LoadGlobalProfile();
        const std::wstring listedName =
            c.outcome == ListedUnderFileName ? L"Profile_01.xml" : L"Ann";
        std::vector<std::wstring> expected{L"Bob"};
        if (c.outcome != NotListed) expected.insert(expected.begin(), listedName);
        EXPECT_EQ(ListedNames(), expected);

        std::shared_ptr<PlayerProfile> loaded;
        EXPECT_FALSE(manager_->LoadProfile(loaded, "Profile_01"));
        EXPECT_FALSE(manager_->OpenProfile(loaded, listedName));
        EXPECT_EQ(loaded, nullptr);
        // Failed loads by id and by name leave the pointer null and change no file.
        EXPECT_EQ(Snapshot(), before);

        ASSERT_TRUE(manager_->CreateProfile(L"Newcomer"));
        ASSERT_NE(manager_->FindProfileIndex(L"Newcomer"), nullptr);
        EXPECT_EQ(manager_->FindProfileIndex(L"Newcomer")->mIndex, 2);
        // The only new entry is Profile_03.xml, so the new profile skips the damaged file's slot
        // 01.
        auto after = Snapshot();
        after.erase("Profile_03.xml");
        EXPECT_EQ(after, before);
    }
}

TEST_F(ProfileFilesTest, AFailedWriteLeavesThePreviousFileAsItWas) {
    ASSERT_TRUE(manager_->CreateProfile(L"Ann"));
    std::shared_ptr<PlayerProfile> ann;
    ASSERT_TRUE(manager_->OpenProfile(ann, L"Ann"));
    ann->SetInt("level", 3);
    ASSERT_TRUE(manager_->SaveProfile(*ann));
    const std::string previous = ReadFile("Profile_01.xml");
    // A 20000-character value makes the new file far larger than the old one plus 100 bytes, so
    // the size limit trips part-way through.
    ann->SetWString("journal", std::wstring(20000, L'x'));

    struct Case {
        const char* label;
        std::function<void()> arrange, restore;
        int error;  // the reason the store gives, as an error number
    };
    const Case cases[] = {
        {"the disk fills part-way",
         [&] { Platform::SetFileSizeLimitForTests(static_cast<int64_t>(previous.size()) + 100); },
         [] { Platform::SetFileSizeLimitForTests(-1); }, EFBIG},
        {"a folder stands where the temporary file goes",
         [&] { fs::create_directory(Path("Profile_01.xml.tmp")); },
         [&] { fs::remove(Path("Profile_01.xml.tmp")); }, EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.arrange();
        // The snapshot is taken after arrange, so a folder placed at the temporary path counts as
        // part of the state that must survive.
        const auto before = Snapshot();
        const bool saved = manager_->SaveProfile(*ann);
        const auto after = Snapshot();
        c.restore();
        EXPECT_FALSE(saved);
        // GetLastWriteError holds the strerror text of the failure, and it goes back to "" after
        // the next successful save.
        EXPECT_EQ(manager_->GetLastWriteError(), std::strerror(c.error));
        EXPECT_EQ(after, before);
        EXPECT_EQ(ReadFile("Profile_01.xml"), previous);
    }
    ASSERT_TRUE(manager_->SaveProfile(*ann));
    EXPECT_EQ(manager_->GetLastWriteError(), "");
}

TEST_F(ProfileFilesTest, AProfileFileThatIsAFolderIsNotReplaced) {
    fs::create_directory(Path("globalcfg.xml"));
    manager_->LoadGlobalProfile();
    const auto before = Snapshot();
    // The unreadable settings are set aside first, so the save goes through.
    EXPECT_TRUE(manager_->Save());
    // The settings folder is renamed with an ".unreadable" suffix, and a regular file is written
    // in its place.
    EXPECT_TRUE(fs::is_directory(Path("globalcfg.xml.unreadable")));
    EXPECT_TRUE(fs::is_regular_file(Path("globalcfg.xml")));

    PlayerProfile stray;
    stray.SetId("Profile_04");
    fs::create_directory(Path("Profile_04.xml"));
    // For a profile file the folder is kept, the save fails, and no temporary file is left behind.
    EXPECT_FALSE(manager_->SaveProfile(stray));
    EXPECT_TRUE(fs::is_directory(Path("Profile_04.xml")));
    EXPECT_FALSE(fs::exists(Path("Profile_04.xml.tmp")));
}

TEST_F(ProfileFilesTest, IdsThatArePathsAreRefused) {
    fs::create_directories(root_ / "sub");
    WriteFile("sub/x.xml", ProfileFile(L"Hidden"));
    PlayerProfile profile;
    std::shared_ptr<PlayerProfile> loaded;
    // Ids with "/", "\", ".." or a drive prefix are refused for both reading and writing, so
    // sub/x.xml is never read and nothing new is written.
    for (const char* id : {"sub/x", "sub\\x", "../x", "C:x"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(manager_->LoadProfile(loaded, id));
        EXPECT_FALSE(manager_->WriteProfile(profile, id));
    }
    EXPECT_EQ(Snapshot().size(), 2u);
}

TEST_F(ProfileFilesTest, NoOperationChangesTheWorkingFolder) {
    const fs::path elsewhere = root_ / "elsewhere";
    fs::create_directory(elsewhere);
    // The working folder moves to an empty subfolder, so any step that wrote relative to it would
    // leave a file there.
    fs::current_path(elsewhere);
    // Fixture paths point into root_, which keeps the working folder empty.
    WriteFile("Profile_05.xml", "garbage");
    fs::create_directory(Path("Profile_06.xml"));
    std::shared_ptr<PlayerProfile> profile;
    std::wstring name;
    // The steps run in order and share state. "create a listed name" repeats a name that already
    // exists, and "delete missing" deletes one that is already gone.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"load settings", [&] { manager_->LoadGlobalProfile(); }},
        {"save settings", [&] { manager_->Save(); }},
        {"create", [&] { Engine::CreateAndSelectProfile(L"Ann"); }},
        {"create a listed name", [&] { manager_->CreateProfile(L"Ann"); }},
        {"save current", [&] { Engine::SaveCurrentProfile(); }},
        {"last used", [&] { manager_->LoadCurrentProfile(&name); }},
        {"open damaged", [&] { manager_->OpenProfile(profile, L"Profile_05.xml"); }},
        {"open missing", [&] { manager_->LoadProfile(profile, "Profile_09"); }},
        {"read a folder", [&] { manager_->ReadProfileName("Profile_06.xml", &name); }},
        {"scan", [&] { manager_->ScanProfiles(); }},
        {"delete", [&] { Engine::DeleteProfileByName(L"Ann"); }},
        {"delete missing", [&] { Engine::DeleteProfileByName(L"Ann"); }},
    };
    for (const auto& step : steps) {
        step.second();
        EXPECT_EQ(fs::current_path(), elsewhere) << step.first;
        EXPECT_TRUE(fs::is_empty(elsewhere)) << step.first;
    }
    EXPECT_TRUE(fs::exists(Path("globalcfg.xml")));
    // The fixture's saved folder is restored here, since this test moved the working folder
    // itself.
    fs::current_path(savedFolder_);
}

TEST(ProfileArchiveTest, AnyKeyAndValueSurvivesASaveAndALoad) {
    // Keys are arbitrary byte strings, including an embedded NUL, markup characters and blanks at
    // both ends.
    const std::string keys[] = {
        "plain",
        std::string("a\0b", 3),
        "caf\xC3\xA9",
        "\xFF\xFE",
        "caf\xE9",
        "\xED\xA0\x80",
        "\xC0\x80",
        "\xF4\x90\x80\x80",
        "<&>\"'",
        "\xE2\x82",
        "\xF0\x9F\x98\x80",
        " spaced ",
    };
    // Values include an embedded NUL, a lone surrogate unit, the highest code point, markup and
    // entity-like text, and control characters. Each value pairs with the key at the same
    // position.
    const std::wstring values[] = {
        L"",           std::wstring(L"x\0y", 3),
        L"\U0010FFFF", std::wstring(1, wchar_t(0xD800)),
        L"  lead",     L"]]>",
        L"&#65;",      L"\r\n\t",
        L"\u20AC",     L"<second>",
        L"\x7F\x80",   L"z",
    };
    PlayerProfile profile;
    // The explicit length keeps the leading NUL from ending the name.
    profile.SetName(std::wstring(L"\0name\x01", 6));
    for (size_t i = 0; i < std::size(keys); ++i) profile.SetWString(keys[i], values[i]);
    std::string bytes;
    ASSERT_TRUE(ProfileArchive::Write(profile, bytes));
    PlayerProfile loaded;
    ASSERT_TRUE(ProfileArchive::ReadProfile(bytes, loaded));
    EXPECT_EQ(loaded.GetName(), profile.GetName());
    for (size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(i);
        std::wstring value;
        // The "absent" default would show up if a key were lost in the round trip.
        EXPECT_TRUE(loaded.GetWString(keys[i], &value, L"absent"));
        EXPECT_EQ(value, values[i]);
    }
    // UTF-8 keys are stored as the text they spell.
    EXPECT_NE(bytes.find("<first>caf\xC3\xA9</first>"), std::string::npos);
}

TEST(ProfileArchiveTest, ReadsNamesAndProfilesFromText) {
    PlayerProfile profile;
    profile.SetName(L"Ann");
    profile.SetWString("k", L"v");
    std::string bytes;
    ASSERT_TRUE(ProfileArchive::Write(profile, bytes));
    // Write starts its output with the XML declaration, matching the stored layout.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>", 0), 0u);

    std::wstring name = L"kept";
    EXPECT_EQ(ProfileArchive::ReadName(bytes, name), ProfileArchive::NameResult::Read);
    EXPECT_EQ(name, L"Ann");
    name = L"kept";
    EXPECT_EQ(ProfileArchive::ReadName("", name), ProfileArchive::NameResult::BadHeader);
    // Seven characters past "<name>" start leaves only "A", so the name is cut off and reported as
    // BadName. On failure the name argument keeps "kept".
    EXPECT_EQ(ProfileArchive::ReadName(bytes.substr(0, bytes.find("<name>") + 7), name),
              ProfileArchive::NameResult::BadName);
    EXPECT_EQ(name, L"kept");

    PlayerProfile loaded;
    ASSERT_TRUE(ProfileArchive::ReadProfile(bytes, loaded));
    std::wstring value;
    EXPECT_TRUE(loaded.GetWString("k", &value, L""));
    EXPECT_EQ(value, L"v");
    // Half of the text is not a complete archive, so ReadProfile fails.
    EXPECT_FALSE(ProfileArchive::ReadProfile(bytes.substr(0, bytes.size() / 2), loaded));
}

}  // namespace
