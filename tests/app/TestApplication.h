/*
 * Stands in for the game's screen manager in tests. Each framework query returns a public field
 * that the test sets beforehand. Each call worth checking appends a short phrase such as "parse"
 * or "stop app" to a log vector the test owns. Factory calls go through optional std::function
 * fields, so a test can return its own loading screen or zoom manager, or get null when none is
 * set. The log pointer may be null, and then nothing is recorded. When it is set, the log must
 * outlive the object, because the destructor itself writes "~app".
 */
#pragma once
// The game's application as the framework sees it, for tests: a screen
// manager whose answers are fields, writing what the framework asks of it
// into a shared log.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/IZoomManager.h"
#include "app/ScreenManager.h"
#include "app/WidgetManager.h"

namespace EngineTest {

class TestApplication : public Engine::ScreenManager {
public:
    using Log = std::vector<std::string>;

    // The log is borrowed, not owned. The null default turns every Add into a no-op.
    explicit TestApplication(Log* log = nullptr) : mLog(log) {}
    // Writes "~app" as its last act, so a test can see when the framework drops its last reference
    // to the application. The log must therefore still exist at that moment.
    ~TestApplication() override { Add("~app"); }

    // Answers.
    std::string company = "Company";
    std::string product = "Product";
    bool parseResult = true;
    bool keepsLoadingScreen = true;
    // Empty by default, which makes CreateLoadingScreen return null. Set it to hand the framework
    // a screen and to see which firstLoad flag it was asked with.
    std::function<Engine::ScreenHandle(bool firstLoad)> makeLoadingScreen;
    // Empty by default, so CreateZoomManager logs "zoom made" and returns null unless a test
    // supplies a factory.
    std::function<std::shared_ptr<Engine::IZoomManager>()> makeZoomManager;
    Engine::ResourceGroupLists startupGroups;
    Engine::ResourceGroupLists initialGroups;
    // Built with a null argument and returned by GetWidgetManager on every call, so the framework
    // and the test reach one and the same manager object.
    std::shared_ptr<Engine::WidgetManager> widgetManager =
        std::make_shared<Engine::WidgetManager>(nullptr);
    // Counts RequestQuit calls. IsQuitting reports true from the first call on.
    int quitRequests = 0;

    bool ParseArguments(int, char**) override {
        Add("parse");
        return parseResult;
    }
    void StopApplication() override {
        Add("stop app");
        // Logs before delegating, so "stop app" precedes anything the base class's stop writes to
        // the same log.
        ScreenManager::StopApplication();
    }
    void RequestQuit() override {
        // Does not call the base. A quit request here only bumps the counter and logs "quit".
        ++quitRequests;
        Add("quit");
    }
    void OnContentLoaded() override { Add("content loaded"); }
    Engine::ScreenHandle CreateLoadingScreen(bool firstLoad) override {
        Add(firstLoad ? "make loading screen, first" : "make loading screen");
        // Logs even when no factory is set, so the request shows in the log whether or not a
        // screen comes back.
        return makeLoadingScreen ? makeLoadingScreen(firstLoad) : nullptr;
    }
    bool KeepsLoadingScreen() override { return keepsLoadingScreen; }
    // Out-parameter style: the test fills startupGroups before the framework asks, and the stored
    // lists are assigned to the caller's argument.
    void GetStartupGroups(Engine::ResourceGroupLists& lists) override { lists = startupGroups; }
    void GetInitialGroups(Engine::ResourceGroupLists& lists) override { lists = initialGroups; }
    std::shared_ptr<Engine::IZoomManager> CreateZoomManager() override {
        Add("zoom made");
        return makeZoomManager ? makeZoomManager() : nullptr;
    }
    std::shared_ptr<Engine::WidgetManager> GetWidgetManager() override { return widgetManager; }
    std::string GetCompanyName() override { return company; }
    std::string GetProductName() override { return product; }
    // Fixed 1024 x 768 game area, the same size the widget tests use for their manager.
    int GetGameWidth() override { return 1024; }
    int GetGameHeight() override { return 768; }

    // Not asked by the code under test.
    void MountContent() override {}
    void StartApplication() override {}
    float StepFrame() override { return 0.0f; }
    void RenderFrame() override {}
    void OnCloseRequested() override {}
    void OnSessionEnding() override {}
    // The only member in this group whose answer follows state; it turns true once quitRequests is
    // above zero.
    bool IsQuitting() override { return quitRequests > 0; }
    bool WantsFullscreen() override { return false; }
    bool IsActive() override { return true; }
    void SetActive(bool) override {}
    void SetMinimized(bool) override {}
    bool HasFocus() override { return true; }
    bool AllowsScreenSaver() override { return false; }
    bool HandlesMonitorPower() override { return false; }
    bool IsInputSuspended() override { return false; }
    bool IsSingleInstance() override { return true; }
    std::wstring GetWindowTitle() override { return L"App"; }
    std::wstring GetText(const std::string& id) override {
        // Widens each char of the id into a wchar_t one by one, so an ASCII id such as "ok" comes
        // back as L"ok".
        return std::wstring(id.begin(), id.end());
    }
    void OnTimer() override {}
    void OnWindowCreated() override {}
    void SetFullscreenPermitted(bool) override {}
    void SetWindowedPossible(bool) override {}
    void SetFullscreenChosen(bool) override {}
    bool AllowsRestore() override { return true; }
    bool IsLoading() override { return false; }
    bool UsesBackRenderTarget() override { return false; }
    bool PrefersFullscreen() override { return true; }
    Engine::WindowIcon GetWindowIcon() override { return Engine::WindowIcon(); }

protected:
    // Protected so a subclass can record into the same log. Does nothing when no log was given.
    void Add(const std::string& event) {
        if (mLog != nullptr) mLog->push_back(event);
    }

private:
    Log* mLog;
};

}  // namespace EngineTest
