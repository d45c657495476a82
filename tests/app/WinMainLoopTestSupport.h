/*
 * A test fixture, LoopFixture, builds a LoopLocator holding a LoopApplication, a SpyRenderer, a
 * WinZoomManager, a ProfileManager loaded from a temporary folder and a WinMainLoop, and the
 * LocatorScope member is handed that locator. Tests call Start to create the window and empty the
 * log, then drive the loop through RunFrames, Send and Advance. The loop ends when the
 * application's IsQuitting returns true, whether from a requested quit, a frame count, a close or
 * the turn limit. TearDown destroys the window and handles its messages before dropping the
 * locator's members and restoring the user data folder, desktop and clock.
 */
#pragma once
// The main loop with real windows under SDL's offscreen video driver: an
// application whose answers are fields and which writes what it is told into
// a log, a renderer that records its display modes and can refuse its device,
// a locator whose members the test sets, a fake millisecond clock, a fixed
// desktop (1920 x 1080 with a 40-pixel panel along the top) and a temporary
// user data and lock folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SystemFakes.h"
#include "app/IApplication.h"
#include "app/System.h"
#include "app/win32/OsWinData.h"
#include "app/win32/Win32InputManager.h"
#include "app/win32/WinMainLoop.h"
#include "app/win32/WinServices.h"
#include "app/win32/WinZoomManager.h"
#include "foundation/Paths.h"
#include "foundation/ProfileManager.h"
#include "foundation/Strings.h"
#include "graphics/NullRenderer.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinTime.h"
#include "platform/win32/WinWindow.h"
#include "tests/platform/WinTestSupport.h"

namespace MainLoopTest {

using Log = std::vector<std::string>;

// For example, ("active", true) gives "active 1", the exact text the tests compare log entries
// against.
inline std::string Flag(const char* what, bool value) {
    return std::string(what) + (value ? " 1" : " 0");
}

// Each override either returns one of the public fields below or appends a fixed entry to log, so
// a test sets answers before a call and reads the log after it.
class LoopApplication : public Engine::IApplication {
public:
    // Answers.
    std::string product = "Loop";
    bool prefersFullscreen = true;
    bool wantsFullscreen = false;
    bool singleInstance = true;
    bool allowsRestore = true;
    bool handlesMonitorPower = true;
    bool allowsScreenSaver = false;
    bool inputSuspended = false;
    bool active = true;
    bool loading = false;
    bool quitting = false;
    // Quits once this many frames have been drawn (0: never).
    int quitAfterFrames = 0;
    // Called from RenderFrame after frames has been incremented, so the hook sees frames == 1 on
    // the first draw.
    std::function<void()> onRender;
    std::function<void()> onStart;

    Log log;
    int frames = 0;
    // Counts IsQuitting calls, one per question the loop asks; turnLimit is compared against it.
    int turns = 0;
    int turnLimit = 1000000;
    bool hitTurnLimit = false;

    void Clear() { log.clear(); }
    // Exact whole-entry match; "active" does not match "active 1".
    bool Logged(const std::string& entry) const {
        for (const auto& line : log)
            if (line == entry) return true;
        return false;
    }
    int Count(const std::string& entry) const {
        int count = 0;
        for (const auto& line : log) count += line == entry ? 1 : 0;
        return count;
    }

