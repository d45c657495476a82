// The real game program on a private X server without a window manager, as
// a desktop treats it: its window taken away by another client, the display
// going away, SIGTERM as at a logout (also while a message box is open), and
// full screen with nobody to place the window. Every way out is a quit: exit
// code 0, nothing on stderr but what the way out itself says (no X error, no
// sanitizer report), the profile as it was and the settings marking a clean
// stop.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <chrono>
#include <string>
#include <thread>

#include "e2e/runner/ChildSession.h"
#include "e2e/runner/XServer.h"
#include "e2e/suite/GameRunSupport.h"
#include "foundation/PlayerProfile.h"
#include "foundation/ProfileArchive.h"

namespace {

namespace fs = std::filesystem;
using E2e::ChildOptions;
using E2e::ChildSession;
using E2e::Milliseconds;
using E2e::ReadBytes;
using E2e::StoredValue;
using E2e::XServer;

// Generous: the sanitizer build starts slowly on a busy machine.
constexpr Milliseconds kStart{90000};
constexpr Milliseconds kQuit{120000};
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
const char kWindowTitle[] = "Caradune";
// The intro's placeholder colour (tools/datagen/Palette.h).
const char kIntroColour[] = "30,40,96";

class XServerRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.Start(kScreenWidth, kScreenHeight))
            GTEST_SKIP() << "no X server for this test: " << server.Error();
        Engine::PlayerProfile profile;
        profile.SetName(L"Ada");
        ASSERT_TRUE(Engine::ProfileArchive::Write(profile, profileBytes));
        E2e::WriteBytes(UserFolder() / "Profile_01.xml", profileBytes);
    }

    fs::path UserFolder() const { return session.DataHome() / "Brisvane" / "Caradune"; }

    ChildOptions Game() const {
        ChildOptions options = E2e::GameOptions(GAME_PROGRAM);
        options.environment.push_back({"SDL_VIDEODRIVER", "x11"});
        options.environment.push_back({"DISPLAY", server.Name()});
        return options;
    }

    // Started and through its first loading pass, on the intro.
    void StartGame(const ChildOptions& options) {
        ASSERT_TRUE(session.Start(options)) << session.Errors();
        ASSERT_TRUE(session.WaitForEvent("MENU id=ID_LOADING;action=leave", kStart))
            << session.Report();
    }

    // What every way out must leave; stderr holds exactly `errors`.
    void ExpectCleanQuit(const std::string& errors = std::string()) {
        ASSERT_TRUE(session.WaitForExit(kQuit)) << session.Report();
        EXPECT_EQ(session.ExitCode(), 0) << session.Report();
        EXPECT_EQ(session.Errors(), errors);
        const std::string settings = ReadBytes(UserFolder() / "globalcfg.xml");
        EXPECT_EQ(StoredValue(settings, "1.InProgress"), "0") << settings;
        Engine::PlayerProfile profile;
        ASSERT_TRUE(Engine::ProfileArchive::ReadProfile(ReadBytes(UserFolder() / "Profile_01.xml"),
                                                        profile));
        EXPECT_EQ(profile.GetName(), L"Ada");
    }

    // Another client destroys the window once it is on the screen. Full
    // screen, as on a first start: SDL goes on leaving full screen on the
    // window that is gone, and its calls on it fail, some naming ids it never
    // got from the server.
    void DestroyWindowFromOutside() {
        const unsigned long window = server.WaitForWindow(kWindowTitle, kStart);
        ASSERT_NE(window, 0u) << session.Report();
        const auto until = std::chrono::steady_clock::now() + kStart;
        XServer::Geometry geometry;
        while (!(server.GetGeometry(window, geometry) && geometry.mapped) &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(geometry.mapped) << session.Report();
        server.DestroyWindow(window);
        ExpectCleanQuit();
    }

    XServer server;
    ChildSession session;
    std::string profileBytes;
};

// While the game is still loading, and on its intro: SDL's calls differ.
TEST_F(XServerRunTest, WindowDestroyedByAnotherClientWhileLoadingIsAQuit) {
    ASSERT_TRUE(session.Start(Game())) << session.Errors();
    DestroyWindowFromOutside();
}

TEST_F(XServerRunTest, WindowDestroyedByAnotherClientIsAQuit) {
    StartGame(Game());
    DestroyWindowFromOutside();
}

TEST_F(XServerRunTest, DisplayGoneIsAQuit) {
    StartGame(Game());
    server.Stop();
    ExpectCleanQuit("The display was lost.\n");
}

TEST_F(XServerRunTest, TerminationIsAQuit) {
    StartGame(Game());
    ASSERT_TRUE(session.Signal(SIGTERM));
    ExpectCleanQuit();
}

TEST_F(XServerRunTest, TerminationClosesAnOpenMessageBoxAndQuits) {
    // OpenGL without multitexturing warns in a message box, then the next
    // renderer takes over.
    ChildOptions options = Game();
    options.arguments.push_back("-gl");
    options.environment.push_back({"MESA_EXTENSION_OVERRIDE", "-GL_ARB_multitexture"});
    ASSERT_TRUE(session.Start(options)) << session.Errors();
    ASSERT_NE(server.WaitForWindow("ERROR", kStart), 0u) << session.Report();
    ASSERT_TRUE(session.Signal(SIGTERM));
    // The box went, its text to stderr.
    ExpectCleanQuit("ERROR: GL_ARB_multitexture extension was not found\n");
    EXPECT_EQ(server.WaitForWindow("ERROR", Milliseconds(0)), 0u);
}

TEST_F(XServerRunTest, FullScreenCoversTheDisplayWithoutAWindowManager) {
    // Full screen is the game's choice on a first start.
    StartGame(Game());
    const unsigned long window = server.WaitForWindow(kWindowTitle, kStart);
    ASSERT_NE(window, 0u) << session.Report();
    XServer::Geometry geometry;
    ASSERT_TRUE(server.GetGeometry(window, geometry));
    EXPECT_TRUE(geometry.mapped);
    EXPECT_EQ(geometry.x, 0);
    EXPECT_EQ(geometry.y, 0);
    EXPECT_EQ(geometry.width, kScreenWidth);
    EXPECT_EQ(geometry.height, kScreenHeight);
    // The game is on the screen: the intro in the middle.
    const auto until = std::chrono::steady_clock::now() + kStart;
    std::string middle;
    while ((middle = server.PixelAt(kScreenWidth / 2, kScreenHeight / 2)) != kIntroColour &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(middle, kIntroColour);
    ASSERT_TRUE(session.Signal(SIGTERM));
    ExpectCleanQuit();
}

}  // namespace
