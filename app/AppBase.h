#pragma once
// The framework's concrete application, from which the game's application
// derives. It owns the widget manager, the back render target, the tap
// effect, the volumes and mute state, the quit and focus flags and the text
// table of localised strings, and keeps the application's settings in the
// global settings profile. AppBase.cpp holds construction, settings, sound,
// quitting, focus and the text table; AppBaseStartup.cpp the command line,
// archives and start-up; AppBaseFrame.cpp the frame update and drawing.
//
// Threads: everything runs on the main thread except LoadGroupBlocking,
// which the loader thread runs too, and RequestQuit, which any thread may
// call. The flags they share are atomic; the loader's progress reaches the
// loading screen only through the loaded-resource counter and the screen
// manager's redraw request, never by walking the widget tree.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "app/ProfileSettingsSource.h"
#include "app/ScreenManager.h"
#include "app/StartupOptions.h"
#include "app/WidgetApplication.h"
#include "foundation/ITextSink.h"
#include "foundation/ITextTable.h"

namespace Engine {

class AppInputListener;
class IResourceManager;
class SoundInstance;
class Image;
class Renderer;
class TapEffect;

// One text of the table. Its variables are expanded on first use.
struct TextEntry {
    enum State : uint8_t { kStored = 0, kExpanding = 1, kExpanded = 2 };
    uint8_t state = kStored;
    std::wstring text;
};

class AppBase : public ScreenManager,
                public WidgetApplication,
                public ProfileSettingsSource,
                public ITextSink,
                public ITextTable {
public:
    static constexpr int kDefaultGameWidth = 1024;
    static constexpr int kDefaultGameHeight = 768;
    // Longest frame time handed to the update, in seconds.
    static constexpr float kMaxFrameTime = 0.1f;

    // Publishes itself as the process's application and text table.
    AppBase();
    ~AppBase() override;

    // The published application; null when there is none.
    static AppBase* GetInstance();

    // Application interface (the screen stack part is the screen manager's).
    bool ParseArguments(int argc, char** argv) override;
    void MountContent() override;
    // Ends the program with a message when the back render target or a
    // resource manifest cannot be made.
    void StartApplication() override;
    void StopApplication() override;
    float StepFrame() override;
    void RenderFrame() override;
    void RequestQuit() override;
    void OnCloseRequested() override { OnCloseButton(); }
    void OnSessionEnding() override { mSessionEndQuit = true; }
    bool IsQuitting() override { return mQuit || mSessionEndQuit; }
    bool WantsFullscreen() override;
    bool IsActive() override { return mActive; }
    void SetActive(bool active) override;
    void SetMinimized(bool minimized) override;
    bool HasFocus() override { return mFocus; }
    bool AllowsScreenSaver() override { return false; }
    bool HandlesMonitorPower() override { return false; }
    bool IsInputSuspended() override { return mInputSuspended; }
    bool IsSingleInstance() override { return true; }
    std::wstring GetWindowTitle() override { return mWindowTitle; }
    std::wstring GetText(const std::string& id) override;
    int GetGameWidth() override { return mGameWidth; }
    int GetGameHeight() override { return mGameHeight; }
    void OnTimer() override {}
    void OnWindowCreated() override { OnWindowCreatedHook(); }
    void SetFullscreenPermitted(bool permitted) override { mFullscreenPermitted = permitted; }
    void SetWindowedPossible(bool possible) override { mWindowedPossible = possible; }
    void SetFullscreenChosen(bool chosen) override { mFullscreenChosen = chosen; }
    bool AllowsRestore() override { return true; }
    bool IsLoading() override { return mLoading; }
    std::string GetCompanyName() override { return mCompanyName; }
    std::string GetProductName() override { return mProductName; }
    bool UsesBackRenderTarget() override { return mUsesBackRenderTarget; }
    bool PrefersFullscreen() override { return true; }
    WindowIcon GetWindowIcon() override { return WindowIcon(); }
    std::shared_ptr<IZoomManager> CreateZoomManager() override;
    std::shared_ptr<WidgetManager> GetWidgetManager() override { return mWidgetManager; }

    // The screen manager's update, then, with the focus, widgets, tap
    // effect, music and sound fades.
    void AdvanceFrame(float seconds) override;

    // Operations the application base adds.
    virtual void OnWindowCreatedHook() {}
    virtual void WriteSettings();
    virtual void ReadSettings();
    virtual void OnStopping() {}
    // Reads the process's command line once; a program path that opens a
    // quote it never closes leaves nothing to read.
    virtual void ReadCommandLine();
    virtual void SplitCommandText(const std::string& text);
    // The game's hook for each option of the command text; the base acts on none.
    virtual void ApplyOption(const std::string& /*name*/, const std::string& /*value*/) {}
    // A command text holding "/cutscene" (or "/HO") asks for a cutscene (or a
    // scene) at start and is not read for options.
    virtual bool TakeCutsceneArgument(const std::string& text);
    virtual bool TakeSceneArgument(const std::string& text);
    virtual void PlaySoundNamedSimple(const std::string& soundResourceId);
    // Empty without a sound manager or a free channel.
    virtual std::shared_ptr<SoundInstance> PlaySoundIdSimple(int soundId, bool looping);
    float MusicVolume() override { return mMusicVolume; }
    float SfxVolume() override { return mSfxVolume; }
    virtual void ApplyMasterVolume(float volume);
    virtual void ApplyMusicVolume(float volume);
    virtual void ApplySfxVolume(float volume);
    // Automatic requests come from focus changes; the count read from
    // "Muted" is not automatic, so "Muted" stays set while it lasts.
    virtual void SilenceAudio(bool automatic);
    virtual void UnsilenceAudio(bool automatic);
    void ProfileChanged(const std::shared_ptr<PlayerProfile>& /*profile*/) override {}
    virtual void OnAppFocusGained() {}
    virtual void OnAppFocusLost();
    virtual std::string GetEmptyString() { return std::string(); }
    virtual void DrawScene();
    virtual void OnCloseButton() {}
    virtual void ApplyArgument(const std::string& argument);
    // Whether a base archive mounted; without one the development folders
    // are searched instead.
    virtual bool MountPaks();
    virtual void LoadLocalizedData() = 0;
    virtual void LoadResourceManifests() = 0;
    virtual void AfterManifests() = 0;
    virtual std::string GetContentFolderName() = 0;
    virtual std::string GetDataFolder() { return "data"; }
    virtual void ComposeWindowTitle(std::wstring& title) = 0;
    virtual void GetAtlasFolder(std::string& folder) = 0;
    virtual void GetAtlasListFolder(std::string& folder) = 0;

    // Loads a resource group to its end on the calling thread (the main
    // thread at start, the loader thread afterwards). False once a quit was
    // asked for from another thread, when quitting, or when the group failed;
    // a failed group refuses every later blocking load.
    bool LoadGroupBlocking(const std::string& groupName);
    void StartSession();
    void UpdateFocusState();

    // The text table. A text's "$(NAME)" variables are expanded on its first
    // use; a text that refers to itself, directly or through others, keeps
    // that reference as written. A missing id answers false and the id.
    bool LookupText(const std::string& id, std::wstring& text);
    bool TryGetText(const std::string& id, std::wstring& text) override;
    std::wstring GetTextOr(const std::string& id, const std::string& fallback);
    // Replaces an earlier text of the id.
    void StoreText(const std::string& id, const std::wstring& text) override;
    // Reads a properties file into the text table; false only when it cannot
    // be read and errors are to be reported.
    bool LoadProperties(const std::string& fileName, bool reportErrors);

    // Flips the full-screen choice; the new choice.
    bool ToggleFullscreenChoice();
    // A 24-bit BMP of the back render target in the user data folder;
    // nothing without a back render target.
    void SaveScreenshot();
    // The widget tree's view for a widget that draws through its own view
    // (null: the top screen's, else the default one).
    void ApplyWidgetView(Widget* widget) override;

    bool IsWindowedPossible() const { return mWindowedPossible; }
    bool IsAtlasOnlyOff() const { return !mOptions.atlasOnly; }
    bool IsNativeOnlyOff() const { return !mOptions.nativeOnly; }
    const std::string& GetLanguageCode() const { return mOptions.languageCode; }
    int GetFramesPerSecond() const { return mFramesPerSecond; }
    float GetLastFrameTime() const { return mLastFrameTime; }
    float GetTimeScale() const { return mTimeScale; }
    void SetTimeScale(float scale) { mTimeScale = scale; }
    // Resources loaded by LoadGroupBlocking so far; any thread may read it.
    int GetLoadedResourceCount() const { return mLoadedResourceCount.load(); }
    // Notes the pass's work total (in resources) before the screen manager
    // makes the loading screen.
    bool BeginLoading(int workTotal) override;
    // Resources loaded since the pass began over its work total, at most 1;
    // 0 without a total.
    float GetLoadingFraction() const;
    std::shared_ptr<Image> GetBackRenderTarget() const { return mBackRenderTarget; }
    Renderer* GetRendererRaw() const;
    // The screenshot's path in the user data folder.
    static std::wstring GetScreenshotPath();

protected:
    // The raw command line that ReadCommandLine reads: the one composed from
    // the arguments given to ParseArguments.
    virtual std::string GetProcessCommandLine() { return mCommandLine; }
    // Sets the renderer's draw scale and world matrix for the zoom manager's
    // current source and destination rectangles.
    void ApplyZoomMapping(Renderer& renderer);
    void DrawLetterbox(Graphics& g);
    bool DrawsToBackRenderTarget() const { return mUsesBackRenderTarget && mBackRenderTarget; }

    std::shared_ptr<Image> mBackRenderTarget;
    bool mUsesBackRenderTarget = true;
    std::shared_ptr<TapEffect> mTapEffect;
    StartupOptions mOptions;
    // Written by the loader thread, read by the main loop.
    std::atomic<bool> mLoading{false};
    bool mActive = true;
    bool mMinimized = false;
    bool mFocus = true;
    std::shared_ptr<WidgetManager> mWidgetManager;
    float mLastFrameTime = 0.0f;
    int mFrameCounter = 0;
    float mFpsAccumulator = 0.0f;
    int mFramesPerSecond = 0;
    std::wstring mWindowTitle = L"App";
    int mRandomSeed = 0;
    std::string mCompanyName;
    std::string mProductName = "Product";
    std::wstring mExecutableFolder;
    int mGameWidth = kDefaultGameWidth;
    int mGameHeight = kDefaultGameHeight;
    float mMasterVolume = 1.0f;
    float mMusicVolume = 0.75f;
    float mSfxVolume = 0.75f;
    bool mCommandLineRead = false;
    // Set at session start, before the loader thread exists.
    std::atomic<std::thread::id> mMainThreadId{std::thread::id()};
    bool mInputSuspended = false;
    // Set by the main thread, read by the loader thread to stop early.
    std::atomic<bool> mQuit{false};
    int mMuteCount = 0;
    int mAutoMuteCount = 0;
    float mTimeScale = 1.0f;
    // A quit asked for from another thread, or a failed group load; only
    // LoadGroupBlocking reads it.
    std::atomic<bool> mOffThreadQuit{false};
    std::map<std::string, TextEntry> mTextTable;
    std::shared_ptr<IResourceManager> mResourceManager;
    std::atomic<bool> mSessionEndQuit{false};
    bool mFullscreenPermitted = false;
    bool mWindowedPossible = false;
    bool mFullscreenChosen = false;

private:
    // The command line composed by ParseArguments.
    std::string mCommandLine;
    // The clock reading of the previous update; none before the first.
    bool mHasPreviousTick = false;
    uint32_t mPreviousTick = 0;
    // Incremented by the loader thread per loaded resource.
    std::atomic<int> mLoadedResourceCount{0};
    // The current pass's total and the counter's reading when it began.
    std::atomic<int> mLoadingTotal{0};
    std::atomic<int> mLoadingStartCount{0};
    std::shared_ptr<AppInputListener> mInputListener;
};

// Reads one resource manifest through the resource manager; when that fails
// the program ends with a message and exit code 1.
void LoadResourceManifestOrExit(const std::string& fileName);

// Writes the message to stderr, shows it in a box where there is a display,
// and ends the process at once with exit code 1.
[[noreturn]] void ExitWithStartupError(const std::string& message);

}  // namespace Engine
