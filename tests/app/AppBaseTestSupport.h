/*
 * Supplies the test doubles and the fixture that every application-base test shares. In SetUp the
 * fixture builds the OS, sound, music, resource and zoom services and puts them on the locator
 * that scope_ is constructed with. The application is only made later, in MakeApp, so a test can
 * first replace or remove services or add a settings profile. Every device spy writes each call it
 * receives as a short text line, with floats formatted by Number, so a test can compare a whole
 * call sequence at once. UseSettings points the user data folder at the fixture's temporary
 * folder, and the destructor points it back. TearDown destroys the application before any fixture
 * member goes away.
 */
#pragma once
// The application base under test: a game application whose answers are
// fields, spies for the sound manager and the music interface that write
// what they are told into a log, OS services with a settable clock, desktop
// and language list, and a fixture that puts a locator with these services in
// place and makes the application afterwards (its constructor reads the
// locator).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SoundStubs.h"
#include "SystemFakes.h"
#include "app/AppBase.h"
#include "app/System.h"
#include "app/WidgetManager.h"
#include "app/win32/WinZoomManager.h"
#include "foundation/ITextTable.h"
#include "foundation/PakTestFiles.h"
#include "foundation/Paths.h"
#include "foundation/ProfileManager.h"
#include "foundation/Strings.h"
#include "graphics/GraphicsServices.h"
#include "graphics/Renderer.h"

namespace AppBaseTest {

using Log = std::vector<std::string>;

// %g gives the shortest form, so 0.75f is logged as 0.75 and 1.0f as 1, the spellings the expected
// logs use.
inline std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

class SoundInstanceSpy : public EngineTest::SoundInstanceStub {
public:
    explicit SoundInstanceSpy(Log* log) : mLog(log) {}
    // Records the looping and self-release flags, so a test can see how the application asked for
    // playback; it always reports success.
    bool Play(bool looping, bool releaseWhenDone) override {
        mLog->push_back(std::string("play") + (looping ? " looping" : "") +
                        (releaseWhenDone ? " released" : ""));
        return true;
    }

private:
    // Points into the owning SoundSpy's log, so an instance must not outlive that spy.
    Log* mLog;
};

class SoundSpy : public EngineTest::SoundManagerStub {
public:
    Log log;
    // When false, GetSoundInstance returns null, as it would with no free channel.
    bool channelFree = true;

    // The request is logged before the channel is checked, so a refused request still appears in
    // the log.
    std::shared_ptr<Engine::SoundInstance> GetSoundInstance(uint32_t soundId) override {
        log.push_back("instance " + std::to_string(soundId));
        return channelFree ? std::make_shared<SoundInstanceSpy>(&log) : nullptr;
    }
    // The sound-effect volume is logged as sfx, and the master volume as master, the same word
    // MusicSpy uses, so both device logs can be checked against identical master lines.
    void SetVolume(float volume) override { log.push_back("sfx " + Number(volume)); }
    void SetMasterVolume(float volume) override { log.push_back("master " + Number(volume)); }
    void UpdateFades(float seconds) override { log.push_back("fades " + Number(seconds)); }
};

class MusicSpy : public Engine::IMusicInterface {
public:
    Log log;

    void SetVolume(float volume) override { log.push_back("music " + Number(volume)); }
    void SetMasterVolume(float volume) override { log.push_back("master " + Number(volume)); }
    void PauseAllMusic() override { log.push_back("pause"); }
    void ResumeAllMusic() override { log.push_back("resume"); }
    void StopAllMusic() override { log.push_back("stop"); }
    void Update(float seconds) override { log.push_back("update " + Number(seconds)); }
};

class ClockOS : public EngineTest::FakeOSServices {
public:
    ClockOS() : FakeOSServices(nullptr) {}

    // Tests move the clock by assigning now; GetTickMs returns it unchanged.
    uint32_t now = 0;
    int desktopWidth = 1024;
    int desktopHeight = 768;
    std::vector<std::string> languages{"en"};
    std::string pakLanguage = "en";
    // Every language set, in order.
    std::vector<std::string> languageSets;

    uint32_t GetTickMs() override { return now; }
    int32_t GetDesktopWidth() override { return desktopWidth; }
    int32_t GetDesktopHeight() override { return desktopHeight; }
    std::vector<std::string> GetLanguageList() override { return languages; }
    std::string GetPakLanguage() override { return pakLanguage; }
    // Records each call instead of changing any state, so a test can check which languages were
    // set and in what order.
    void SetLanguage(const std::string& language) override { languageSets.push_back(language); }
};

// Resources whose group loads run a fixed number of steps.
class LoaderResources : public EngineTest::FakeResourceManager {
public:
    LoaderResources() : FakeResourceManager(nullptr) {}

