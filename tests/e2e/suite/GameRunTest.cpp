// The real game program on the built sample data, as a child process: the
// intro, a click to the main menu, a screenshot, a click on the exit button,
// and what the run leaves in the user folder. Then the two ways start-up
// fails: a broken manifest inside the archive and a "game.ini" naming
// another module.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/runner/ChildSession.h"
#include "e2e/suite/GameRunSupport.h"
#include "e2e/suite/ScreenshotBitmap.h"
#include "foundation/PlayerProfile.h"
#include "foundation/ProfileArchive.h"

namespace {

namespace fs = std::filesystem;
using E2e::ChildOptions;
using E2e::ChildSession;
using E2e::Milliseconds;
using E2e::ReadBytes;
using E2e::Rgb;
using E2e::StoredValue;
using E2e::WriteBytes;

// Generous: the sanitizer build starts slowly on a busy machine.
constexpr Milliseconds kStart{90000};
constexpr Milliseconds kStep{8000};
constexpr int kAttempts = 5;

// The placeholder art's colours (tools/datagen/Palette.h).
constexpr Rgb kIntroColour{30, 40, 96};
constexpr Rgb kMainColour{38, 112, 92};
constexpr Rgb kButtonColour{224, 160, 48};
constexpr Rgb kButtonOverColour{248, 196, 88};
// Where the intro's skip button and the damaged-profile report's OK sit, in
// game units.
constexpr int kButtonX = 512;
constexpr int kSkipY = 700;
constexpr int kReportOkY = 560;

std::string ProfileBytes(const std::wstring& name) {
    Engine::PlayerProfile profile;
    profile.SetName(name);
    std::string bytes;
    EXPECT_TRUE(Engine::ProfileArchive::Write(profile, bytes));
    return bytes;
}

using Bitmap = E2e::ScreenshotBitmap;

class GameRunTest : public ::testing::Test {
protected:
    fs::path UserFolder() const { return session.DataHome() / "Brisvane" / "Caradune"; }

    ChildOptions Game(const fs::path& program = GAME_PROGRAM) const {
        return E2e::GameOptions(program);
    }

    // Sends the line until the event is reported: input that arrives while
    // the screen below is still being swapped is not lost for good.
    bool SendUntil(const std::string& line, const std::string& event) {
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            session.Send(line);
            if (session.WaitForEvent(event, kStep)) return true;
            if (!session.Running()) return false;
        }
        return false;
    }

    // Asks for a screenshot until one showing the colour at (10, 10) is
    // written whole.
    bool ScreenshotShowing(Rgb colour, Bitmap& shot) {
        const fs::path path = UserFolder() / "screenshot.bmp";
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            std::error_code ignored;
            fs::remove(path, ignored);
            session.Send("key ctrl+shift+s");
            const auto until = std::chrono::steady_clock::now() + kStep;
            while (std::chrono::steady_clock::now() < until && session.Running()) {
                if (shot.Load(path) && shot.At(10, 10) == colour) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        }
        return false;
    }

    ChildSession session;
};

