/*
 * Each fake records its construction, its destruction and selected calls as short strings in one
 * Log that the test owns, so a test can compare the exact order in which the system starts and
 * stops its services. LogWriter holds the shared log pointer and accepts null, which lets a fake
 * run without recording. FakeResourceManager creates LoggedGroup objects on demand and tracks them
 * through weak pointers. TestLocator and LocatorScope let a test fill in a System and install it
 * directly.
 */
#pragma once
// Stand-ins for the services the locator makes, each writing its life into a
// shared log ("os made", "timer begin", "~os"), and helpers that put a
// locator in place for one test.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SoundStubs.h"
#include "app/ICursorManager.h"
#include "app/IMainLoop.h"
#include "app/IMusicInterface.h"
#include "app/IResourceManager.h"
#include "app/InputManager.h"
#include "app/OSServices.h"
#include "app/ResourceGroup.h"
#include "app/System.h"
#include "app/win32/WinZoomManager.h"
#include "graphics/NullRenderer.h"

namespace EngineTest {

using Log = std::vector<std::string>;

// Private base shared by the fakes: each fake passes in the log when it is built and calls Add
// from its own methods. The pointer is not owned, so the log must outlive every fake that writes
// to it.
class LogWriter {
public:
    explicit LogWriter(Log* log) : mLog(log) {}

protected:
    void Add(const std::string& event) const {
        // A null log turns recording off; RunProcessLocatorWithoutApplication builds its fakes
        // this way.
        if (mLog != nullptr) mLog->push_back(event);
    }

private:
    Log* mLog;
};

class FakeOSServices : public Engine::OSServices, LogWriter {
public:
    explicit FakeOSServices(Log* log) : LogWriter(log) { Add("os made"); }
    ~FakeOSServices() override { Add("~os"); }
    void BeginTimerPrecision() override { Add("timer begin"); }
    void EndTimerPrecision() override { Add("timer end"); }
    uint32_t GetTickMs() override { return 0; }
    // The desktop size is fixed at 1024 by 768, whatever the real display is.
    int32_t GetDesktopWidth() override { return 1024; }
    int32_t GetDesktopHeight() override { return 768; }
    std::wstring GetClipboardText() override { return std::wstring(); }
    bool SetClipboardText(const std::string&) override { return false; }
    void SleepMs(uint32_t) override {}
    void ShowMessageBox(const std::string&) override {}
    // Unlike the other methods, this one really allocates, so the caller gets usable memory of the
    // requested size.
    std::unique_ptr<uint8_t[]> AllocateWhenIdle(size_t bytes) override {
        return std::unique_ptr<uint8_t[]>(new uint8_t[bytes]);
    }
    bool SkipsListedResourceGroups() override { return false; }
    std::string GetPakLanguage() override { return "en"; }
    std::vector<std::string> GetLanguageList() override { return {"en"}; }
    std::string GetLanguage() override { return std::string(); }
    void SetLanguage(const std::string&) override {}
    std::string GetSystemLocaleName() override { return "C"; }
    // Reports every variable as unset and clears the out value, so a caller never reads leftover
    // text.
    bool GetEnvironmentValue(const std::string&, std::string& value) override {
        value.clear();
        return false;
    }
    uint32_t GetProcessId() override { return 1; }
    std::wstring GetModulePath() override { return std::wstring(); }
};

class LoggingInputManager : public Engine::InputManager, LogWriter {
public:
    explicit LoggingInputManager(Log* log) : LogWriter(log) { Add("input made"); }
    ~LoggingInputManager() override { Add("~input"); }

