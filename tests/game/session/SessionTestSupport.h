#pragma once
// A stage played as the program plays it: level files served from memory
// under "properties\level\", the real screen registry over the framework's
// screen stack, the game screen opened by its menu id, the harness's
// profile list and application (with its timed commands), and a music
// player that records the groups selected.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/System.h"
#include "app/TestApplication.h"
#include "foundation/Paths.h"
#include "fuzz/FuzzPakInterface.h"
#include "game/session/SessionScreens.h"
#include "game/session/TCuravelGame.h"
#include "game/session/TCuravelImpl.h"
#include "game/shell/CaraduneModule.h"
#include "game/shell/GameModules.h"
#include "game/shell/GameScreenFactories.h"
#include "game/shell/TMenuManager.h"
#include "game/support/HarnessTest.h"
#include "music/MusicInterface.h"
#include "platform/win32/PathEncoding.h"
#include "scene/TCommandManager.h"

namespace SessionTest {

class MusicSpy : public Engine::MusicInterface {
public:
    bool LoadMusic(int32_t, const std::string&) override { return false; }
    void SelectGroup(const std::string& name) override { groups.push_back(name); }
    std::vector<std::string> groups;
};

// The locator of a session test: only the music player, current while it
// lives.
class MusicLocator : public Engine::System {
public:
    explicit MusicLocator(std::shared_ptr<Engine::IMusicInterface> music)
        : mPrevious(System::GetInstance()) {
        mMusicInterface = std::move(music);
        System::SetInstance(this);
    }
    ~MusicLocator() override { System::SetInstance(mPrevious); }
    void CreatePlatformServices() override {}

private:
    System* mPrevious;
};

// The whole of a file; empty when it cannot be read.
inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text of a fixture file.
inline std::string ReadFixture(const std::string& name) {
    return ReadWholeFile(std::string(GAME_FIXTURE_DIR) + "/" + name);
}

// `text` with the first `from` replaced by `to`; a test failure when absent.
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class SessionFixture : public GameTest::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        ASSERT_TRUE(kCaraduneModuleLinked);
        ASSERT_NE(SelectGameModule("Caradune"), nullptr);
        RegisterSessionScreens();
        app_->screens = &screens;
        menus = TMenuManager::Create(app_, EMenuId::ID_NONE);
        menus->SetEventReporter([](const std::string&, const std::string&) {});
        app_->menus = menus;
        level = ReadFixture("SessionLevel.xml");
    }

    void TearDown() override {
        app_->menus.reset();
        menus.reset();
        screens.StopApplication();
        HarnessTest::TearDown();
    }

    // Serves the text as level `number`'s file.
    void ServeLevel(int number, const std::string& text) {
        char name[64];
        std::snprintf(name, sizeof name, "properties\\level\\Level_%02d.xml", number);
        pak.AddFile(name, text);
    }

    // Serves `text` (the fixture by default) as the application's level and
    // opens the game screen over it; the screen is on top and attached.
    std::shared_ptr<TCuravelGame> Open(const std::string& text = std::string()) {
        ServeLevel(app_->level, text.empty() ? level : text);
        menus->SwitchTo(EModuleScreen::ID_CURAVEL_GAME);
        Frame();
        screen = std::dynamic_pointer_cast<TCuravelGame>(menus->GetTopScreen());
        EXPECT_NE(screen, nullptr);
        session = screen ? screen->GetSession() : nullptr;
        return screen;
    }

    void Frame(float dt = 0.016f) {
        screens.AdvanceFrame(dt);
        menus->Update(dt);
    }

    std::string GameplayLog() const {
        return ReadWholeFile(Platform::WideToUtf8(Engine::GetUserDataFolder()) +
                             "GameplayLog.txt");
    }

    FuzzSupport::FuzzPakInterface pak;
    std::shared_ptr<MusicSpy> music = std::make_shared<MusicSpy>();
    MusicLocator locator{music};
    EngineTest::TestApplication screens;
    std::shared_ptr<TMenuManager> menus;
    std::string level;
    std::shared_ptr<TCuravelGame> screen;
    std::shared_ptr<TCuravelImpl> session;
};

}  // namespace SessionTest
