/*
 * Checks that the Caradune module registers itself and fills one fixed descriptor, and that screen
 * factories look up their maker only when called. It also checks that ReadGameIni takes the module
 * name from the first line of game.ini through the pak layer. Finally, RunGameEntry must either
 * hand the module's game number to the locator or fail with 1. GameFolderTest makes a temporary
 * folder the pak search path, so the bare name "game.ini" resolves into it. EntryTest swaps the
 * locator for a recording seam and captures stderr around the entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/PakInterface.h"
#include "foundation/Paths.h"
#include "game/shell/CaraduneModule.h"
#include "game/shell/GameDescriptor.h"
#include "game/shell/GameIni.h"
#include "game/shell/GameModules.h"
#include "game/shell/GameScreenFactories.h"
#include "game/shell/TCuravelProfile.h"
#include "game/shell/WinMain.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The program's folder: the pak layer finds loose files through it.
class GameFolderTest : public ::testing::Test {
protected:
    // Registering the temporary folder lets the relative name "game.ini" reach the file each test
    // writes; the assertion stops the test if that fails.
    void SetUp() override { ASSERT_TRUE(paks_.AddSearchPath(folder_.Path().string() + "/")); }

    TestSupport::TempFolder folder_;
    Engine::PakInterface paks_;
};

// Lookup is by exact name, so another letter case, a trailing blank or the empty name finds
// nothing. The module appears in the registry exactly once.
TEST(GameModuleTest, TheModuleIsRegisteredBeforeTheEntryRuns) {
    ASSERT_TRUE(kCaraduneModuleLinked);
    const GameDescriptor* module = FindGameModule("Caradune");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module, &FillGameDescriptor());
    EXPECT_EQ(std::count(GetGameModuleRegistry().begin(), GetGameModuleRegistry().end(), module),
              1);
    EXPECT_EQ(FindGameModule("caradune"), nullptr);
    EXPECT_EQ(FindGameModule("Caradune "), nullptr);
    EXPECT_EQ(FindGameModule(""), nullptr);
}

TEST(GameModuleTest, TheDescriptorHoldsThisGamesValues) {
    const GameDescriptor& d = FillGameDescriptor();
    EXPECT_EQ(d.mModuleName, "Caradune");
    EXPECT_EQ(d.mProductName, "Caradune");
    EXPECT_EQ(d.mPublisher, "Orvelle");
    EXPECT_EQ(d.mDataFolder, "data/curavel");
    EXPECT_EQ(d.mGameNumber, 1);
    EXPECT_EQ(d.mLocalizationFolder, "properties/localized/");
    // Text tables and screens are checked in their stored order, together with their flags, ids,
    // files and kinds.
    ASSERT_EQ(d.mTextTables.size(), 3u);
    const std::pair<const char*, int> tables[] = {
        {"Text", 4}, {"TextPlatformSpecific", 5}, {"Url", 7}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(d.mTextTables[i].mName, tables[i].first);
        EXPECT_EQ(d.mTextTables[i].mFlags, tables[i].second);
    }
    ASSERT_EQ(d.mScreens.size(), 3u);
    struct Screen {
        int id;
        const char* name;
        const char* file;
        int kind;
    };
    const Screen screens[] = {{0x10001, "ID_CURAVEL_GAME", "", 3},
                              {0x10000, "ID_CLINIC_GAME", "", 2},
                              {0x10002, "ID_BUY_DIALOG", "properties/menu/MenuBuyDialog.xml", 0}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(d.mScreens[i].mId, screens[i].id);
        EXPECT_EQ(d.mScreens[i].mName, screens[i].name);
        EXPECT_EQ(d.mScreens[i].mScreenFile, screens[i].file);
        EXPECT_EQ(d.mScreens[i].mKind, screens[i].kind);
    }
    EXPECT_EQ(d.mFirstGameScreenId, 0x10001);
    EXPECT_EQ(d.mMaxProfileNameLength, 15);
    EXPECT_FALSE(d.mProfileNameAllowsWhiteSpace);
    EXPECT_FALSE(d.mEscapeEnabled);
    EXPECT_FALSE(d.mConfirmExit);
    EXPECT_STREQ(d.mIconPath, "../Games/data/curavel/Icon/Icon.ico");
    // The profile factory works with a null application here and yields a TCuravelProfile carrying
    // the given name.
    const std::shared_ptr<TProfile> profile = d.mProfileFactory(nullptr, L"Ann");
    EXPECT_TRUE(std::dynamic_pointer_cast<TCuravelProfile>(profile));
    EXPECT_EQ(profile->GetName(), L"Ann");
    // Filling again changes nothing.
    EXPECT_EQ(FillGameDescriptor().mScreens.size(), 3u);
}

// Each screen's factory looks up its maker only when called, so registering after the descriptor
// was filled still takes effect. Screen 0's factory does not reach the buy-dialog maker.
TEST(GameModuleTest, ScreenFactoriesAreFoundWhenCalled) {
    const GameDescriptor& d = FillGameDescriptor();
    // Nothing registered yet: the factory makes nothing.
    EXPECT_FALSE(d.mScreens[2].mFactory(nullptr, "properties/menu/MenuBuyDialog.xml"));
    std::vector<std::pair<int, std::string>> calls;
    RegisterGameScreenFactory(EModuleScreen::ID_BUY_DIALOG,
                              [&](const std::shared_ptr<IGameApplication>&, const std::string& file) {
                                  calls.push_back({EModuleScreen::ID_BUY_DIALOG, file});
                                  return std::shared_ptr<TMenuBase>();
                              });
    d.mScreens[2].mFactory(nullptr, "properties/menu/MenuBuyDialog.xml");
    d.mScreens[0].mFactory(nullptr, "");
    EXPECT_EQ(calls, (std::vector<std::pair<int, std::string>>{
                         {EModuleScreen::ID_BUY_DIALOG, "properties/menu/MenuBuyDialog.xml"}}));
    // Registering null removes the maker again, so later tests start with none.
    RegisterGameScreenFactory(EModuleScreen::ID_BUY_DIALOG, nullptr);
}

using GameIniTest = GameFolderTest;

TEST_F(GameIniTest, TheFirstLineNamesTheModule) {
    struct Case {
        const char* label;
        std::string bytes;
        bool read;
        std::string name;
        bool found;
    };
    // Trailing blanks, tabs and line ends are cut, and only the first line counts. A leading
    // blank, another letter case or a zero byte inside is kept, so those names find no module.
    // ReadGameIni still returns true for every file it could read, even an empty one.
    const Case cases[] = {
        {"plain", "Caradune", true, "Caradune", true},
        {"trailing blanks and a tab", "Caradune  \t", true, "Caradune", true},
        {"CRLF", "Caradune\r\nsecond\r\n", true, "Caradune", true},
        {"several lines", "Caradune\nOther\nThird", true, "Caradune", true},
        {"a leading blank", " Caradune\n", true, " Caradune", false},
        {"other letter case", "CARADUNE\n", true, "CARADUNE", false},
        {"no line end, blanks inside", "Cara dune \t ", true, "Cara dune", false},
        {"empty", "", true, "", false},
        {"blank", " \t\r\n", true, "", false},
        {"a zero byte", std::string("Caradune\0x", 10), true, std::string("Caradune\0x", 10),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        folder_.Write("game.ini", c.bytes);
        // Starting each case from "stale" shows that the output is overwritten every time.
        std::string name = "stale";
        EXPECT_EQ(ReadGameIni(name, "game.ini"), c.read);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(FindGameModule(name) != nullptr, c.found);
    }
}

// A missing file returns false and clears the name, and a folder named game.ini also leaves the
// name empty.
TEST_F(GameIniTest, AMissingFileOrAFolderReadsNoName) {
    std::string name = "stale";
    EXPECT_FALSE(ReadGameIni(name, "game.ini"));
    EXPECT_EQ(name, "");
    fs::create_directory(folder_.Path() / "game.ini");
    ReadGameIni(name, "game.ini");
    EXPECT_EQ(name, "");
}

// With no search path registered, even the temporary file's full path is not read.
TEST(GameIniNoPaksTest, WithoutThePakLayerNothingIsRead) {
    TestSupport::TempFolder folder;
    folder.Write("game.ini", "Caradune\n");
    std::string name;
    EXPECT_FALSE(ReadGameIni(name, folder.File("game.ini")));
}

// The entry with the locator and the user data folder watched.
class EntryTest : public GameFolderTest {
protected:
    void SetUp() override {
        GameFolderTest::SetUp();
        // The user data folder is emptied so the failure cases can check that the entry did not
        // set it.
        Engine::SetUserDataFolder(L"");
    }

    int Run() {
        TStartupSeams seams;
        // The seam stands in for the locator: it records argc and the game number, checks that
        // argv passed through unchanged, and reports success.
        seams.runLocator = [this](int argc, char** argv, int32_t gameNumber) {
            locatorCalls_.push_back({argc, gameNumber});
            EXPECT_EQ(argv, argv_);
            return 0;
        };
        testing::internal::CaptureStderr();
        const int result = RunGameEntry(1, argv_, seams);
        stderr_ = testing::internal::GetCapturedStderr();
        return result;
    }

    // Writable storage for argv[0]: four letters plus the terminator fill the five bytes, and argv
    // ends with a null entry.
    char program_[5] = "game";
    char* argv_[2] = {program_, nullptr};
    std::vector<std::pair<int, int32_t>> locatorCalls_;
    std::string stderr_;
};

// Every case must end with 1 and the same message on stderr, without calling the locator, setting
// the user data folder or creating anything in the folder.
TEST_F(EntryTest, FailuresShowTheMessageAndEndWithOne) {
    struct Case {
        const char* label;
        const char* bytes;  // null: no file; "<folder>": a folder
    };
    const Case cases[] = {{"missing", nullptr},
                          {"empty", ""},
                          {"blank", "  \r\n"},
                          {"a folder", "<folder>"},
                          {"leading blank", " Caradune"},
                          {"unknown module", "Runstead\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::error_code ignored;
        // Removes whatever the previous case left behind; the error code absorbs a missing entry.
        fs::remove_all(folder_.Path() / "game.ini", ignored);
        if (c.bytes && std::string(c.bytes) == "<folder>")
            fs::create_directory(folder_.Path() / "game.ini");
        else if (c.bytes)
            folder_.Write("game.ini", c.bytes);
        // Entries are counted before the run and compared after it.
        const auto before = fs::directory_iterator(folder_.Path());
        const size_t entries = std::distance(before, fs::directory_iterator());
        EXPECT_EQ(Run(), 1);
        EXPECT_NE(
            stderr_.find("Runstead: Game data files were corrupted. Please reinstall the game."),
            std::string::npos);
        EXPECT_TRUE(locatorCalls_.empty());
        EXPECT_TRUE(Engine::GetUserDataFolder().empty());
        EXPECT_EQ(std::distance(fs::directory_iterator(folder_.Path()), fs::directory_iterator()),
                  static_cast<std::ptrdiff_t>(entries));
    }
}

TEST_F(EntryTest, TheNamedModuleBecomesCurrentAndItsNumberGoesToTheLocator) {
    // The trailing blank and CRLF are trimmed. The locator gets argc 1 and game number 1 from the
    // descriptor, and the module becomes current with nothing written to stderr.
    folder_.Write("game.ini", "Caradune \r\n");
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(locatorCalls_, (std::vector<std::pair<int, int32_t>>{{1, 1}}));
    EXPECT_EQ(GetCurrentGameModule(), &FillGameDescriptor());
    EXPECT_EQ(stderr_, "");
}

}  // namespace
