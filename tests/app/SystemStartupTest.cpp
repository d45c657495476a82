/*
 * Drives WinSystem::RunApplication with factories that build logging fakes, then compares the log
 * with the expected startup, loop and shutdown sequence. Each test gets a fresh temporary root as
 * the base for user data and a unique company name. SetUp and TearDown save and restore the
 * working folder and the user data folder. The main loop's onRun_ hook is where tests inspect the
 * running locator, its published widget services and the profile services. Further checks cover
 * the owner-only user data folder and folder access grants, and a death test runs the process's
 * own locator in a child process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "SystemFakes.h"
#include "TestApplication.h"
#include "app/OSFreeFunctions.h"
#include "app/ProfileSettingsSource.h"
#include "app/WidgetServices.h"
#include "app/win32/GrantFolderAccessToAll.h"
#include "app/win32/WinSystem.h"
#include "foundation/CurrentProfile.h"
#include "foundation/IProfileServices.h"
#include "foundation/Paths.h"
#include "foundation/PlayerProfile.h"
#include "foundation/ProfileManager.h"
#include "foundation/Strings.h"
#include "graphics/GraphicsServices.h"
#include "platform/win32/WinModules.h"

namespace {

namespace fs = std::filesystem;
using namespace EngineTest;
using Engine::System;

// Only the owner may enter the user data folder.
bool IsOwnerOnly(const fs::path& folder) {
    // The folder passes only when all owner bits are set and no group or other bit is set.
    const fs::perms perms = fs::status(folder).permissions();
    return (perms & fs::perms::owner_all) == fs::perms::owner_all &&
           (perms & (fs::perms::group_all | fs::perms::others_all)) == fs::perms::none;
}

std::string UniqueName(const std::string& stem) {
    // A random suffix makes it unlikely that temporary folders and company names clash across
    // tests and runs.
    return stem + std::to_string(std::random_device()());
}

class SettingsApplication : public TestApplication, public Engine::ProfileSettingsSource {
public:
    using TestApplication::TestApplication;
    // Records the profile it was told about, so a test can check that SetCurrentProfile reaches
    // the application.
    void ProfileChanged(const std::shared_ptr<Engine::PlayerProfile>& profile) override {
        changedTo = profile;
    }
    // These volumes differ from the 0.75 default expected in
    // ProfileStoreDefaultsWithoutSettingsOrCursors, which shows that the settings came from this
    // application.
    float MusicVolume() override { return 0.25f; }
    float SfxVolume() override { return 0.5f; }
    std::shared_ptr<Engine::PlayerProfile> changedTo;
};

class SystemStartupTest : public ::testing::Test {
protected:
    // The canonical temp path keeps later comparisons with folders the system builds from being
    // thrown off by links in the temp path.
    void SetUp() override {
        savedFolder_ = fs::current_path();
        savedUserData_ = Engine::GetUserDataFolder();
        root_ = fs::canonical(fs::temp_directory_path()) / UniqueName("system_test_");
        fs::create_directories(root_);
        company_ = UniqueName("Acme");
    }

    void TearDown() override {
        // The system is released before the globals are restored. scope_ stays until the fixture
        // is destroyed, and that restores the previous locator.
        system_.reset();
        Engine::SetUserDataFolder(savedUserData_);
        fs::current_path(savedFolder_);
        std::error_code ignored;
        // Errors are ignored, so a folder that cannot be removed does not fail the test during
        // cleanup.
        fs::remove_all(root_, ignored);
    }

    // Every service made, and recorded; the application is the given kind.
    template <class Application = TestApplication>
    Engine::ServiceFactories Factories() {
        Engine::ServiceFactories f;
        // The application comes back through the out parameter rather than as a return value;
        // NoApplicationReturnsAtOnce leaves that parameter empty.
        f.createApplication = [this](std::shared_ptr<Engine::IApplication>& member) {
            log_.push_back("app made");
            auto app = std::make_shared<Application>(&log_);
            app->company = company_;
            app->product = "Game";
            app->parseResult = parseResult_;
            // The zoom manager built for the application writes to the same log as every other
            // fake.
            app->makeZoomManager = [this] { return std::make_shared<LoggingZoomManager>(&log_); };
            member = app;
        };
        f.createResourceManager = [this] {
            log_.push_back("resources made");
            return std::make_shared<FakeResourceManager>(&log_);
        };
        f.createOSServices = [this] { return std::make_shared<FakeOSServices>(&log_); };
        f.createInputManager = [this] {
            return LoggingInputManager::Make(&log_, hasMouse_, hasTouchScreen_);
        };
        f.createCursorManager = [this] { return std::make_shared<FakeCursorManager>(&log_); };
        f.createMainLoop = [this] {
            auto loop = std::make_shared<FakeMainLoop>(&log_);
            // Reads onRun_ when the loop runs rather than copying it now, so a test may set the
            // hook after building the factories.
            loop->onRun = [this] {
                if (onRun_) onRun_();
            };
            return loop;
        };
        f.createMusicInterface = [this] { return std::make_shared<FakeMusic>(&log_); };
        f.createSoundManager = [this] { return std::make_shared<FakeSound>(&log_); };
        f.renderers.direct3D9 = [this] {
            log_.push_back("d3d9 made");
            return std::make_shared<NamedRenderer>("d3d9", &log_);
        };
        // Points the user data root at this test's temporary folder.
        f.userDataRoot = [this] { return Engine::WidenString(root_.string()); };
        return f;
    }

    int Run(Engine::ServiceFactories factories) {
        // A new WinSystem for each run; the LocatorScope installs it as the instance that the
        // static accessors read.
        system_ = std::make_unique<Engine::WinSystem>();
        scope_ = std::make_unique<LocatorScope>(system_.get());
        system_->SetFactories(std::move(factories));
        // Builds a writable, null-terminated argv with argc 1 for the main-style call.
        char program[] = "game";
        char* argv[] = {program, nullptr};
        return system_->RunApplication(1, argv, 1);
    }

    // Destroys the locator, keeping the previous one in place afterwards.
    void DestroySystem() {
        // The system is destroyed while it is still the installed locator, and only then is the
        // previous locator restored.
        system_.reset();
        scope_.reset();
    }

    // The folder the system should create: the root, then the company, then the product name
    // "Game" set on the application.
    fs::path UserFolder() const { return root_ / company_ / "Game"; }

    Log log_;
    fs::path root_;
    std::string company_;
    bool parseResult_ = true;
    bool hasMouse_ = true;
    bool hasTouchScreen_ = false;
    std::function<void()> onRun_;

private:
    fs::path savedFolder_;
    std::wstring savedUserData_;
    std::unique_ptr<LocatorScope> scope_;
    std::unique_ptr<Engine::WinSystem> system_;
};

// Expected startup: every service is constructed before the application, then come the timer,
// cursor and zoom setup and argument parsing.
const Log kStartup = {"os made",     "input made",     "cursor made",    "loop made", "music made",
                      "sound made",  "d3d9 made",      "resources made", "app made",  "zoom made",
                      "timer begin", "cursors create", "zoom reset",     "parse"};
// Expected shutdown: the application stops and the window, zoom, cursors and timer are torn down
// before any destructor runs, and the renderer's device is destroyed last.
const Log kShutdown = {"stop app",
                       "window destroy",
                       "zoom shutdown",
                       "cursors destroy",
                       "timer end",
                       "~loop",
                       "~app",
                       "~resources",
                       "~os",
                       "~input",
                       "~cursor",
                       "~music",
                       "~sound",
                       "~zoom",
                       "d3d9 destroy device",
                       "~d3d9"};

// Concatenates the expected pieces in the order given.
Log Join(std::initializer_list<Log> parts) {
    Log all;
    for (const Log& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(SystemStartupTest, RunsStartupLoopAndShutdownInOrder) {
    // Runs from FakeMainLoop::RunLoop, after startup and before shutdown.
    onRun_ = [this] {
        // While the loop turns, every service is reachable and published.
        EXPECT_TRUE(System::GetApplication());
        EXPECT_TRUE(System::GetOSServices());
        EXPECT_TRUE(System::GetInputManager());
        EXPECT_TRUE(System::GetCursorManager());
        EXPECT_TRUE(System::GetMainLoop());
        EXPECT_TRUE(System::GetMusicInterface());
        EXPECT_TRUE(System::GetSoundManager());
        EXPECT_TRUE(System::GetZoomManager());
        EXPECT_TRUE(System::GetResourceManager());
        EXPECT_TRUE(System::GetProfileManager());
        EXPECT_FALSE(System::GetDebugConsole());
        // The renderer made current for graphics code must be the same object the locator holds.
        EXPECT_EQ(Engine::GetCurrentRenderer(), System::GetRenderer());
        const Engine::WidgetServices& widgets = Engine::WidgetServices::Current();
        EXPECT_EQ(widgets.zoomManager, System::GetZoomManager());
        EXPECT_EQ(widgets.inputManager, System::GetInputManager());
        // The widget services hold the cursor and resource managers through differently typed
        // pointers, so raw addresses are compared. The resource manager serves as both the group
        // source and the font source.
        EXPECT_EQ(widgets.cursor.get(), System::GetCursorManager().get());
        EXPECT_EQ(widgets.resourceGroups.get(), System::GetResourceManager().get());
        EXPECT_EQ(widgets.fonts.get(), System::GetResourceManager().get());
        ASSERT_NE(Engine::GetProfileServices(), nullptr);
        EXPECT_EQ(Engine::GetProfileServices()->GetProfileManager(), System::GetProfileManager());
        log_.push_back("checked");
    };

    EXPECT_EQ(Run(Factories()), 0);

    EXPECT_EQ(log_, Join({kStartup, {"window create", "loop run", "checked"}, kShutdown}));
    // By the time RunApplication returns, the application, renderer, profile manager and published
    // widget services are already cleared, not left for the locator's destructor.
    EXPECT_FALSE(System::GetApplication());
    EXPECT_FALSE(System::GetRenderer());
    EXPECT_FALSE(System::GetProfileManager());
    EXPECT_FALSE(Engine::GetCurrentRenderer());
    EXPECT_FALSE(Engine::WidgetServices::Current().zoomManager);
    EXPECT_FALSE(Engine::WidgetServices::Current().resourceGroups);

    log_.clear();
    // The log is cleared first, so anything that DestroySystem released would show up.
    DestroySystem();
    EXPECT_TRUE(log_.empty());  // nothing was left to release
}

TEST_F(SystemStartupTest, DeclinedArgumentsMakeNoWindow) {
    // With parsing declined, the full startup and shutdown still log, but no window is created and
    // the loop never runs.
    parseResult_ = false;
    EXPECT_EQ(Run(Factories()), 0);
    EXPECT_EQ(log_, Join({kStartup, kShutdown}));
}

TEST_F(SystemStartupTest, NoApplicationReturnsAtOnce) {
    // A sentinel value shows whether the system changed the user data folder before giving up.
    const std::wstring sentinel = L"untouched/";
    Engine::SetUserDataFolder(sentinel);
    Engine::ServiceFactories factories = Factories();
    factories.createApplication = [this](std::shared_ptr<Engine::IApplication>&) {
        log_.push_back("no app");
    };

    // -1 means no application was made, and the log stops right after the factory call.
    EXPECT_EQ(Run(factories), -1);

    EXPECT_EQ(log_, Log({"os made", "input made", "cursor made", "loop made", "music made",
                         "sound made", "d3d9 made", "resources made", "no app"}));
    EXPECT_EQ(Engine::GetUserDataFolder(), sentinel);
    EXPECT_FALSE(fs::exists(root_ / company_));
    // The services stay until the locator goes, which then shuts them down.
    EXPECT_TRUE(System::GetMainLoop());
    EXPECT_TRUE(System::GetOSServices());
    log_.clear();
    DestroySystem();
    // Without an application there is no "stop app", zoom entry or "~app", but the window, cursor
    // and timer steps still log.
    EXPECT_EQ(log_,
              Log({"window destroy", "cursors destroy", "timer end", "~loop", "~resources", "~os",
                   "~input", "~cursor", "~music", "~sound", "d3d9 destroy device", "~d3d9"}));
    EXPECT_FALSE(Engine::GetCurrentRenderer());
}

TEST_F(SystemStartupTest, ShutdownSkipsEmptyMembers) {
    Engine::ServiceFactories factories = Factories();
    // A factory that returns null and a factory left unset both leave the member empty, and the
    // expected log shows every step for those services skipped.
    factories.createOSServices = [] { return nullptr; };
    factories.createInputManager = nullptr;
    factories.createCursorManager = nullptr;
    factories.createMusicInterface = nullptr;
    factories.createResourceManager = nullptr;
    // An empty device set means no renderer is made, so no device destroy is expected either.
    factories.renderers = Engine::RendererDevices();

    EXPECT_EQ(Run(factories), 0);

    EXPECT_EQ(log_, Log({"loop made", "sound made", "app made", "zoom made", "zoom reset", "parse",
                         "window create", "loop run", "stop app", "window destroy", "zoom shutdown",
                         "~loop", "~app", "~sound", "~zoom"}));
}

TEST_F(SystemStartupTest, ReleaseServicesOnAnEmptyLocatorDoesNothing) {
    Engine::WinSystem system;
    // Calling it twice checks that releasing empty members, and releasing again, do nothing.
    system.ReleaseServices();
    system.ReleaseServices();
    EXPECT_FALSE(Engine::GetCurrentRenderer());
}

TEST_F(SystemStartupTest, TouchScreenWithoutMouseStartsInTouchMode) {
    struct Case {
        bool mouse;
        bool touch;
        int mode;
    };
    // Mode 3 is expected only with a touch screen and no mouse. With a mouse, or with neither
    // device, the mode stays 0.
    for (const Case& c : {Case{false, true, 3}, Case{true, true, 0}, Case{false, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.mouse) + " " + std::to_string(c.touch));
        hasMouse_ = c.mouse;
        hasTouchScreen_ = c.touch;
        // The value stays -1 if the loop never ran, and that would fail every case.
        int mode = -1;
        onRun_ = [&mode] { mode = System::GetInputManager()->GetTouchMode(); };
        Run(Factories());
        EXPECT_EQ(mode, c.mode);
        // Each case needs its own system, so the previous one is removed before the next Run.
        DestroySystem();
    }
}

TEST_F(SystemStartupTest, UserDataFolderIsPrivateUnderTheRoot) {
    std::wstring during;
    onRun_ = [&during] { during = Engine::GetUserDataFolder(); };

    Run(Factories());

    // The published folder sits at root/company/Game and ends in a slash.
    EXPECT_EQ(during, Engine::WidenString(UserFolder().string()) + L"/");
    ASSERT_TRUE(fs::is_directory(UserFolder()));
    EXPECT_TRUE(IsOwnerOnly(UserFolder()));
    // The company folder above it must also be owner-only, not just the last folder.
    EXPECT_TRUE(IsOwnerOnly(root_ / company_));
}

TEST_F(SystemStartupTest, EmptyRootKeepsTheFolderOffTheTopOfTheDisk) {
    Engine::ServiceFactories factories = Factories();
    // An empty root must give a relative folder, company/Game/, which is then created under the
    // working folder rather than at the top of the disk.
    factories.userDataRoot = [] { return std::wstring(); };
    std::wstring during;
    fs::path current;
    onRun_ = [&] {
        during = Engine::GetUserDataFolder();
        current = fs::current_path();
    };

    Run(factories);

    EXPECT_EQ(during, Engine::WidenString(company_) + L"/Game/");
    EXPECT_FALSE(fs::exists(fs::path("/") / company_));
    EXPECT_TRUE(fs::is_directory(current / company_ / "Game"));
    std::error_code ignored;
    // This folder was made in the working folder, outside root_, so TearDown would not remove it.
    fs::remove_all(current / company_, ignored);
}

TEST_F(SystemStartupTest, ProfileStoreReachesApplicationAndCursorManager) {
    struct Seen {
        float music = 0, sfx = 0;
        // Starts as true, so a false result shows that the cursor manager was asked.
        bool cursors = true;
        bool changed = false;
    } seen;
    onRun_ = [&seen] {
        Engine::IProfileServices* services = Engine::GetProfileServices();
        seen.music = services->MusicVolume();
        seen.sfx = services->SfxVolume();
        seen.cursors = services->UsesCustomCursors();
        auto profile = std::make_shared<Engine::PlayerProfile>();
        // Setting the current profile must reach the application through ProfileChanged; the
        // profile is cleared again before the hook returns.
        Engine::SetCurrentProfile(profile);
        auto app = std::dynamic_pointer_cast<SettingsApplication>(System::GetApplication());
        seen.changed = app && app->changedTo == profile;
        Engine::SetCurrentProfile(nullptr);
    };

    Run(Factories<SettingsApplication>());

    EXPECT_EQ(seen.music, 0.25f);
    EXPECT_EQ(seen.sfx, 0.5f);
    EXPECT_FALSE(seen.cursors);  // the fake cursor manager's switch
    EXPECT_TRUE(seen.changed);
}

TEST_F(SystemStartupTest, ProfileStoreDefaultsWithoutSettingsOrCursors) {
    Engine::ServiceFactories factories = Factories();
    factories.createCursorManager = nullptr;
    float music = 0;
    bool cursors = false;
    onRun_ = [&] {
        music = Engine::GetProfileServices()->MusicVolume();
        cursors = Engine::GetProfileServices()->UsesCustomCursors();
    };

    Run(factories);

    // Without a ProfileSettingsSource application the music volume falls back to 0.75, and without
    // a cursor manager custom cursors are reported as in use.
    EXPECT_EQ(music, 0.75f);
    EXPECT_TRUE(cursors);
}

TEST_F(SystemStartupTest, LocatorUnregistersFromTheProfileStore) {
    Run(Factories());
    EXPECT_NE(Engine::GetProfileServices(), nullptr);
    // The profile services stay registered after the run, with their profile manager already
    // cleared; only destroying the locator unregisters them.
    EXPECT_FALSE(Engine::GetProfileServices()->GetProfileManager());
    DestroySystem();
    EXPECT_EQ(Engine::GetProfileServices(), nullptr);
}

TEST_F(SystemStartupTest, OpeningTheFolderToAllChangesNothing) {
    const fs::path folder = root_ / "private";
    // MakeDirectories should create an owner-only folder, and this is checked before the grant.
    Engine::MakeDirectories(Engine::WidenString(folder.string()));
    ASSERT_TRUE(IsOwnerOnly(folder));

    // The call reports success while the permissions stay owner-only, and advapi32.dll is never
    // loaded.
    EXPECT_TRUE(Engine::GrantFolderAccessToAll(Engine::WidenString(folder.string())));
    EXPECT_TRUE(IsOwnerOnly(folder));
    EXPECT_EQ(Platform::ModuleLoadCount("advapi32.dll"), 0);

    // With the module marked absent the grant fails. The flag is reset afterwards so that later
    // tests are unaffected.
    Platform::SetModuleAbsent("advapi32.dll", true);
    EXPECT_FALSE(Engine::GrantFolderAccessToAll(Engine::WidenString(folder.string())));
    Platform::SetModuleAbsent("advapi32.dll", false);
}

}  // namespace

namespace {

// Runs the process's own locator without an application; 0 when it answers
// -1 and still holds its services afterwards.
int RunProcessLocatorWithoutApplication() {
    // The process locator must already exist; without one the helper returns 1.
    System* global = System::GetInstance();
    if (global == nullptr) return 1;
    // Only the OS services, main loop, resource manager and renderer get factories; no application
    // factory is set.
    Engine::ServiceFactories factories;
    factories.createOSServices = [] { return std::make_shared<FakeOSServices>(nullptr); };
    factories.createMainLoop = [] { return std::make_shared<FakeMainLoop>(nullptr); };
    factories.createResourceManager = [] { return std::make_shared<FakeResourceManager>(nullptr); };
    factories.renderers.direct3D9 = [] { return std::make_shared<NamedRenderer>("d3d9", nullptr); };
    global->SetFactories(std::move(factories));
    char program[] = "game";
    char* argv[] = {program, nullptr};
    const int result = Engine::RunSystem(1, argv, 1);
    const bool held = System::GetMainLoop() && Engine::GetCurrentRenderer();
    // Returns 0 only when the run answered -1 and both the main loop and the current renderer are
    // still in place; any other outcome gives 1.
    return result == -1 && held ? 0 : 1;
}

// In a child process that then exits, so what the locator still holds is
// released at exit, before the statics its services use.
TEST(RunSystemDeathTest, RunsTheProcessLocatorAndReleasesItAtExit) {
    // EXPECT_EXIT runs this in a child process. Exit code 0 carries the helper's verdict only if
    // the release at exit completes without crashing.
    EXPECT_EXIT(std::exit(RunProcessLocatorWithoutApplication()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