    bool ParseArguments(int, char**) override { return true; }
    void MountContent() override { log.push_back("mount"); }
    void StartApplication() override {
        log.push_back("start");
        if (onStart) onStart();
    }
    void StopApplication() override { log.push_back("stop"); }
    // A fixed 16 ms step, whatever the clock says.
    float StepFrame() override {
        log.push_back("step");
        return 0.016f;
    }
    void RenderFrame() override {
        log.push_back("render");
        ++frames;
        if (onRender) onRender();
        // Checked after the hook, so the hook still runs on the last frame; with quitAfterFrames
        // 3, the third render sets quitting and the next IsQuitting ends the loop.
        if (quitAfterFrames > 0 && frames >= quitAfterFrames) quitting = true;
    }
    void RequestQuit() override { quitting = true; }
    // Setting quitting here lets a close end the loop at its next IsQuitting, after the current
    // turn finishes.
    void OnCloseRequested() override {
        log.push_back("close requested");
        quitting = true;
    }
    void OnSessionEnding() override { log.push_back("session ending"); }
    // A loop that never draws would never end: it is stopped here.
    bool IsQuitting() override {
        // The turn is counted before the check: with turns 50 and turnLimit 250, the 200th call
        // returns quitting and the 201st returns true and sets hitTurnLimit.
        if (++turns > turnLimit) {
            hitTurnLimit = true;
            return true;
        }
        return quitting;
    }
    bool WantsFullscreen() override { return wantsFullscreen; }
    bool IsActive() override { return active; }
    void SetActive(bool value) override { log.push_back(Flag("active", value)); }
    void SetMinimized(bool value) override { log.push_back(Flag("minimized", value)); }
    bool HasFocus() override { return true; }
    bool AllowsScreenSaver() override { return allowsScreenSaver; }
    bool HandlesMonitorPower() override { return handlesMonitorPower; }
    bool IsInputSuspended() override { return inputSuspended; }
    bool IsSingleInstance() override { return singleInstance; }
    std::wstring GetWindowTitle() override { return L"Loop test"; }
    // Hands the id back widened, so any text the loop shows is its id.
    std::wstring GetText(const std::string& id) override { return Engine::WidenString(id); }
    int GetGameWidth() override { return 1024; }
    int GetGameHeight() override { return 768; }
    void OnTimer() override { log.push_back("timer"); }
    void OnWindowCreated() override { log.push_back("window created"); }
    void SetFullscreenPermitted(bool value) override {
        log.push_back(Flag("fullscreen permitted", value));
    }
    void SetWindowedPossible(bool value) override {
        log.push_back(Flag("windowed possible", value));
    }
    void SetFullscreenChosen(bool value) override {
        log.push_back(Flag("fullscreen chosen", value));
    }
    bool AllowsRestore() override { return allowsRestore; }
    bool IsLoading() override { return loading; }
    std::string GetCompanyName() override { return "Company"; }
    std::string GetProductName() override { return product; }
    bool IsRefreshingGroups() override { return false; }
    bool UsesBackRenderTarget() override { return false; }
    bool PrefersFullscreen() override { return prefersFullscreen; }
    Engine::WindowIcon GetWindowIcon() override { return Engine::WindowIcon(); }
    std::shared_ptr<Engine::IZoomManager> CreateZoomManager() override {
        return std::make_shared<Engine::WinZoomManager>();
    }
    std::shared_ptr<Engine::WidgetManager> GetWidgetManager() override { return nullptr; }
};

// Records display modes, device creation and resets; can refuse its device.
class SpyRenderer : public Engine::NullRenderer {
public:
    explicit SpyRenderer(std::string name = "spy", bool deviceFails = false)
        : name(std::move(name)), deviceFails(deviceFails) {}

    struct Mode {
        bool fullscreen;
        int width;
        int height;
    };

    const std::string name;
    bool deviceFails;
    std::vector<Mode> modes;
    int deviceAttempts = 0;
    int resets = 0;
    bool vsync = false;
    HWND deviceWindow = nullptr;