    // How many times LoadNextResource succeeds after each StartLoadGroup.
    int resourcesPerGroup = 3;
    bool failLoad = false;
    // When false, ParseManifest fails but still records the file name first.
    bool manifestReadable = true;
    std::vector<std::string> startedGroups;
    std::vector<std::string> manifests;
    std::string imagePrefix;
    std::string atlasPrefix;
    // Called before each resource is loaded, on the loading thread.
    std::function<void()> onResource;

    bool ParseManifest(const std::string& fileName) override {
        manifests.push_back(fileName);
        return manifestReadable;
    }
    void SetImagePathPrefix(const std::string& folder) override { imagePrefix = folder; }
    void SetAtlasPathPrefix(const std::string& folder) override { atlasPrefix = folder; }
    // Restarts the countdown for every group, so one group's progress never carries over into the
    // next.
    void StartLoadGroup(const std::string& name) override {
        startedGroups.push_back(name);
        mLeft = resourcesPerGroup;
    }
    // Calls onResource before each success and returns false once the count is used up; with 3,
    // the calls return true, true, true, then false.
    bool LoadNextResource() override {
        if (mLeft <= 0) return false;
        if (onResource) onResource();
        --mLeft;
        return true;
    }
    bool IsLoadFailed() override { return failLoad; }
    // Any non-empty id maps to sound 7, and the empty id maps to -1.
    int GetSoundId(const std::string& id) override { return id.empty() ? -1 : 7; }

private:
    int mLeft = 0;
};

// A locator whose members the test sets directly.
class AppLocator : public Engine::System {
public:
    // Creates nothing, so the only services present are the ones set through these setters.
    void CreatePlatformServices() override {}
    void SetOSServices(std::shared_ptr<Engine::OSServices> value) {
        mOSServices = std::move(value);
    }
    void SetInputManager(std::shared_ptr<Engine::InputManager> value) {
        mInputManager = std::move(value);
    }
    void SetCursorManager(std::shared_ptr<Engine::ICursorManager> value) {
        mCursorManager = std::move(value);
    }
    void SetMusicInterface(std::shared_ptr<Engine::IMusicInterface> value) {
        mMusicInterface = std::move(value);
    }
    void SetSoundManager(std::shared_ptr<Engine::SoundManager> value) {
        mSoundManager = std::move(value);
    }
    void SetZoomManager(std::shared_ptr<Engine::IZoomManager> value) {
        mZoomManager = std::move(value);
    }
    void SetRenderer(std::shared_ptr<Engine::Renderer> value) { mRenderer = std::move(value); }
    void SetResourceManager(std::shared_ptr<Engine::IResourceManager> value) {
        mResourceManager = std::move(value);
    }
    void SetProfileManager(std::shared_ptr<Engine::ProfileManager> value) {
        mProfileManager = std::move(value);
    }
};

// The game's application as the framework sees it.
class TestAppBase : public Engine::AppBase {
public:
    // Collects hook calls and applied options in the order they happen; tests compare the whole
    // log.
    Log log;
    std::string contentFolder = "content";
    std::string dataFolder = "data";
    std::wstring title = L"Test title";
    std::vector<std::string> manifestFiles;
    Engine::ResourceGroupLists startupGroups;
    Engine::ResourceGroupLists initialGroups;
    // When unset, CreateLoadingScreen returns null.
    std::function<Engine::ScreenHandle(bool firstLoad)> makeLoadingScreen;
    // Stands in for the process's command line when set.
    bool hasProcessCommandLine = false;
    std::string processCommandLine;

    void LoadLocalizedData() override { log.push_back("localized data"); }
    void LoadResourceManifests() override {
        log.push_back("manifests");
        // Loads each file listed in manifestFiles, in order, after logging the hook.
        for (const std::string& file : manifestFiles) Engine::LoadResourceManifestOrExit(file);
    }
    void AfterManifests() override { log.push_back("after manifests"); }
    std::string GetContentFolderName() override { return contentFolder; }
    std::string GetDataFolder() override { return dataFolder; }
    void ComposeWindowTitle(std::wstring& out) override { out = title; }
    void GetAtlasFolder(std::string& folder) override { folder = "properties/atlases/textures"; }
    void GetAtlasListFolder(std::string& folder) override { folder = "properties/atlases"; }
    void OnContentLoaded() override { log.push_back("content loaded"); }
    Engine::ScreenHandle CreateLoadingScreen(bool firstLoad) override {
        return makeLoadingScreen ? makeLoadingScreen(firstLoad) : nullptr;
    }
    bool KeepsLoadingScreen() override { return false; }
    void GetStartupGroups(Engine::ResourceGroupLists& lists) override { lists = startupGroups; }
    void GetInitialGroups(Engine::ResourceGroupLists& lists) override { lists = initialGroups; }
    // Logs each option as name=value, so an option without a value shows as "name=".
    void ApplyOption(const std::string& name, const std::string& value) override {
        log.push_back("option " + name + "=" + value);
    }
    void OnAppFocusGained() override { log.push_back("focus gained"); }
    void OnAppFocusLost() override {
        log.push_back("focus lost");
        // Calls the base after logging, so the base class's own focus-loss work still runs.
        AppBase::OnAppFocusLost();
    }

