#pragma once
// The game's application: the framework's application base answered with the
// current game module's settings, the owner of the game's managers (timed
// commands, screens, profiles, trophies) between start and stop, and the
// state that spans screens (level, stage, game screen, running game, flags).
// Screens, profiles and trophies see it as IGameApplication. Main thread
// only, except RequestQuit.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/AppBase.h"
#include "game/shell/GameDescriptor.h"
#include "game/shell/IGameApplication.h"

namespace Engine {
class IApplication;
class MusicInterface;
class TCommandManager;
}  // namespace Engine

class IGame;
class TGameProfile;

class TApplication : public Engine::AppBase, public IGameApplication {
public:
    // Opens a link; true when the desktop took it.
    using LinkOpener = std::function<bool(const std::string&)>;

    // The initialised application; empty when no game module is current.
    static std::shared_ptr<TApplication> Create();
    // Stores self; false when no game module is current.
    bool InitFromDescriptor(const std::shared_ptr<TApplication>& self);

    TApplication();
    ~TApplication() override;

    // Framework operations.
    void StartApplication() override;
    void StopApplication() override;
    // Away from the main thread only the base's deferred flag is set.
    void RequestQuit() override;
    bool AllowsScreenSaver() override { return true; }
    std::string GetProductName() override;
    virtual std::string GetFolderWord() { return "Curavel"; }
    bool PrefersFullscreen() override { return true; }
    Engine::WindowIcon GetWindowIcon() override;
    std::shared_ptr<Engine::IZoomManager> CreateZoomManager() override;
    void AdvanceFrame(float seconds) override;
    void OnContentLoaded() override;
    Engine::ScreenHandle CreateLoadingScreen(bool firstLoad) override;
    bool KeepsLoadingScreen() override { return false; }
    void GetStartupGroups(Engine::ResourceGroupLists& lists) override;
    void GetInitialGroups(Engine::ResourceGroupLists& lists) override;
    void OnAppFocusGained() override;
    void OnAppFocusLost() override;
    void OnCloseButton() override;
    bool MountPaks() override;
    void LoadLocalizedData() override;
    void LoadResourceManifests() override;
    void AfterManifests() override;
    std::string GetContentFolderName() override { return "Games"; }
    std::string GetDataFolder() override;
    void ComposeWindowTitle(std::wstring& title) override;
    void GetAtlasFolder(std::string& folder) override { folder = "properties/atlases/textures"; }
    void GetAtlasListFolder(std::string& folder) override { folder = "properties/atlases"; }

    // Operations the game application adds.
    void OnExitRequested() override;
    virtual std::string GetUrlMoreGames();
    virtual std::string GetUrlExtras();
    virtual std::string GetUrlRateMyApp();
    virtual std::string GetAnalyticsKey();
    virtual void OnStageEnded(int /*result*/) {}
    virtual float GetElapsedSeconds();
    // Opens the rate link only when it is an http:, https: or mailto: link;
    // the stage is stored and saved either way.
    virtual void CheckRateMyApp();

    std::shared_ptr<TApplication> GetSelfPointer() const { return mSelf.lock(); }
    std::shared_ptr<TMenuManager> GetMenuManager() override { return mMenuManager; }
    std::shared_ptr<TProfileManager> GetProfileManager() override { return mProfileManager; }
    std::shared_ptr<TTrophyManager> GetTrophyManager() override { return mTrophyManager; }
    std::shared_ptr<Engine::TCommandManager> GetCommandManager() const override {
        return mCommandManager;
    }
    std::shared_ptr<IGame> GetGame() const override { return mGame.lock(); }
    void SetGame(const std::shared_ptr<IGame>& game) override { mGame = game; }
    int GetGameScreenId() override { return mGameScreenId; }
    void SetGameScreenId(int id) override { mGameScreenId = id; }
    int GetFirstGameScreenId() const;
    int GetCurrentLevel() override { return mCurrentLevel; }
    void SetCurrentLevel(int level) override { mCurrentLevel = level; }
    int GetCurrentStage() override { return mCurrentStage; }
    void SetCurrentStage(int stage) override { mCurrentStage = stage; }
    bool GetGameStarted() const override { return mGameStarted; }
    void SetGameStarted(bool started) override { mGameStarted = started; }
    bool GetEndlessMode() override { return mEndlessMode; }
    void SetEndlessMode(bool endless) { mEndlessMode = endless; }
    bool IsCutsceneShown() override { return mCutsceneShown; }
    void SetCutsceneShown(bool shown) override { mCutsceneShown = shown; }
    int GetMaxProfileNameLength() const;
    bool GetProfileNameFlag() const;
    bool IsExpertMode();
    void SetExpertMode(bool expert);
    void SetScreenShown(Engine::Widget* screen, bool shown) override;
    std::string GetLevelName(int level);
    std::string GetCutsceneFile() override;
    std::string GetPostCutsceneFile() override;
    std::string GetLocalizedText(const std::string& id);
    bool IsLoadingScreenShown() const { return mLoadingScreenShown; }

    // The application base's text table and sounds, for the screens.
    std::wstring GetText(const std::string& id) override { return AppBase::GetText(id); }
    bool TryGetText(const std::string& id, std::wstring& text) override {
        return AppBase::TryGetText(id, text);
    }
    bool LoadProperties(const std::string& fileName, bool reportErrors) override {
        return AppBase::LoadProperties(fileName, reportErrors);
    }
    void PlaySoundNamedSimple(const std::string& name) override {
        AppBase::PlaySoundNamedSimple(name);
    }
    Engine::ScreenManager* GetScreenManager() override { return this; }

    // Tests replace the link opener; the default is Engine::OpenUrl.
    void SetLinkOpener(LinkOpener opener) { mOpenLink = std::move(opener); }

private:
    // The current profile when it is a game profile; empty otherwise.
    std::shared_ptr<TGameProfile> CurrentGameProfile() const;
    bool IsOffMainThread() const;
    // The confirm-exit decision of the close button and "ID_CLOSE".
    void DecideExit();

    std::weak_ptr<TApplication> mSelf;
    uint32_t mStartTick = 0;
    std::shared_ptr<TMenuManager> mMenuManager;
    std::shared_ptr<TProfileManager> mProfileManager;
    std::shared_ptr<TTrophyManager> mTrophyManager;
    int mCurrentLevel = 0;
    int mCurrentStage = 0;
    bool mGameStarted = false;
    bool mEndlessMode = false;
    std::weak_ptr<IGame> mGame;
    int mGameScreenId = 0;
    std::shared_ptr<Engine::TCommandManager> mCommandManager;
    bool mFirstLoad = false;
    bool mCutsceneShown = false;
    bool mLoadingScreenShown = false;
    TProfileFactory mProfileFactory;
    LinkOpener mOpenLink;
};

// The service locator's maker of the application: stores it into `out`,
// which stays empty when no game module is current.
void CreateApplication(std::shared_ptr<Engine::IApplication>& out);
