// The whole framework without a display: the Windows locator, main loop,
// window and input on SDL's offscreen driver, the null renderer, and an
// application on the application base that shows one screen and quits after
// a few frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppBaseTestSupport.h"
#include "TestWidget.h"
#include "app/win32/Win32InputManager.h"
#include "app/win32/WinMainLoop.h"
#include "app/win32/WinSystem.h"
#include "foundation/ProfileManager.h"
#include "platform/win32/WinWindow.h"
#include "tests/platform/WinTestSupport.h"

namespace AppBaseTest {
namespace {

// An application that pushes one screen after the manifests, counts rendered frames and asks to
// quit once framesToRun frames are drawn.
class RunApp : public TestAppBase {
public:
    int framesToRun = 3;
    int frames = 0;
    int turns = 0;
    EngineTest::Log widgetLog;

    void AfterManifests() override {
        TestAppBase::AfterManifests();
        PushScreen(EngineTest::TestWidget::Make("screen", &widgetLog, 0, 0, 1024, 768), false);
    }
    void RenderFrame() override {
        TestAppBase::RenderFrame();
        // The check counts up to framesToRun, so the test's frames == framesToRun check also
        // proves no frame was rendered after the quit request.
        if (++frames == framesToRun) RequestQuit();
    }
    // A loop that never draws must not hang the test.
    bool IsQuitting() override { return ++turns > 100000 || TestAppBase::IsQuitting(); }
};

TEST(AppStartupRunTest, AHeadlessRunTurnsFramesOnTheNullRendererAndStopsCleanly) {
    // SDL's offscreen driver lets the window be made without a display; the runtime folder
    // variable points into the temp folder.
    EngineTest::ScopedEnv video("SDL_VIDEODRIVER", std::string("offscreen"));
    PakTest::TempFolder folder;
    EngineTest::ScopedEnv runtime("XDG_RUNTIME_DIR", folder.Path().string());
    // A fixed 1920 x 1080 desktop whose work area starts 40 pixels down. It is handed to the
    // platform layer and withdrawn with nullptr after the run.
    Platform::Desktop desktop;
    desktop.width = 1920;
    desktop.height = 1080;
    desktop.bitsPerPixel = 32;
    desktop.workArea = RECT{0, 40, 1920, 1040};
    Platform::SetDesktopForTests(&desktop);
    // The current folder and the user data folder are saved here and restored at the end, since
    // the run is allowed to change both.
    const std::filesystem::path savedFolder = std::filesystem::current_path();
    const std::wstring savedUserData = Engine::GetUserDataFolder();

    std::shared_ptr<RunApp> app;
    int result = -1;
    {
        Engine::WinSystem system;
        EngineTest::LocatorScope scope(&system);
        Engine::ServiceFactories factories;
        factories.createApplication = [&app](std::shared_ptr<Engine::IApplication>& out) {
            app = std::make_shared<RunApp>();
            app->SetProductName("AppRunTest");
            out = app;
        };
        factories.createInputManager = [] {
            return std::shared_ptr<Engine::InputManager>(Engine::Win32InputManager::Create());
        };
        factories.createMainLoop = [] { return std::make_shared<Engine::WinMainLoop>(); };
        // User data goes under the temp folder. The settings written at the clean stop land there,
        // and the ProfileManager below reads them back.
        factories.userDataRoot = [&folder] { return Engine::WidenString(folder.Path().string()); };
        system.SetFactories(factories);
        std::string program = "app_tests";
        std::string nullRenderer = "-null_renderer";
        // The "-null_renderer" argument selects the null renderer, and the test later expects no
        // back render target on it.
        char* argv[] = {program.data(), nullRenderer.data()};
        result = system.RunApplication(2, argv, 0);
    }
    Platform::SetDesktopForTests(nullptr);
    std::filesystem::current_path(savedFolder);

    EXPECT_EQ(result, 0);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->frames, app->framesToRun);
    EXPECT_LT(app->turns, 100000);
    // "localized data" as the first log entry shows the content was mounted before anything else
    // the application logs.
    EXPECT_EQ(app->log.front(), "localized data");
    EXPECT_NE(std::find(app->widgetLog.begin(), app->widgetLog.end(), "screen draw"),
              app->widgetLog.end());
    EXPECT_FALSE(app->UsesBackRenderTarget());

    // The clean stop wrote the settings.
    Engine::ProfileManager settings(0);
    settings.LoadGlobalProfile();
    int inProgress = -1;
    // The -1 default separates a missing key from the 0 a clean stop should leave behind.
    settings.GetInt("InProgress", &inProgress, -1);
    EXPECT_EQ(inProgress, 0);
    Engine::SetUserDataFolder(savedUserData);
}

}  // namespace
}  // namespace AppBaseTest
