#pragma once
// The game application as the shell sees it, played by the test, over a
// fresh user data folder with the framework's own profile store.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ProfileTestSupport.h"
#include "game/shell/IGameApplication.h"
#include "game/shell/ProfileClock.h"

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

    bool endless = false;
    int level = 1;
    int stage = 1;
    bool cutsceneShown = false;
    std::shared_ptr<TTrophyManager> trophies;
    std::shared_ptr<TProfileManager> profiles;
    std::map<std::string, std::wstring> texts;
    std::vector<std::pair<std::string, bool>> loaded;
};

// A user data folder, the framework's store with its settings loaded, the
// application and a clock the test turns.
class ShellProfileTest : public ProfileTest::ProfileFolderTest {
protected:
    void SetUp() override {
        ProfileFolderTest::SetUp();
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