    // Each call is kept in modes in order; only the last one's fullscreen flag decides what
    // IsFullscreen reports.
    void SetDisplayMode(bool fullscreen, int width, int height) override {
        modes.push_back({fullscreen, width, height});
        mFullscreen = fullscreen;
    }
    bool IsFullscreen() const override { return mFullscreen; }
    void SetVSync(bool on) override { vsync = on; }
    bool IsVSyncEnabled() const override { return vsync; }
    // Defined at the end of the namespace, after the types it casts to.
    bool CreateDevice(Engine::OsData* window, int, int) override;
    void ResetDevice() override { ++resets; }

private:
    // False until SetDisplayMode is first called.
    bool mFullscreen = false;
};

// A locator whose members the test sets directly.
class LoopLocator : public Engine::System {
public:
    // Left empty so nothing replaces the members the setters put in place.
    void CreatePlatformServices() override {}
    void SetApplication(std::shared_ptr<Engine::IApplication> value) {
        mApplication = std::move(value);
    }
    void SetOSServices(std::shared_ptr<Engine::OSServices> value) {
        mOSServices = std::move(value);
    }
    void SetInputManager(std::shared_ptr<Engine::InputManager> value) {
        mInputManager = std::move(value);
    }
    void SetCursorManager(std::shared_ptr<Engine::ICursorManager> value) {
        mCursorManager = std::move(value);
    }
    void SetMainLoop(std::shared_ptr<Engine::IMainLoop> value) { mMainLoop = std::move(value); }
    void SetSoundManager(std::shared_ptr<Engine::SoundManager> value) {
        mSoundManager = std::move(value);
    }
    void SetZoomManager(std::shared_ptr<Engine::IZoomManager> value) {
        mZoomManager = std::move(value);
    }
    void SetRenderer(std::shared_ptr<Engine::Renderer> value) { mRenderer = std::move(value); }
    void SetProfileManager(std::shared_ptr<Engine::ProfileManager> value) {
        mProfileManager = std::move(value);
    }
    // Drops every member without the shutdown calls.
    void Clear() { ReleaseMembers(); }
};

constexpr int kDesktopWidth = 1920;
constexpr int kDesktopHeight = 1080;
// The 40 pixels above top 40 are the panel, which leaves a work area 1920 wide and 1000 tall.
constexpr RECT kWorkArea{0, 40, 1920, 1040};
// The game area of 1024 x 768 inside the windowed frame: 3-pixel borders and
// a 23-pixel caption.
constexpr int kFramedWidth = 1030;
// 797 is 768 plus the 23-pixel caption plus two 3-pixel borders, just as 1030 is 1024 plus two
// borders.
constexpr int kFramedHeight = 797;

inline Platform::Desktop MakeDesktop(int width, int height, RECT workArea) {
    Platform::Desktop desktop;
    desktop.width = width;
    desktop.height = height;
    desktop.bitsPerPixel = 32;
    desktop.workArea = workArea;
    return desktop;
}

// Takes and dispatches every waiting message, outside the loop.
inline void PumpMessages() {
    MSG msg;
    // Repeats until the queue is empty, so messages posted while dispatching are handled too.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

class LoopFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any window exists, so every window in the test is made by the offscreen
        // driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        runtime_ =
            std::make_unique<EngineTest::ScopedEnv>("XDG_RUNTIME_DIR", folder_.Path().string());
        // The clock reads now_, which only Advance changes; it starts at 500000 ms.
        Platform::SetMillisecondClock([this] { return now_; });
        SetDesktop(MakeDesktop(kDesktopWidth, kDesktopHeight, kWorkArea));
        PumpMessages();  // a desktop change of an earlier test is not this one's
        savedUserData_ = Engine::GetUserDataFolder();
        // Pointed at the temporary folder with a trailing slash before the ProfileManager below
        // loads, so settings are read and written there.
        Engine::SetUserDataFolder(Engine::WidenString(folder_.Path().string()) + L"/");

        app_ = std::make_shared<LoopApplication>();
        // The product name is built from this fixture's address.
        app_->product = "Loop" + std::to_string(reinterpret_cast<uintptr_t>(this));
        renderer_ = std::make_shared<SpyRenderer>();
        zoom_ = std::make_shared<Engine::WinZoomManager>();
        settings_ = std::make_shared<Engine::ProfileManager>(0);
        // Loaded before it is given to the locator, so the loop finds settings already read.
        settings_->LoadGlobalProfile();
        locator_.SetApplication(app_);
        locator_.SetOSServices(std::make_shared<Engine::WinServices>());
        input_ = Engine::Win32InputManager::Create();
        locator_.SetInputManager(input_);
        locator_.SetCursorManager(std::make_shared<EngineTest::FakeCursorManager>(nullptr));
        locator_.SetSoundManager(std::make_shared<EngineTest::FakeSound>(nullptr));
        locator_.SetZoomManager(zoom_);
        locator_.SetRenderer(renderer_);
        locator_.SetProfileManager(settings_);
        loop_ = std::make_shared<Engine::WinMainLoop>();
        locator_.SetMainLoop(loop_);
    }

