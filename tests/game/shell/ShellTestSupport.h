#pragma once
// The game application as the shell sees it, played by the test, over a
// fresh user data folder with the framework's own profile store.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ScreenManager.h"
#include "foundation/ProfileTestSupport.h"
#include "game/shell/GameScreenFactories.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/ProfileClock.h"
#include "game/shell/TMenuManager.h"

namespace ShellTest {

class FakeGameApplication : public IGameApplication {
public:
    bool GetEndlessMode() override { return endless; }
    int GetCurrentLevel() override { return level; }
    int GetCurrentStage() override { return stage; }
    bool IsCutsceneShown() override { return cutsceneShown; }
    std::shared_ptr<TTrophyManager> GetTrophyManager() override { return trophies; }
    std::shared_ptr<TProfileManager> GetProfileManager() override { return profiles; }
    std::wstring GetText(const std::string& id) override {
        const auto found = texts.find(id);
        return found == texts.end() ? Engine::WidenString(id) : found->second;
    }
    bool TryGetText(const std::string& id, std::wstring& text) override {
        text = GetText(id);
        return texts.count(id) != 0;
    }
    bool LoadProperties(const std::string& fileName, bool reportErrors) override {
        loaded.push_back({fileName, reportErrors});
        return true;
    }
    int GetGameScreenId() override { return gameScreenId; }
    void SetGameScreenId(int id) override { gameScreenId = id; }
    std::string GetCutsceneFile() override { return cutsceneFile; }
    void OnExitRequested() override { ++exitRequests; }
    // As the application does: only a screen the framework still holds.
    void SetScreenShown(Engine::Widget* screen, bool shown) override {
        if (screens == nullptr) return;
        for (const Engine::ScreenHandle& held : screens->GetScreenStack()) {
            if (held.get() != screen) continue;
            held->SetShown(shown);
            return;
        }
    }
    Engine::ScreenManager* GetScreenManager() override { return screens; }
    std::shared_ptr<TMenuManager> GetMenuManager() override { return menus; }
    void PlaySoundNamedSimple(const std::string& name) override { sounds.push_back(name); }
    std::shared_ptr<IGame> GetGame() const override { return game.lock(); }
    void SetGame(const std::shared_ptr<IGame>& running) override { game = running; }
    bool GetGameStarted() const override { return gameStarted; }
    void SetGameStarted(bool started) override { gameStarted = started; }
    void SetCurrentLevel(int value) override { level = value; }
    void SetCurrentStage(int value) override { stage = value; }
    std::string GetPostCutsceneFile() override { return postCutsceneFile; }

    bool endless = false;
    int level = 1;
    int stage = 1;
    bool cutsceneShown = false;
    std::shared_ptr<TTrophyManager> trophies;
    std::shared_ptr<TProfileManager> profiles;
    std::map<std::string, std::wstring> texts;
    std::vector<std::pair<std::string, bool>> loaded;
    int gameScreenId = 0;
    std::string cutsceneFile;
    int exitRequests = 0;
    Engine::ScreenManager* screens = nullptr;
    std::shared_ptr<TMenuManager> menus;
    std::vector<std::string> sounds;
    std::weak_ptr<IGame> game;
    bool gameStarted = false;
    std::string postCutsceneFile;
};

// A user data folder, the framework's store with its settings loaded, the
// application and a clock the test turns.
// Every screen factory of the module table forgotten, so a test starts with
// the plain screens whatever an earlier test of the process registered.
inline void ForgetGameScreenFactories() {
    for (int32_t id = EMenuId::ID_MAIN; id <= EMenuId::ID_CONFIRM_RESET_PROFILE_DIALOG; ++id)
        RegisterGameScreenFactory(id, nullptr);
    for (int32_t id : {EModuleScreen::ID_CLINIC_GAME, EModuleScreen::ID_CURAVEL_GAME,
                       EModuleScreen::ID_BUY_DIALOG})
        RegisterGameScreenFactory(id, nullptr);
}

class ShellProfileTest : public ProfileTest::ProfileFolderTest {
protected:
    void SetUp() override {
        ProfileFolderTest::SetUp();
        ForgetGameScreenFactories();
        manager_->LoadGlobalProfile();
        application_ = std::make_shared<FakeGameApplication>();
        SetProfileClock([this] { return now_; });
    }

    void TearDown() override {
        SetProfileClock(nullptr);
        application_.reset();
        ProfileFolderTest::TearDown();
    }

    // The program starting again over the same folder.
    void RestartStore() {
        Engine::SetCurrentProfile(nullptr);
        manager_ = std::make_shared<Engine::ProfileManager>(1);
        manager_->LoadGlobalProfile();
    }

    std::shared_ptr<FakeGameApplication> application_;
    int64_t now_ = 1700000000;
};

}  // namespace ShellTest