    void SetProductName(const std::string& name) { mProductName = name; }
    // These accessors expose protected base state for assertions.
    int MuteCount() const { return mMuteCount; }
    int AutoMuteCount() const { return mAutoMuteCount; }
    float MasterVolume() const { return mMasterVolume; }
    bool CommandLineRead() const { return mCommandLineRead; }
    void SetUsesBackRenderTarget(bool uses) { mUsesBackRenderTarget = uses; }
    void SetBackRenderTarget(std::shared_ptr<Engine::Image> image) {
        mBackRenderTarget = std::move(image);
    }
    bool OffThreadQuit() const { return mOffThreadQuit; }

protected:
    // Uses the base class's own command line unless a test has set one.
    std::string GetProcessCommandLine() override {
        return hasProcessCommandLine ? processCommandLine : AppBase::GetProcessCommandLine();
    }
};

// A locator with spies in place for one test; the application is made by
// MakeApp once the test has set the members it needs.
class AppFixture : public ::testing::Test {
protected:
    // Services are put on the locator here, but the application is only made in MakeApp, so a test
    // can change or remove services first.
    void SetUp() override {
        os_ = std::make_shared<ClockOS>();
        sound_ = std::make_shared<SoundSpy>();
        music_ = std::make_shared<MusicSpy>();
        resources_ = std::make_shared<LoaderResources>();
        zoom_ = std::make_shared<Engine::WinZoomManager>();
        locator_.SetOSServices(os_);
        locator_.SetSoundManager(sound_);
        locator_.SetMusicInterface(music_);
        locator_.SetResourceManager(resources_);
        locator_.SetZoomManager(zoom_);
    }

    void TearDown() override {
        // The application goes first, while the locator and the spies it may still call are alive.
        // The current renderer is cleared so that none carries over into the next test.
        app_.reset();
        Engine::SetCurrentRenderer(nullptr);
    }

    TestAppBase& MakeApp() {
        // Replacing app_ destroys any earlier application, so a test that loops over cases gets a
        // fresh one each time.
        app_ = std::make_shared<TestAppBase>();
        return *app_;
    }

    // The global settings profile in a private user data folder.
    std::shared_ptr<Engine::ProfileManager> UseSettings() {
        // Saves the current folder so the destructor can restore it.
        savedUserData_ = Engine::GetUserDataFolder();
        Engine::SetUserDataFolder(Engine::WidenString(folder_.Path().string()) + L"/");
        settings_ = std::make_shared<Engine::ProfileManager>(0);
        // The profile is loaded from the temporary folder set above, not from the real user data
        // folder.
        settings_->LoadGlobalProfile();
        locator_.SetProfileManager(settings_);
        usesUserData_ = true;
        return settings_;
    }

    // The settings as stored on disk, read by a new profile manager.
    int StoredInt(const std::string& key, int fallback = -999) {
        // A separate manager loads the profile file, so it sees only values that have already been
        // written to disk.
        Engine::ProfileManager reader(0);
        reader.LoadGlobalProfile();
        int value = fallback;
        reader.GetInt(key, &value, fallback);
        return value;
    }

    ~AppFixture() override {
        // Restores the folder only if UseSettings changed it.
        if (usesUserData_) Engine::SetUserDataFolder(savedUserData_);
    }

    PakTest::TempFolder folder_;
    AppLocator locator_;
    // Declaration order matters: folder_ and locator_ are built before scope_, which takes
    // locator_'s address, and are destroyed after it.
    EngineTest::LocatorScope scope_{&locator_};
    std::shared_ptr<ClockOS> os_;
    std::shared_ptr<SoundSpy> sound_;
    std::shared_ptr<MusicSpy> music_;
    std::shared_ptr<LoaderResources> resources_;
    std::shared_ptr<Engine::WinZoomManager> zoom_;
    std::shared_ptr<Engine::ProfileManager> settings_;
    std::shared_ptr<TestAppBase> app_;
    std::wstring savedUserData_;
    bool usesUserData_ = false;
};

}  // namespace AppBaseTest
