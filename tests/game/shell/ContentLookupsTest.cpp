/*
 * Tests how text table files are listed and loaded, how localized texts, link texts, the window
 * title and the analytics key are read from the application's text table, how level names are
 * formed, and when a stage's cutscene files are offered. Candidate lists come from a
 * GameDescriptor alone, while loading goes through a PakInterface search path over a temporary
 * folder and reports each found file to a fake application. TContentLookups reads everything
 * through the application it is built on, so each case changes the fake's texts, profile list,
 * level, stage or flags and then asks again.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ShellTestSupport.h"
#include "foundation/PakInterface.h"
#include "game/shell/CaraduneModule.h"
#include "game/shell/GameDescriptor.h"
#include "game/shell/GameModules.h"
#include "game/shell/TContentLookups.h"
#include "game/shell/TCuravelProfile.h"
#include "game/shell/TProfileManager.h"
#include "support/TempFolder.h"

namespace {

using Files = std::vector<std::pair<std::string, bool>>;

// Keeps only the path and the report-errors flag of each candidate, so lists compare as plain
// pairs.
Files Listed(const GameDescriptor& descriptor, const std::string& language) {
    Files files;
    for (const TTextTableFile& file : ListTextTableFiles(descriptor, language))
        files.push_back({file.mPath, file.mReportErrors});
    return files;
}

TEST(TextTableFilesTest, CandidatesInReadingOrder) {
    // For each table the copy under the localization folder comes before the one at the root, and
    // a language variant follows its plain name; only Text reports errors.
    EXPECT_EQ(Listed(FillGameDescriptor(), "de"),
              (Files{{"properties/localized/Text.xml", true},
                     {"Text.xml", true},
                     {"properties/localized/TextPlatformSpecific.xml", false},
                     {"TextPlatformSpecific.xml", false},
                     {"properties/localized/Url.xml", false},
                     {"properties/localized/Url_de.xml", false},
                     {"Url.xml", false},
                     {"Url_de.xml", false}}));
    // No language: no variants at all.
    EXPECT_EQ(Listed(FillGameDescriptor(), ""),
              (Files{{"properties/localized/Text.xml", true},
                     {"Text.xml", true},
                     {"properties/localized/TextPlatformSpecific.xml", false},
                     {"TextPlatformSpecific.xml", false},
                     {"properties/localized/Url.xml", false},
                     {"Url.xml", false}}));
}

TEST(TextTableFilesTest, TheFolderIsWrittenWithSlashesAndEndsInOne) {
    GameDescriptor descriptor;
    // The one table added here gets a language variant and reports errors, as the expected lists
    // show.
    AddDescriptorTextTable(descriptor, "Url", 2);
    for (const char* folder :
         {"properties\\localized", "properties/localized/", "properties\\localized\\"}) {
        SCOPED_TRACE(folder);
        descriptor.mLocalizationFolder = folder;
        // Backslashes become slashes, and a trailing separator is kept to exactly one.
        EXPECT_EQ(Listed(descriptor, "fr"), (Files{{"properties/localized/Url.xml", true},
                                                   {"properties/localized/Url_fr.xml", true}}));
    }
    descriptor.mLocalizationFolder = "";
    // An empty folder leaves bare names with no leading slash.
    EXPECT_EQ(Listed(descriptor, "fr"), (Files{{"Url.xml", true}, {"Url_fr.xml", true}}));
}

TEST(TextTablesTest, OnlyExistingCandidatesAreReadInOrder) {
    TestSupport::TempFolder folder;
    Engine::PakInterface paks;
    // The trailing slash makes the temp folder a search root for the relative paths written below.
    ASSERT_TRUE(paks.AddSearchPath(folder.Path().string() + "/"));
    folder.Write("properties/localized/Text.xml", "<t/>");
    folder.Write("properties/localized/Url_de.xml", "<t/>");
    folder.Write("Url.xml", "<t/>");
    folder.Write("TextPlatformSpecific_de.xml", "<t/>");  // not a candidate: no variant bit
    // Selecting the module decides which descriptor the lookups list their candidates from.
    ASSERT_TRUE(SelectGameModule("Caradune"));
    ShellTest::FakeGameApplication application;
    TContentLookups lookups(application);
    lookups.LoadTextTables("de");
    // The root Text.xml and the folder's Url.xml were never written, so they are skipped; the
    // files found keep candidate order and their report-errors flags.
    EXPECT_EQ(application.loaded, (Files{{"properties/localized/Text.xml", true},
                                         {"properties/localized/Url_de.xml", false},
                                         {"Url.xml", false}}));
}

TEST(LocalizedTextTest, MissingTextsAnswerEmptyButTheTitleKeepsItsId) {
    ShellTest::FakeGameApplication application;
    TContentLookups lookups(application);
    struct Case {
        std::map<std::string, std::wstring> texts;
        const char* id;
        std::string text;
        std::string analyticsKey;
    };
    const Case cases[] = {
        {{}, "URL_MORE_GAMES", "", ""},
        {{{"URL_MORE_GAMES", L"https://example.org/more"}},
         "URL_MORE_GAMES",
         "https://example.org/more",
         ""},
        {{{"FLURRY_KEY", L"FLURRY_KEY"}}, "FLURRY_KEY", "FLURRY_KEY", ""},
        {{{"FLURRY_KEY", L"K3Y"}}, "FLURRY_KEY", "K3Y", "K3Y"},
        {{{"FLURRY_KEY", L""}}, "FLURRY_KEY", "", ""},
        // Narrowed byte by byte.
        {{{"NAME", L"Caf\u00E9 \u20AC"}}, "NAME", "Caf\xE9 \xAC", ""},
    };
    // Each case replaces the whole text table. In the last case narrowing keeps each character's
    // low byte: U+00E9 stays 0xE9, and U+20AC becomes 0xAC.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        application.texts = c.texts;
        // An id with no text answers the empty string.
        EXPECT_EQ(lookups.GetLocalizedText(c.id), c.text);
        // The analytics key is the key's text only when that text is non-empty and differs from
        // its own id.
        EXPECT_EQ(lookups.GetAnalyticsKey(), c.analyticsKey);
    }

    // Link texts come back as stored; only the link opener judges them.
    application.texts = {{"URL_MORE_GAMES", L"file:///etc/passwd"},
                         {"URL_EXTRAS", L"https://example.org/extras"},
                         {"URL_RATE_MY_APP", L"mailto:rate@example.org"}};
    EXPECT_EQ(lookups.GetUrlMoreGames(), "file:///etc/passwd");
    EXPECT_EQ(lookups.GetUrlExtras(), "https://example.org/extras");
    EXPECT_EQ(lookups.GetUrlRateMyApp(), "mailto:rate@example.org");

    std::wstring title;
    // The title is written into the string passed in.
    lookups.ComposeWindowTitle(title);
    // With no COMMON_TITLE text the title falls back to the id itself, unlike GetLocalizedText.
    EXPECT_EQ(title, L"COMMON_TITLE");
    application.texts["COMMON_TITLE"] = L"Caradune";
    lookups.ComposeWindowTitle(title);
    EXPECT_EQ(title, L"Caradune");
}

TEST(LevelNameTest, AtLeastTwoDigits) {
    // Numbers are zero-padded to two digits; 100 keeps all three.
    EXPECT_EQ(TContentLookups::GetLevelName(1), "Level_01");
    EXPECT_EQ(TContentLookups::GetLevelName(12), "Level_12");
    EXPECT_EQ(TContentLookups::GetLevelName(100), "Level_100");
}

class CutsceneTest : public ShellTest::ShellProfileTest {
protected:
    // Makes the test root a search path, builds a profile list whose profiles come from
    // TCuravelProfile::Create, hands it to the application and sets level 2 and stage 5, which the
    // expected file names carry as 02 and 05.
    void SetUp() override {
        ShellProfileTest::SetUp();
        ASSERT_TRUE(paks_.AddSearchPath(root_.string() + "/"));
        list_ = TProfileManager::Create(application_, &TCuravelProfile::Create);
        application_->profiles = list_;
        list_->Init();
        application_->level = 2;
        application_->stage = 5;
    }

    Engine::PakInterface paks_;
    std::shared_ptr<TProfileManager> list_;
};

TEST_F(CutsceneTest, TheStagesCutsceneWhenItExistsAndIsDue) {
    struct Case {
        const char* label;
        bool files;
        bool player;
        bool shown;
        bool endless;
        const char* before;
        const char* after;
    };
    // Paths come back with backslashes even though the files are written with slashes.
    const char* pre = "properties\\cutscene\\Cutscene_02_05.xml";
    const char* post = "properties\\cutscene\\PostCutscene_02_05.xml";
    // The pre-stage cutscene needs its file, a current player, no earlier showing and no endless
    // mode; the post-stage one needs the same except the player.
    const Case cases[] = {
        {"due", true, true, false, false, pre, post},
        {"no files", false, true, false, false, "", ""},
        {"already shown", true, true, true, false, "", ""},
        {"endless", true, true, false, true, "", ""},
        {"no player", true, false, false, false, "", post},
    };
    TContentLookups lookups(*application_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::error_code ignored;
        // Each case starts without the previous case's files.
        std::filesystem::remove_all(Path("properties"), ignored);
        if (c.files) {
            std::filesystem::create_directories(Path("properties/cutscene"));
            WriteFile("properties/cutscene/Cutscene_02_05.xml", "<scene/>");
            WriteFile("properties/cutscene/PostCutscene_02_05.xml", "<scene/>");
        }
        // The profile is created once and kept by later cases.
        if (c.player && !list_->GetCurrentProfile()) list_->CreateProfile(L"Ann");
        // Shutdown is not undone, so the no-player case must stay last.
        if (!c.player) list_->Shutdown();
        application_->cutsceneShown = c.shown;
        application_->endless = c.endless;
        EXPECT_EQ(lookups.GetCutsceneFile(), c.before);
        EXPECT_EQ(lookups.GetPostCutsceneFile(), c.after);
    }
}

TEST_F(CutsceneTest, APlayerWhoseProfileIsNoGameProfileSeesNoCutscene) {
    std::filesystem::create_directories(Path("properties/cutscene"));
    WriteFile("properties/cutscene/Cutscene_02_05.xml", "<scene/>");
    // This factory makes plain TProfile objects instead of TCuravelProfile ones.
    list_ = TProfileManager::Create(
        application_, [](const std::shared_ptr<IGameApplication>& owner, const std::wstring& name) {
            auto profile = std::make_shared<TProfile>();
            // The profile is attached with a pointer to itself, its owner and its name.
            profile->Attach(profile, owner, name);
            return profile;
        });
    application_->profiles = list_;
    ASSERT_TRUE(list_->CreateProfile(L"Ann"));
    // The file exists, yet a plain profile gets no cutscene file.
    EXPECT_EQ(TContentLookups(*application_).GetCutsceneFile(), "");
}

}  // namespace
