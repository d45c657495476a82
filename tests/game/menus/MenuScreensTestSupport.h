#pragma once
// The menu screens in the game's real application: the real screen
// registry and stack, the real profile list over the framework's store in a
// fresh user folder, screen files of tests/game/fixtures served under
// "properties/menu/", and spies for music, the main loop and the events the
// screens report. Buttons are clicked through the screen's button listener.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppBaseTestSupport.h"
#include "app/IMainLoop.h"
#include "app/InputManager.h"
#include "foundation/PakInterface.h"
#include "game/menus/MenuScreens.h"
#include "game/shell/CaraduneModule.h"
#include "game/shell/GameModules.h"
#include "game/shell/ShellTestSupport.h"
#include "game/shell/TApplication.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuBase.h"
#include "game/shell/TMenuControl.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TProfileManager.h"
#include "graphics/Font.h"
#include "graphics/NullImage.h"
#include "music/MusicInterface.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TRenderableString.h"
#include "support/TempFolder.h"

namespace MenuScreensTest {

using Log = std::vector<std::string>;

// Declares every "IMAGE_*" name, so check boxes have their checked state.
class MenuResources : public AppBaseTest::LoaderResources {
public:
    Engine::Image* GetImagePtr(const std::string& id) override {
        return id.compare(0, 6, "IMAGE_") == 0 ? &mImage : nullptr;
    }

private:
    Engine::NullImage mImage;
};

// Every character has a glyph 8 pixels wide, so a text field takes typing.
class TestFont : public Engine::Font {
public:
    bool HasGlyph(wchar_t) override { return true; }
    float MeasureChar(wchar_t) override { return 8.0f; }
    float MeasureText(const std::wstring& text) override { return 8.0f * text.size(); }
};

class MusicSpy : public Engine::MusicInterface {
public:
    explicit MusicSpy(Log* log) : mLog(log) {}
    bool LoadMusic(int32_t, const std::string&) override { return false; }
    void SelectGroup(const std::string& name) override { mLog->push_back("group " + name); }

private:
    Log* mLog;
};

class MainLoopSpy : public Engine::IMainLoop {
public:
    void RunLoop() override {}
    void DestroyMainWindow() override {}
    bool IsFullscreen() override { return false; }
    void OpenNewsletter() override { ++newsletters; }
    bool SuppressNewsletter() override { return suppress; }