TEST_F(GameRunTest, IntroClickMainMenuScreenshotAndExitKeepSettingsProfilesAndLog) {
    const std::string log = "[  0:01.00]:  : an earlier session\n";
    const std::string damaged = std::string("\x01\x02 not a profile \xff\xfe", 19);
    WriteBytes(UserFolder() / "Profile_01.xml", ProfileBytes(L"Ada"));
    WriteBytes(UserFolder() / "Profile_02.xml", damaged);
    WriteBytes(UserFolder() / "GameplayLog.txt", log);

    ASSERT_TRUE(session.Start(Game())) << session.Errors();
    ASSERT_TRUE(session.WaitForEvent("MENU id=ID_INTRO;action=enter", kStart)) << session.Report();
    // The first loading pass comes and goes over the intro.
    ASSERT_TRUE(session.WaitForEvent("MENU id=ID_LOADING;action=leave", kStart)) << session.Report();

    const std::string skipClick = E2e::InputAt(session, "click", kButtonX, kSkipY);
    ASSERT_TRUE(SendUntil(skipClick, "MENU id=ID_MAIN;action=enter")) << session.Report();
    const E2e::Point exit = E2e::kExitButton;
    const std::string exitClick = E2e::InputAt(session, "click", exit.x, exit.y);
    Bitmap shot;
    ASSERT_TRUE(ScreenshotShowing(kMainColour, shot)) << session.Report();
    EXPECT_EQ(shot.Width(), 1024);
    // The exit button, normal or hovered, read beside its caption, which is
    // drawn over the button's middle, and right of the dialog panels, which
    // may be up already.
    const Rgb button = shot.At(exit.x + 70, exit.y);
    EXPECT_TRUE(button == kButtonColour || button == kButtonOverColour);
    EXPECT_FALSE(shot.At(1000, 740) == kIntroColour);

    // The main menu first reports the damaged profile, then asks the player
    // who has not chosen a difficulty.
    const struct {
        const char* dialog;
        int x, y;
    } answers[] = {{"ID_REPORT_PROFILE_CORRUPTION_DIALOG", kButtonX, kReportOkY},
                   {"ID_CHOOSE_DIFFICULTY_DIALOG", E2e::kNormalButton.x, E2e::kNormalButton.y}};
    for (const auto& answer : answers) {
        // Clicked only once the dialog is up.
        const std::string entered = std::string("MENU id=") + answer.dialog + ";action=enter";
        ASSERT_TRUE(session.WaitForEvent(entered, kStart)) << session.Report();
        const std::string left =
            std::string("MENU id=") + answer.dialog + ";action=leave;kind=dialog";
        ASSERT_TRUE(SendUntil(E2e::InputAt(session, "click", answer.x, answer.y), left))
            << session.Report();
    }
    for (int attempt = 0; attempt < kAttempts && session.Running(); ++attempt) {
        session.Send(exitClick);
        session.WaitForExit(kStep);
    }
    ASSERT_FALSE(session.Running()) << session.Report();
    EXPECT_EQ(session.ExitCode(), 0) << session.Report();

    // The settings: a clean stop, and the good profile is the last used one.
    const std::string settings = ReadBytes(UserFolder() / "globalcfg.xml");
    EXPECT_EQ(StoredValue(settings, "1.InProgress"), "0") << settings;
    EXPECT_EQ(StoredValue(settings, "1.CurrentProfilePath"), "Profile_01") << settings;

    // The save copied the application's settings into the profile.
    Engine::PlayerProfile profile;
    ASSERT_TRUE(Engine::ProfileArchive::ReadProfile(ReadBytes(UserFolder() / "Profile_01.xml"), profile));
    EXPECT_EQ(profile.GetName(), L"Ada");
    for (const char* key : {"MusicVolume", "SoundVolume", "UseGameCursors"})
        EXPECT_TRUE(profile.HasValue(std::string("1.") + key) || profile.HasValue(key)) << key;

    // The damaged file is set aside unchanged; the log was not touched.
    EXPECT_FALSE(fs::exists(UserFolder() / "Profile_02.xml"));
    EXPECT_EQ(ReadBytes(UserFolder() / "Profile_02.xml.unreadable"), damaged);
    EXPECT_EQ(ReadBytes(UserFolder() / "GameplayLog.txt"), log);
}

fs::path ProgramWithBrokenManifest(const fs::path& folder) {
    return E2e::ProgramWithChangedData(
        folder, "properties/ResourceManifest.xml",
        "<ResourceManifest><Resources id=\"Init\"><Image id=\"NOWHERE\"/></Resources>"
        "</ResourceManifest>");
}

TEST_F(GameRunTest, StartUpFailuresEndWithOneAndAMessage) {
    {
        SCOPED_TRACE("a broken manifest in the archive");
        ChildSession broken;
        const fs::path program = ProgramWithBrokenManifest(broken.Folder() / "game");
        ChildOptions options = Game(program);
        ASSERT_TRUE(broken.Start(options)) << broken.Errors();
        ASSERT_TRUE(broken.WaitForExit(kStart)) << broken.Report();
        EXPECT_EQ(broken.ExitCode(), 1) << broken.Report();
        // The manager's own error text, not only the file's name.
        EXPECT_NE(broken.Errors().find("No path specified."), std::string::npos) << broken.Errors();
    }
    {
        SCOPED_TRACE("game.ini naming another module");
        ChildOptions options = Game();
        options.workingDirectory = session.Folder() / "elsewhere";
        WriteBytes(options.workingDirectory / "game.ini", "Elsewhere\r\n");
        ASSERT_TRUE(session.Start(options)) << session.Errors();
        ASSERT_TRUE(session.WaitForExit(kStart)) << session.Report();
        EXPECT_EQ(session.ExitCode(), 1) << session.Report();
        EXPECT_NE(
            session.Errors().find("Game data files were corrupted. Please reinstall the game."),
            std::string::npos)
            << session.Errors();
        EXPECT_TRUE(fs::is_empty(session.DataHome()));
    }
}

}  // namespace
