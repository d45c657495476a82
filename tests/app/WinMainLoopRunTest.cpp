// The whole program's road through the main loop: the locator makes the
// services, a real window opens under the offscreen video driver, the loop
// turns with the null renderer until a posted close, and the window settings
// are written back. A second copy of the program ends at once.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "SystemFakes.h"
#include "WinMainLoopTestSupport.h"
#include "app/win32/WinSystem.h"
#include "graphics/GraphicsServices.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace MainLoopTest;

const char kChildRootVariable[] = "ENGINE_TEST_SECOND_COPY_ROOT";
const char kChildProductVariable[] = "ENGINE_TEST_SECOND_COPY_PRODUCT";
const char kSecondCopyTest[] = "WinMainLoopSecondCopy.DISABLED_EndsAtOnce";
const char kNoDisplayVariable[] = "ENGINE_TEST_NO_DISPLAY";
const char kNoDisplayTest[] = "WinMainLoopNoDisplay.DISABLED_SetUpThrows";
// What the no-display copy ends with once its test has passed.
constexpr int kNoDisplayPassed = 7;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every service the program makes, the window's loop among them; the
// application is handed back for the test to steer.
Engine::ServiceFactories ProgramFactories(const fs::path& root, const std::string& product,
                                          std::shared_ptr<LoopApplication>* made) {
    Engine::ServiceFactories f;
    f.createApplication = [=](std::shared_ptr<Engine::IApplication>& member) {
        auto app = std::make_shared<LoopApplication>();
        app->product = product;
        app->prefersFullscreen = false;
        *made = app;
        member = app;
    };
    f.createInputManager = [] { return Engine::Win32InputManager::Create(); };
    f.createCursorManager = [] { return std::make_shared<EngineTest::FakeCursorManager>(nullptr); };
    f.createMainLoop = [] { return std::make_shared<Engine::WinMainLoop>(); };
    f.createSoundManager = [] { return std::make_shared<EngineTest::FakeSound>(nullptr); };
    // No device factories: the default chain ends with the null renderer.
    f.userDataRoot = [root] { return Engine::WidenString(root.string()); };
    return f;
}

// Starts this test program again, running only `test`, with the variables
// added to its environment; the copy's wait status.
int RunCopy(const char* test, const std::vector<std::pair<std::string, std::string>>& variables) {
    const std::string exe = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {exe, std::string("--gtest_filter=") + test,
                                     "--gtest_also_run_disabled_tests"};
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    for (const auto& variable : variables)
        setenv(variable.first.c_str(), variable.second.c_str(), 1);
    int status = -1;
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) == 0)
        waitpid(pid, &status, 0);
    for (const auto& variable : variables) unsetenv(variable.first.c_str());
    return status;
}

// The program's start, loop and shutdown through a locator of its own.
int RunProgram(Engine::ServiceFactories factories) {
    Engine::WinSystem system;
    EngineTest::LocatorScope scope(&system);
    system.SetFactories(std::move(factories));
    char program[] = "game";
    char* argv[] = {program, nullptr};
    return system.RunApplication(1, argv, 0);
}

class WinMainLoopTwoCopies : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Room for the window beside a panel.
        const Platform::Desktop desktop = MakeDesktop(kDesktopWidth, kDesktopHeight, kWorkArea);
        Platform::SetDesktopForTests(&desktop);
        savedUserData_ = Engine::GetUserDataFolder();
        product_ = "Run" + std::to_string(std::random_device()());
    }
    void TearDown() override {
        Engine::SetUserDataFolder(savedUserData_);
        Platform::SetDesktopForTests(nullptr);
    }

    fs::path UserFolder() const { return folder_.Path() / "Company" / product_; }

    EngineTest::TempFolder folder_;
    EngineTest::ScopedEnv runtime_{"XDG_RUNTIME_DIR", folder_.Path().string()};
    EngineTest::ScopedCurrentFolder currentFolder_{fs::current_path()};
    std::wstring savedUserData_;
    std::string product_;
};

TEST_F(WinMainLoopTwoCopies, AWindowOpensTheLoopTurnsAndACloseEndsIt) {
    std::shared_ptr<LoopApplication> app;
    HWND window = nullptr;
    bool nullRenderer = false;
    int framesWhenClosed = 0;
    auto onRender = [&] {
        if (app->frames == 1) {
            window = std::static_pointer_cast<Engine::WinServices>(Engine::System::GetOSServices())
                         ->GetWindowHandle();
            nullRenderer = Engine::GetCurrentRenderer() &&
                           Engine::GetCurrentRenderer()->GetApiKind() == Engine::kApiNone;
        }
        if (app->frames == 5) {
            framesWhenClosed = app->frames;
            PostMessageW(window, WM_CLOSE, 0, 0);
        }
    };
    Engine::ServiceFactories factories = ProgramFactories(folder_.Path(), product_, &app);
    auto makeApplication = factories.createApplication;
    factories.createApplication = [&](std::shared_ptr<Engine::IApplication>& member) {
        makeApplication(member);
        app->onRender = onRender;
        app->turnLimit = 10000;
    };
    EXPECT_EQ(RunProgram(factories), 0);
    ASSERT_TRUE(app);
    EXPECT_FALSE(app->hitTurnLimit);
    EXPECT_TRUE(nullRenderer);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(framesWhenClosed, 5);
    EXPECT_TRUE(app->Logged("close requested"));
    EXPECT_EQ(app->frames, 6);  // the turn that hears of the close completes
    EXPECT_FALSE(IsWindow(window));

    // The settings: a window, centred in the work area, written back.
    ASSERT_TRUE(fs::exists(UserFolder() / "globalcfg.xml"));
    Engine::SetUserDataFolder(Engine::WidenString(UserFolder().string()) + L"/");
    Engine::ProfileManager stored(0);
    stored.LoadGlobalProfile();
    int mode = -1;
    int x = -2;
    int y = -2;
    EXPECT_TRUE(stored.GetInt("ScreenMode", &mode, -1));
    EXPECT_TRUE(stored.GetInt("PreferredX", &x, -2));
    EXPECT_TRUE(stored.GetInt("PreferredY", &y, -2));
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(x, 445);
    EXPECT_EQ(y, 117);
}