    int newsletters = 0;
    bool suppress = false;
};

class MenuLocator : public AppBaseTest::AppLocator {
public:
    void SetMainLoop(std::shared_ptr<Engine::IMainLoop> loop) { mMainLoop = std::move(loop); }
};

// The text of the clip at the path under the screen's root. The test
// resources declare no font, so the clip gets a text content of its own the
// first time; the screen writes into it from then on.
inline std::wstring TextAt(const TMenuBase& screen, const std::string& path) {
    const auto clip = screen.GetScene()->GetRootClip()->FindChild(path);
    if (!clip) return L"<no clip>";
    auto text = Engine::GetClipContentAs<Engine::TRenderableString>(clip);
    if (!text) {
        text = std::make_shared<Engine::TRenderableString>("", nullptr);
        clip->SetContentFrom(text);
        return L"<new text>";
    }
    return text->GetText();
}

// The screen files each registry entry reads, from the fixture of that name.
inline const std::vector<std::pair<std::string, std::string>>& ScreenFiles() {
    static const std::vector<std::pair<std::string, std::string>> files = {
        {"MenuMain.xml", "MenuMain.xml"},
        {"MenuChooseProfile.xml", "MenuChooseProfile.xml"},
        {"MenuCreateProfileDialog.xml", "MenuCreateProfileDialog.xml"},
        {"MenuConfirmDialog.xml", "MenuQuestionDialog.xml"},
        {"MenuConfirmResetProfileDialog.xml", "MenuQuestionDialog.xml"},
        {"MenuSkipTutorialDialog.xml", "MenuQuestionDialog.xml"},
        {"MenuChooseDifficultyDialog.xml", "MenuQuestionDialog.xml"},
        {"MenuTryExpertModeDialog.xml", "MenuQuestionDialog.xml"},
    };
    return files;
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The screens' reported events go to one file per test process (the trace
// is opened once); each test reads what was added since its set-up.
class EventTrace {
public:
    EventTrace() {
        if (std::getenv("ENGINE_TEST_EVENTS") == nullptr) {
            const std::string path = (std::filesystem::temp_directory_path() /
                                      ("menu-events-" + std::to_string(getpid()) + ".txt"))
                                         .string();
            setenv("ENGINE_TEST_EVENTS", path.c_str(), 1);
            std::atexit([] {
                std::error_code ignored;
                std::filesystem::remove(std::getenv("ENGINE_TEST_EVENTS"), ignored);
            });
        }
        mPath = std::getenv("ENGINE_TEST_EVENTS");
        mStart = ReadAll(mPath).size();
    }

    // Every line since the trace was made.
    Log Lines() const {
        const std::string text = ReadAll(mPath);
        Log lines;
        std::istringstream in(text.size() > mStart ? text.substr(mStart) : std::string());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    std::string mPath;
    size_t mStart = 0;
};

// A stored player: display name and values under plain keys.
struct Player {
    std::wstring name;
    std::map<std::string, std::wstring> values;
};

// A player who has chosen the difficulty (the main menu asks no question).
inline Player Chosen(const std::wstring& name) {
    return {name, {{"DifficultySelected", L"1"}}};
}

class MenuScreensFixture : public ShellTest::ShellProfileTest {
protected:
    void SetUp() override {
        ShellProfileTest::SetUp();
        ASSERT_TRUE(RegisterGameDescriptor());
        ASSERT_NE(SelectGameModule("Caradune"), nullptr);
        RegisterMenuScreens();
        input->Initialise(input, true, false, false, true);
        locator.SetOSServices(os);
        locator.SetInputManager(input);
        locator.SetResourceManager(resources);
        locator.SetMusicInterface(music);
        locator.SetCursorManager(std::make_shared<EngineTest::FakeCursorManager>(nullptr));
        locator.SetZoomManager(std::make_shared<Engine::WinZoomManager>());
        locator.SetProfileManager(manager_);
        locator.SetMainLoop(loop);
        for (const auto& file : ScreenFiles())
            data.Write("properties/menu/" + file.first,
                       ReadAll(std::string(GAME_FIXTURE_DIR) + "/" + file.second));
        pak.AddSearchPath(data.Path().string() + "/");
    }

    void TearDown() override {
        if (app) app->StopApplication();
        app.reset();
        ShellProfileTest::TearDown();
    }

    // Stored players (by name), then the started application with only the
    // main menu on the stack.
    void Start(const std::vector<Player>& players = {}) {
        for (size_t i = 0; i < players.size(); ++i) {
            const std::string number = (i < 9 ? "0" : "") + std::to_string(i + 1);
            WriteFile("Profile_" + number + ".xml",
                      ProfileFile(players[i].name, players[i].values));
        }
        manager_->ScanProfiles();
        app = TApplication::Create();
        ASSERT_NE(app, nullptr);
        app->StartApplication();
        for (const auto& text : texts) app->StoreText(text.first, text.second);
        menus = app->GetMenuManager();
        ASSERT_NE(menus, nullptr);
        menus->SetEventReporter([](const std::string&, const std::string&) {});
        menus->SwitchTo(EMenuId::ID_MAIN);
        Frames();
    }

    // Enough frame steps for queued screen operations and commands.
    void Frames(int count = 3) {
        for (int i = 0; i < count; ++i) app->AdvanceFrame(0.016f);
    }

    std::shared_ptr<TProfileManager> Profiles() const { return app->GetProfileManager(); }
    std::shared_ptr<TGameProfile> Current() const {
        return std::dynamic_pointer_cast<TGameProfile>(Profiles()->GetCurrentProfile());
    }
    std::wstring CurrentName() const {
        const auto profile = Profiles()->GetCurrentProfile();
        return profile ? profile->GetName() : L"<none>";
    }

    // The registry's stack, e.g. "MAIN [CREATE_PROFILE]" (dialogs bracketed).
    std::string Stack() const {
        std::string out;
        for (const MenuStackEntry& entry : menus->GetStack()) {
            const std::string name = TMenuManager::GetEntryName(entry.mId).substr(3);
            out += (out.empty() ? "" : " ") + (entry.mDialog ? "[" + name + "]" : name);
        }
        return out;
    }

    template <class T = TMenuBase>
    std::shared_ptr<T> Top() const {
        return std::dynamic_pointer_cast<T>(menus->GetTopScreen());
    }

    // Players "P1" ... "P<count>" who chose their difficulty.
    static std::vector<Player> Players(int count) {
        std::vector<Player> players;
        for (int i = 1; i <= count; ++i) players.push_back(Chosen(L"P" + std::to_wstring(i)));
        return players;
    }

    // The screen's own button listener, as a release over the control.
    static void Click(TMenuBase& screen, const std::string& name) {
        const TMenuBase::ControlPtr control = screen.GetControl(name);
        ASSERT_NE(control, nullptr) << name;
        screen.OnButtonClick(control->mId, 0);
    }
    void ClickTop(const std::string& name) {
        const auto top = Top();
        ASSERT_NE(top, nullptr);
        Click(*top, name);
        Frames();
    }

    // Entered in the application's text table before the main menu opens.
    std::map<std::string, std::wstring> texts;
    Log log;
    TestSupport::TempFolder data;
    Engine::PakInterface pak;
    std::shared_ptr<AppBaseTest::ClockOS> os = std::make_shared<AppBaseTest::ClockOS>();
    std::shared_ptr<Engine::InputManager> input = std::make_shared<Engine::InputManager>();
    std::shared_ptr<MenuResources> resources = std::make_shared<MenuResources>();
    std::shared_ptr<MusicSpy> music = std::make_shared<MusicSpy>(&log);
    std::shared_ptr<MainLoopSpy> loop = std::make_shared<MainLoopSpy>();
    MenuLocator locator;
    EngineTest::LocatorScope scope{&locator};
    EventTrace events;
    std::shared_ptr<TApplication> app;
    std::shared_ptr<TMenuManager> menus;
};

}  // namespace MenuScreensTest