    void TearDown() override {
        // The window is destroyed and its messages handled while the locator still holds the
        // application and services those messages may reach.
        if (loop_) loop_->DestroyMainWindow();
        PumpMessages();
        // Drops the members without shutdown calls; the loop's last reference goes with
        // loop_.reset.
        locator_.Clear();
        loop_.reset();
        Engine::SetUserDataFolder(savedUserData_);
        Platform::SetDesktopForTests(nullptr);
        Platform::SetMillisecondClock(nullptr);
    }

    // Settings as a first start finds them: none stored, none on disk.
    void FreshSettings() {
        // With the file gone, LoadGlobalProfile finds nothing stored, and the new manager replaces
        // the old one in the locator.
        std::filesystem::remove(folder_.Path() / "globalcfg.xml");
        settings_ = std::make_shared<Engine::ProfileManager>(0);
        settings_->LoadGlobalProfile();
        locator_.SetProfileManager(settings_);
    }

    // A new loop in place of the last one, as the next start of the program.
    void NewLoop() {
        // The shown test destroys the previous window with DestroyMainWindow before calling this.
        loop_ = std::make_shared<Engine::WinMainLoop>();
        locator_.SetMainLoop(loop_);
    }

    void SetDesktop(const Platform::Desktop& desktop) { Platform::SetDesktopForTests(&desktop); }

    // Set-up with the window, then the messages it caused handled and the
    // application's log cleared.
    HWND Start() {
        loop_->CreateMainWindow();
        PumpMessages();
        // Handles the window events that set-up queued; clearing the log afterwards leaves only
        // what the test itself causes.
        loop_->DrainQueuedWindowEvents(false);
        app_->Clear();
        return loop_->GetWindowHandle();
    }

    // Runs the loop until `count` more frames were drawn.
    void RunFrames(int count) {
        // Cleared because a previous run, close or quit request may have left it true, which would
        // end the loop at once.
        app_->quitting = false;
        // Counts on from the frames already drawn: with frames 5 and count 2, the loop quits after
        // the seventh frame.
        app_->quitAfterFrames = app_->frames + count;
        // Allows 200 more turns before the stop in IsQuitting, turning a loop that never draws
        // into a test failure instead of a hang.
        app_->turnLimit = app_->turns + 200;
        loop_->RunLoop();
        EXPECT_FALSE(app_->hitTurnLimit) << "the loop drew no frame";
        // Reset so the next run's check starts clean.
        app_->hitTurnLimit = false;
    }

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        // Calls the procedure directly, not through the queue, so the return value is the
        // procedure's own answer.
        return loop_->HandleWindowMessage(loop_->GetWindowHandle(), message, wParam, lParam);
    }

    // Only moves the fake clock; no message is sent.
    void Advance(DWORD ms) { now_ += ms; }

    EngineTest::TempFolder folder_;
    // Made in SetUp, from the temporary folder's path, and held for the fixture's life.
    std::unique_ptr<EngineTest::ScopedEnv> runtime_;
    DWORD now_ = 500000;
    std::wstring savedUserData_;
    std::shared_ptr<LoopApplication> app_;
    std::shared_ptr<SpyRenderer> renderer_;
    std::shared_ptr<Engine::WinZoomManager> zoom_;
    std::shared_ptr<Engine::ProfileManager> settings_;
    std::shared_ptr<Engine::Win32InputManager> input_;
    std::shared_ptr<Engine::WinMainLoop> loop_;
    LoopLocator locator_;
    // Declared after locator_, so it is constructed after the locator and destroyed before it.
    EngineTest::LocatorScope scope_{&locator_};
};

inline bool SpyRenderer::CreateDevice(Engine::OsData* window, int, int) {
    // Counted even when the device is refused, so a test sees each attempt.
    ++deviceAttempts;
    // The window is recorded only when the data is an OsWinData; otherwise deviceWindow keeps its
    // last value.
    if (auto* data = dynamic_cast<Engine::OsWinData*>(window)) deviceWindow = data->mWindow;
    return !deviceFails;
}

}  // namespace MainLoopTest