    // Initialise receives the manager's own shared pointer, so the object is made with make_shared
    // first. Only the mouse and touch-screen flags vary; the two middle arguments are always
    // false.
    static std::shared_ptr<Engine::InputManager> Make(Log* log, bool hasMouse,
                                                      bool hasTouchScreen) {
        auto manager = std::make_shared<LoggingInputManager>(log);
        manager->Initialise(manager, hasMouse, false, false, hasTouchScreen);
        return manager;
    }
};

class FakeCursorManager : public Engine::ICursorManager, LogWriter {
public:
    explicit FakeCursorManager(Log* log) : LogWriter(log) { Add("cursor made"); }
    ~FakeCursorManager() override { Add("~cursor"); }
    void CreateOsCursors() override { Add("cursors create"); }
    void DestroyOsCursors() override { Add("cursors destroy"); }
    // Returns the public customCursors field, which is false by default, so a test can flip what
    // the profile services report.
    bool UsesCustomCursors() override { return customCursors; }
    void SetCursorKind(int) override {}
    bool customCursors = false;
};

class FakeMainLoop : public Engine::IMainLoop, LogWriter {
public:
    explicit FakeMainLoop(Log* log) : LogWriter(log) { Add("loop made"); }
    ~FakeMainLoop() override { Add("~loop"); }
    void CreateMainWindow() override { Add("window create"); }
    void RunLoop() override {
        Add("loop run");
        // The startup tests inspect the fully started system through this hook. An empty hook is
        // skipped.
        if (onRun) onRun();
    }
    void DestroyMainWindow() override { Add("window destroy"); }
    bool IsFullscreen() override { return false; }
    std::function<void()> onRun;
};

class FakeMusic : public Engine::IMusicInterface, LogWriter {
public:
    explicit FakeMusic(Log* log) : LogWriter(log) { Add("music made"); }
    ~FakeMusic() override { Add("~music"); }
    void SetVolume(float) override {}
    void SetMasterVolume(float) override {}
    void PauseAllMusic() override {}
    void ResumeAllMusic() override {}
    void StopAllMusic() override {}
    void Update(float) override {}
};

// Sound manager that only logs when it is made and destroyed; every other call falls through to
// SoundManagerStub.
class FakeSound : public SoundManagerStub, LogWriter {
public:
    explicit FakeSound(Log* log) : LogWriter(log) { Add("sound made"); }
    ~FakeSound() override { Add("~sound"); }
};

class LoggingZoomManager : public Engine::WinZoomManager, LogWriter {
public:
    explicit LoggingZoomManager(Log* log) : LogWriter(log) {}
    ~LoggingZoomManager() override { Add("~zoom"); }
    // Logs the reset and then still runs the base reset.
    void ResetView() override {
        Add("zoom reset");
        WinZoomManager::ResetView();
    }
    // Only logs; the base Shutdown is not called.
    void Shutdown() override { Add("zoom shutdown"); }
};

// A renderer that says which device it stands for.
class NamedRenderer : public Engine::NullRenderer, LogWriter {
public:
    NamedRenderer(std::string name, Log* log) : LogWriter(log), name(std::move(name)) {}
    ~NamedRenderer() override { Add("~" + name); }
    // Prefixes the device name so a test can tell devices apart in the log, and always reports
    // success.
    bool DestroyDevice() override {
        Add(name + " destroy device");
        return true;
    }
    const std::string name;
};

class LoggedGroup : public Engine::ResourceGroup, LogWriter {
public:
    LoggedGroup(std::string name, Log* log) : LogWriter(log), mName(std::move(name)) {}
    bool IsLoaded() const override { return loaded; }
    bool QueueHeld() override {
        Add("queue " + mName);
        return true;
    }
    const std::string& name() const { return mName; }
    bool loaded = false;

private:
    std::string mName;
};

// Groups are made on demand for declared names and cached weakly, as the
// resource manager does, so a test can see when the last holder lets go.
class FakeResourceManager : public Engine::IResourceManager, LogWriter {
public:
    // Keeps its own copy of the log pointer because LogWriter's copy is private, and newly made
    // groups need it.
    explicit FakeResourceManager(Log* log) : LogWriter(log), mLog(log) {}
    ~FakeResourceManager() override { Add("~resources"); }

    std::set<std::string> declared;
    std::map<std::string, std::weak_ptr<LoggedGroup>> cache;

    std::shared_ptr<Engine::ResourceGroup> GetGroupByName(const std::string& name) override {
        Add("get " + name);
        // An undeclared name gets null and is never cached, but its "get" entry is still logged.
        if (!declared.count(name)) return nullptr;
        // operator[] inserts an empty weak pointer for a new name. lock() returns null both then
        // and after every holder has let the group go, so either case builds a fresh group.
        std::shared_ptr<LoggedGroup> group = cache[name].lock();
        if (!group) {
            group = std::make_shared<LoggedGroup>(name, mLog);
            cache[name] = group;
        }
        return group;
    }
    bool LoadAtlases(const std::string& name) override {
        Add("atlas " + name);
        return true;
    }
    void StartResourceLoader() override { Add("start loader"); }
    Engine::Font* GetDefaultFont() override { return nullptr; }
    bool ParseManifest(const std::string&) override { return true; }
    void SetImagePathPrefix(const std::string&) override {}
    void SetAtlasPathPrefix(const std::string&) override {}
    void LoadGroupNow(const std::shared_ptr<Engine::ResourceGroup>& group) override {
        auto* logged = dynamic_cast<LoggedGroup*>(group.get());
        // Groups of another type and groups already loaded are ignored, so loading the same group
        // again logs nothing. The first load logs and marks the group loaded.
        if (logged == nullptr || logged->loaded) return;
        Add("load now " + logged->name());
        logged->loaded = true;
    }
    void StartLoadGroup(const std::string&) override {}
    bool LoadNextResource() override { return false; }
    bool IsLoadFailed() override { return false; }
    std::shared_ptr<Engine::Image> GetImage(const std::string&, int) override { return nullptr; }
    Engine::Image* GetImagePtr(const std::string&) override { return nullptr; }
    int GetSoundId(const std::string&) override { return -1; }
    std::shared_ptr<Particles::ParticleSystem> CreateParticleSystem(const std::string&) override {
        return nullptr;
    }

private:
    Log* mLog;
};

// A locator whose members a test sets directly.
class TestLocator : public Engine::System {
public:
    // Left empty so the locator makes no platform services of its own; a test supplies the zoom
    // and resource managers through the setters.
    void CreatePlatformServices() override {}
    void SetZoomManager(std::shared_ptr<Engine::IZoomManager> zoom) {
        mZoomManager = std::move(zoom);
    }
    void SetResourceManager(std::shared_ptr<Engine::IResourceManager> resources) {
        mResourceManager = std::move(resources);
    }
};

// Makes `system` the locator the accessors read, for one scope.
class LocatorScope {
public:
    // Remembers whichever locator was installed, which may be null, and puts it back on
    // destruction, so scopes can nest.
    explicit LocatorScope(Engine::System* system) : mPrevious(Engine::System::GetInstance()) {
        Engine::System::SetInstance(system);
    }
    ~LocatorScope() { Engine::System::SetInstance(mPrevious); }
    LocatorScope(const LocatorScope&) = delete;
    LocatorScope& operator=(const LocatorScope&) = delete;

private:
    Engine::System* mPrevious;
};

}  // namespace EngineTest
