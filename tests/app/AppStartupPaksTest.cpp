// Mounting the base and language archives, and the development folders that
// stand in for them. Each test runs in a fresh folder tree:
//   <root>/a/b/c/run         the working folder, the program's own
//   <root>/a/b/c/Resources   "../Resources/", beside the program folder
//   <root>/a/b/c/content     "../content/data/..." development folders
//   <root>/content           "../../../../content/data/..."
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AppBaseTestSupport.h"
#include "app/win32/WinServices.h"
#include "foundation/PakFunctions.h"
#include "foundation/PakInterface.h"
#include "foundation/PakWriter.h"

namespace AppBaseTest {
namespace {

namespace fs = std::filesystem;

// Each test gets its own archive interface and runs from <root>/a/b/c/run. Relative paths such as
// "../Resources/" and "../../../../content/" therefore land inside the test's own folder tree.
class AppMountPaksTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // Fails the test if an archive interface is still active from earlier, since each test
        // observes only the one it makes on the next line.
        ASSERT_EQ(Engine::ActivePakInterface, nullptr);
        pak_ = std::make_unique<Engine::PakInterface>();
        // The working folder is saved before the test moves into run_. TearDown restores it before
        // the base teardown runs, so nothing after the test starts from inside the tree.
        savedFolder_ = fs::current_path();
        run_ = folder_.Path() / "a" / "b" / "c" / "run";
        fs::create_directories(run_);
        fs::current_path(run_);
    }

    void TearDown() override {
        fs::current_path(savedFolder_);
        pak_.reset();
        AppFixture::TearDown();
    }

    // An archive at `path` (relative to the working folder) holding one file
    // named after the archive.
    void WriteArchive(const std::string& path) {
        Engine::PakWriter writer;
        // The single entry is named after the archive's file name plus ".txt". For example,
        // "../Resources/Game_de.pak" holds "Game_de.pak.txt", which is the name Mounted looks for.
        writer.AddFile(fs::path(path).filename().string() + ".txt", path);
        const fs::path full = run_ / path;
        // Parent folders are made first because paths may climb out of run_, as with
        // "../Resources/".
        fs::create_directories(full.parent_path());
        ASSERT_TRUE(writer.WriteTo(full.string()));
    }

    // Writes a plain file under run_ for the development-folder tests, creating any missing
    // folders on the way.
    void WriteLoose(const std::string& path, const std::string& text) {
        const fs::path full = run_ / path;
        fs::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
    }

    // Returns true only if the archive's marker entry is visible through pak_. For example,
    // Mounted("Game_fr.pak") asks for "Game_fr.pak.txt".
    bool Mounted(const std::string& archiveName) {
        return pak_->FileExists((archiveName + ".txt").c_str());
    }

    std::string ReadThrough(const std::string& name) {
        // Opens through the archive file functions, so the file may come from any mounted archive
        // or folder. "<missing>" separates a failed open from an empty file.
        Engine::PakFileHandle* file = Engine::PakFOpen(name.c_str(), "rb");
        if (file == nullptr) return "<missing>";
        char buffer[64] = {};
        // Reads at most 63 bytes and builds the string from the returned count, not from a
        // terminator.
        const size_t count = Engine::PakFRead(buffer, 1, sizeof buffer - 1, file);
        Engine::PakFClose(file);
        return std::string(buffer, count);
    }

    std::unique_ptr<Engine::PakInterface> pak_;
    fs::path savedFolder_;
    fs::path run_;
};

// "it" has no archive, so the next listed language, "fr", wins even though "de" exists too. Only
// "fr" is handed to the services.
TEST_F(AppMountPaksTest, TheFirstListedLanguageWithAnArchiveIsChosen) {
    WriteArchive("Game.pak");
    WriteArchive("Game_de.pak");
    WriteArchive("Game_fr.pak");
    os_->languages = {"it", "fr", "de"};
    TestAppBase& app = MakeApp();
    EXPECT_TRUE(app.MountPaks());
    EXPECT_TRUE(Mounted("Game.pak"));
    EXPECT_TRUE(Mounted("Game_fr.pak"));
    EXPECT_FALSE(Mounted("Game_de.pak"));
    EXPECT_EQ(os_->languageSets, (std::vector<std::string>{"fr"}));
}

// The -lang option is tried before the listed "fr", so the German archive is the one mounted and
// set.
TEST_F(AppMountPaksTest, TheLanguageOptionComesBeforeTheListedLanguages) {
    WriteArchive("Game.pak");
    WriteArchive("Game_de.pak");
    WriteArchive("Game_fr.pak");
    os_->languages = {"fr"};
    TestAppBase& app = MakeApp();
    app.ApplyArgument("-lang=de");
    EXPECT_TRUE(app.MountPaks());
    EXPECT_TRUE(Mounted("Game_de.pak"));
    EXPECT_FALSE(Mounted("Game_fr.pak"));
    EXPECT_EQ(os_->languageSets, (std::vector<std::string>{"de"}));
}