TEST_F(WinMainLoopTwoCopies, TheSecondCopyEndsAndTheFirstComesToTheFront) {
    std::shared_ptr<LoopApplication> app;
    int childStatus = -1;
    std::string settingsBefore;
    std::string settingsAfter;
    bool restored = false;
    Engine::ServiceFactories factories = ProgramFactories(folder_.Path(), product_, &app);
    auto makeApplication = factories.createApplication;
    factories.createApplication = [&](std::shared_ptr<Engine::IApplication>& member) {
        makeApplication(member);
        app->turnLimit = 20000;
        app->onRender = [&] {
            HWND window =
                std::static_pointer_cast<Engine::WinServices>(Engine::System::GetOSServices())
                    ->GetWindowHandle();
            if (app->frames == 1) {
                // Settings on disk that the second copy must leave alone.
                auto settings = Engine::System::GetProfileManager();
                settings->SetInt("Marker", 42);
                settings->Save();
                settingsBefore = ReadFile(UserFolder() / "globalcfg.xml");

                childStatus =
                    RunCopy(kSecondCopyTest, {{kChildRootVariable, folder_.Path().string()},
                                              {kChildProductVariable, product_}});
                settingsAfter = ReadFile(UserFolder() / "globalcfg.xml");
                // Minimised, the loop draws no frame until the notification
                // brings the window back.
                ShowWindow(window, SW_MINIMIZE);
            } else if (app->frames == 2) {
                restored = IsWindow(window) && GetActiveWindow() == window;
                PostMessageW(window, WM_CLOSE, 0, 0);
            }
        };
    };
    EXPECT_EQ(RunProgram(factories), 0);
    ASSERT_TRUE(app);
    ASSERT_TRUE(WIFEXITED(childStatus)) << childStatus;
    EXPECT_EQ(WEXITSTATUS(childStatus), 0);
    EXPECT_FALSE(settingsBefore.empty());
    EXPECT_EQ(settingsAfter, settingsBefore);
    EXPECT_FALSE(app->hitTurnLimit) << "no notification arrived";
    EXPECT_TRUE(restored);
    EXPECT_EQ(app->frames, 3);
}

// Runs only as the second copy started by the test above, in the first
// copy's folders.
TEST(WinMainLoopSecondCopy, DISABLED_EndsAtOnce) {
    const char* root = std::getenv(kChildRootVariable);
    const char* product = std::getenv(kChildProductVariable);
    if (!root || !product) GTEST_SKIP() << "only as the second copy";
    std::shared_ptr<LoopApplication> app;
    Engine::ServiceFactories factories = ProgramFactories(root, product, &app);
    auto makeApplication = factories.createApplication;
    factories.createApplication = [&](std::shared_ptr<Engine::IApplication>& member) {
        makeApplication(member);
        app->quitAfterFrames = 1;
    };
    RunProgram(factories);
    // Still here: the copy ran on, and ends with a code the first one sees.
    std::_Exit(3);
}

TEST(WinMainLoopNoDisplay, SetUpWithoutADisplayIsAStartUpError) {
    const int status = RunCopy(kNoDisplayTest, {{kNoDisplayVariable, "1"}});
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), kNoDisplayPassed);
}

// Runs only in a copy started by the test above, whose video never starts.
TEST(WinMainLoopNoDisplay, DISABLED_SetUpThrows) {
    if (!std::getenv(kNoDisplayVariable)) GTEST_SKIP() << "only in a copy without a display";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EngineTest::TempFolder folder;
    EngineTest::ScopedEnv runtime("XDG_RUNTIME_DIR", folder.Path().string());
    LoopLocator locator;
    EngineTest::LocatorScope scope(&locator);
    auto app = std::make_shared<LoopApplication>();
    locator.SetApplication(app);
    locator.SetOSServices(std::make_shared<Engine::WinServices>());
    locator.SetZoomManager(std::make_shared<Engine::WinZoomManager>());
    locator.SetRenderer(std::make_shared<SpyRenderer>());
    auto loop = std::make_shared<Engine::WinMainLoop>();
    locator.SetMainLoop(loop);
    EXPECT_THROW(loop->CreateMainWindow(), std::runtime_error);
    EXPECT_FALSE(app->Logged("start"));
    std::_Exit(HasFailure() ? 1 : kNoDisplayPassed);
}

}  // namespace