// "it" from the option has no archive, and neither has "es", so the search continues down the list
// to "fr".
TEST_F(AppMountPaksTest, ALanguageOptionWithoutAnArchiveFallsThroughToTheListedLanguages) {
    WriteArchive("Game.pak");
    WriteArchive("Game_fr.pak");
    os_->languages = {"es", "fr"};
    TestAppBase& app = MakeApp();
    app.ApplyArgument("-lang=it");
    EXPECT_TRUE(app.MountPaks());
    EXPECT_TRUE(Mounted("Game_fr.pak"));
    EXPECT_EQ(os_->languageSets, (std::vector<std::string>{"fr"}));
}

// There is no archive in the working folder at all; both are found only in the Resources folder
// beside it.
TEST_F(AppMountPaksTest, ArchivesBesideTheProgramFolderCountToo) {
    WriteArchive("../Resources/Game.pak");
    WriteArchive("../Resources/Game_de.pak");
    os_->languages = {"de"};
    TestAppBase& app = MakeApp();
    EXPECT_TRUE(app.MountPaks());
    EXPECT_TRUE(Mounted("Game.pak"));
    EXPECT_TRUE(Mounted("Game_de.pak"));
    EXPECT_EQ(os_->languageSets, (std::vector<std::string>{"de"}));
}

// "de" has no archive, so English is the fallback. Its archive is found in ../Resources even
// though the base archive is in the working folder.
TEST_F(AppMountPaksTest, WithoutALanguageArchiveEnglishIsMountedAndSet) {
    WriteArchive("Game.pak");
    WriteArchive("../Resources/Game_en.pak");
    os_->languages = {"de"};
    TestAppBase& app = MakeApp();
    EXPECT_TRUE(app.MountPaks());
    EXPECT_TRUE(Mounted("Game_en.pak"));
    EXPECT_EQ(os_->languageSets, (std::vector<std::string>{"en"}));
}

// The fallback still sets "en" when Game_en.pak exists nowhere.
TEST_F(AppMountPaksTest, EnglishIsSetEvenWhenItsArchiveIsMissing) {
    WriteArchive("Game.pak");
    os_->languages = {"de"};
    TestAppBase& app = MakeApp();
    EXPECT_TRUE(app.MountPaks());
    EXPECT_EQ(os_->languageSets, (std::vector<std::string>{"en"}));
}

// Real Windows services replace the fake ones. The language they then report is the one whose
// archive was found: "es".
TEST_F(AppMountPaksTest, TheWindowsServicesOfferTheLanguageOfTheArchiveTheyFind) {
    WriteArchive("Game.pak");
    WriteArchive("Game_es.pak");
    auto services = std::make_shared<Engine::WinServices>();
    locator_.SetOSServices(services);
    TestAppBase& app = MakeApp();
    EXPECT_TRUE(app.MountPaks());
    EXPECT_TRUE(Mounted("Game_es.pak"));
    EXPECT_EQ(services->GetLanguage(), "es");
}

// With no Game.pak, MountPaks returns false and the language folder for "fr" and the base folder
// are mounted, each at both the near and far depth.
TEST_F(AppMountPaksTest, WithoutABaseArchiveTheDevelopmentFoldersAreSearchedInOrder) {
    WriteLoose("../content/data/Game_fr/near_language.txt", "near fr");
    WriteLoose("../content/data/Game/near_base.txt", "near base");
    WriteLoose("../../../../content/data/Game_fr/far_language.txt", "far fr");
    WriteLoose("../../../../content/data/Game/far_base.txt", "far base");
    // Each folder gets a shared.txt whose text is that folder's own path, so reading it names
    // which folder wins.
    for (const char* folder :
         {"../content/data/Game_fr/", "../content/data/Game/", "../../../../content/data/Game_fr/",
          "../../../../content/data/Game/"})
        WriteLoose(std::string(folder) + "shared.txt", folder);
    // pakLanguage on the fake services supplies the language used to name the development folders
    // here.
    os_->pakLanguage = "fr";
    TestAppBase& app = MakeApp();
    EXPECT_FALSE(app.MountPaks());
    EXPECT_EQ(ReadThrough("near_language.txt"), "near fr");
    EXPECT_EQ(ReadThrough("near_base.txt"), "near base");
    EXPECT_EQ(ReadThrough("far_language.txt"), "far fr");
    EXPECT_EQ(ReadThrough("far_base.txt"), "far base");
    EXPECT_EQ(ReadThrough("shared.txt"), "../content/data/Game_fr/");
    // No archive, so no language is set.
    EXPECT_TRUE(os_->languageSets.empty());
}

// contentFolder and dataFolder replace "content" and "data" in the searched paths. The -lang
// option beats pakLanguage "fr", so only Game_de is mounted.
TEST_F(AppMountPaksTest, TheLanguageOptionNamesTheDevelopmentLanguageFolder) {
    WriteLoose("../game/assets/Game_de/only_de.txt", "de");
    WriteLoose("../game/assets/Game_fr/only_fr.txt", "fr");
    os_->pakLanguage = "fr";
    TestAppBase& app = MakeApp();
    app.contentFolder = "game";
    app.dataFolder = "assets";
    app.ApplyArgument("-lang=de");
    EXPECT_FALSE(app.MountPaks());
    EXPECT_EQ(ReadThrough("only_de.txt"), "de");
    EXPECT_EQ(ReadThrough("only_fr.txt"), "<missing>");
}

}  // namespace
}  // namespace AppBaseTest
