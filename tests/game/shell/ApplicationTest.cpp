// The game application over fakes of the services it reaches through the
// locator (resources, music, cursors) and a link opener the test holds, with
// the real screen registry, profile list and framework profile store over a
// fresh user data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ShellTestSupport.h"
#include "app/AppBaseTestSupport.h"
#include "game/shell/GameDescriptor.h"
#include "game/shell/GameModules.h"
#include "game/shell/TApplication.h"
#include "game/shell/TMenuBase.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TProfile.h"
#include "game/shell/TProfileManager.h"
#include "game/support/NullGame.h"
#include "music/MusicInterface.h"
#include "scene/TCommandManager.h"

namespace {

using Log = std::vector<std::string>;

// True when an exact entry appears anywhere in the log.
bool Has(const Log& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

class ResourcesSpy : public AppBaseTest::LoaderResources {
public:
    explicit ResourcesSpy(Log* log) : mLog(log) {}
    // Runs before every manifest parse, not only the first; callers guard for the first one
    // themselves.
    std::function<void()> onManifest;
    bool ParseManifest(const std::string& fileName) override {
        if (onManifest) onManifest();
        return LoaderResources::ParseManifest(fileName);
    }
    // Logs each image id requested and returns no image, so the cursors below receive null.
    Engine::Image* GetImagePtr(const std::string& id) override {
        mLog->push_back("image " + id);
        return nullptr;
    }

private:
    Log* mLog;
};

// Logs definitions, group selection and stops in call order into the shared log.
class MusicSpy : public Engine::MusicInterface {
public:
    explicit MusicSpy(Log* log) : mLog(log) {}
    std::function<void()> onStopAll;
    bool LoadMusic(int32_t, const std::string&) override { return false; }
    void LoadDefinitions(const std::string& path) override { mLog->push_back("definitions " + path); }
    void SelectGroup(const std::string& name) override { mLog->push_back("group " + name); }
    void StopGroupMusic(bool fade) override { mLog->push_back(fade ? "stop group fading" : "stop group"); }
    // The log entry comes before onStopAll, so a hook can inspect the application at the moment
    // all music stops.
    void StopAllMusic() override {
        mLog->push_back("stop all");
        if (onStopAll) onStopAll();
    }

private:
    Log* mLog;
};

// Logs only the cursor kind of each plain cursor set.
class CursorSpy : public EngineTest::FakeCursorManager {
public:
    explicit CursorSpy(Log* log) : FakeCursorManager(nullptr), mLog(log) {}
    void SetCursorImagePlain(int kind, Engine::Image*) override {
        mLog->push_back("cursor " + std::to_string(kind));
    }

private:
    Log* mLog;
};

// Counts how many times the in-game menu was opened, for the focus-loss test.
class GameSpy : public NullGame {
public:
    int menus = 0;
    void ShowInGameMenu() override { ++menus; }
};

// The Caradune module with exit confirmation switched on.
const GameDescriptor& ConfirmingModule() {
    // A copy of the Caradune descriptor under its own name, built once.
    static const GameDescriptor descriptor = [] {
        GameDescriptor copy = *FindGameModule("Caradune");
        copy.mModuleName = "ConfirmingExit";
        copy.mConfirmExit = true;
        return copy;
    }();
    // The static bool makes registration run only on the first call, so repeated use never
    // registers the module twice.
    static const bool registered = (RegisterGameModule(descriptor), true);
    (void)registered;
    return descriptor;
}

// The value stored under a key ending in `key` in a profile file.
std::string StoredValue(const std::string& file, const std::string& key) {
    const size_t at = file.find(key + "</first>");
    if (at == std::string::npos) return "<none>";
    const size_t begin = file.find("<second>", at) + 8;
    return file.substr(begin, file.find("</second>", begin) - begin);
}

class ApplicationTest : public ShellTest::ShellProfileTest {
protected:
    void SetUp() override {
        ShellProfileTest::SetUp();
        // Caradune must be selectable; tests that switch modules restore it in TearDown.
        ASSERT_NE(SelectGameModule("Caradune"), nullptr);
        resources = std::make_shared<ResourcesSpy>(&log);
        music = std::make_shared<MusicSpy>(&log);
        locator.SetResourceManager(resources);
        locator.SetMusicInterface(music);
        locator.SetCursorManager(std::make_shared<CursorSpy>(&log));
        locator.SetZoomManager(std::make_shared<Engine::WinZoomManager>());
        locator.SetProfileManager(manager_);
    }

    void TearDown() override {
        // Stopping before release also shuts down applications a test left running, and Caradune
        // is selected again for the next test.
        if (app) app->StopApplication();
        app.reset();
        SelectGameModule("Caradune");
        ShellProfileTest::TearDown();
    }

    // A stored player "Ada", then the started application.
    void Start() {
        // The profile is written and scanned before Create, so the application starts with a
        // current profile.
        WriteFile("Profile_01.xml", ProfileFile(L"Ada"));
        manager_->ScanProfiles();
        app = TApplication::Create();
        ASSERT_NE(app, nullptr);
        app->StartApplication();
    }

    // One frame of 16 milliseconds.
    void Frame() { app->AdvanceFrame(0.016f); }

    // One loading pass as the loader thread drives it.
    void LoadingPass() {
        // BeginLoading and a frame put the loading screen on top; OnLoadingDone and a frame take
        // it away.
        app->BeginLoading(0);
        Frame();
        app->OnLoadingDone();
        Frame();
    }

    int TopId() const {
        const MenuStackEntry* top = app->GetMenuManager()->GetTopEntry();
        // -100 stands for an empty stack.
        return top ? top->mId : -100;
    }

    Log log;
    AppBaseTest::AppLocator locator;
    // Declared after locator, so the scope is built after it and released before it.
    EngineTest::LocatorScope scope{&locator};
    std::shared_ptr<ResourcesSpy> resources;
    std::shared_ptr<MusicSpy> music;
    std::shared_ptr<TApplication> app;
};

TEST_F(ApplicationTest, StartMakesTheManagersReadsTheManifestsAndOpensTheIntro) {
    // What exists when the first manifest is read: every manager, the
    // profiles loaded, and no screen yet.
    std::string atFirstManifest;
    resources->onManifest = [&] {
        // Only the first parse fills the string; later parses find it filled and return.
        if (!atFirstManifest.empty()) return;
        const auto menus = app->GetMenuManager();
        atFirstManifest = std::string(app->GetCommandManager() ? "commands " : "") +
                          (menus && menus->GetStack().empty() ? "menus " : "") +
                          (menus && !menus->IsEscapeEnabled() ? "no-escape " : "") +
                          (app->GetTrophyManager() ? "trophies " : "") +
                          (app->GetProfileManager() && app->GetProfileManager()->GetCurrentProfile()
                               ? "profile"
                               : "");
    };
    Start();

    EXPECT_EQ(atFirstManifest, "commands menus no-escape trophies profile");
    EXPECT_EQ(resources->manifests,
              (std::vector<std::string>{"properties/ResourceManifest.xml",
                                        "properties/ResourceManifest_fonts.xml",
                                        "properties/ResourceManifest_platform_images.xml"}));
    // The initial groups list nine entries and the startup groups three; both begin with Init, and
    // the atlases match the groups in order.
    for (const bool initial : {false, true}) {
        Engine::ResourceGroupLists lists;
        initial ? app->GetInitialGroups(lists) : app->GetStartupGroups(lists);
        EXPECT_EQ(lists.groups.size(), initial ? 9u : 3u);
        EXPECT_EQ(lists.groups, lists.atlases);
        EXPECT_EQ(lists.groups.front(), "Init");
    }
    // After start the only entry on the stack is the intro, opened as a dialog.
    ASSERT_EQ(app->GetMenuManager()->GetStack().size(), 1u);
    EXPECT_EQ(TopId(), EMenuId::ID_INTRO);
    EXPECT_TRUE(app->GetMenuManager()->GetTopEntry()->mDialog);
    EXPECT_EQ(app->GetProductName(), "Caradune");
    EXPECT_EQ(app->GetCompanyName(), "Brisvane");
}

TEST_F(ApplicationTest, OnlyTheFirstLoadingPassSetsCursorsAndMenuMusic) {
    Start();
    Frame();
    // Clearing after the first frame keeps only the loading pass's own calls in the log.
    log.clear();
    app->BeginLoading(0);
    Frame();
    EXPECT_EQ(TopId(), EMenuId::ID_LOADING);
    EXPECT_TRUE(app->IsLoadingScreenShown());
    app->OnLoadingDone();
    Frame();
    EXPECT_EQ(TopId(), EMenuId::ID_INTRO);
    EXPECT_FALSE(app->IsLoadingScreenShown());
    // The first pass fetches each cursor image before setting its kind (0, then 1), loads the
    // music set list and selects the Menu group.
    EXPECT_EQ(log, (Log{"image IMAGE_GAME_CURSOR", "cursor 0", "image IMAGE_HAND_CURSOR", "cursor 1",
                        "definitions properties\\MusicSetList.xml", "group Menu"}));

    log.clear();
    LoadingPass();
    EXPECT_EQ(TopId(), EMenuId::ID_INTRO);
    // The message is streamed only on failure, so log.front() is read only when the log is not
    // empty.
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(ApplicationTest, ClosingQuitsAtOnceUnlessTheModuleConfirmsExit) {
    Start();
    app->BeginLoading(0);
    // Without confirmation, a close during loading quits at once and fades out the group music.
    app->OnCloseButton();
    EXPECT_TRUE(app->IsQuitting());
    EXPECT_TRUE(Has(log, "stop group fading"));

    // Both requests decide alike.
    for (const bool closeButton : {true, false}) {
        SCOPED_TRACE(closeButton ? "close button" : "exit request");
        app->StopApplication();
        app.reset();
        // Each round rebuilds the application under the confirming module with a freshly restarted
        // store.
        SelectGameModule(ConfirmingModule().mModuleName);
        RestartStore();
        locator.SetProfileManager(manager_);
        Start();
        Frame();
        auto request = [&] { closeButton ? app->OnCloseButton() : app->OnExitRequested(); };

        app->BeginLoading(0);
        Frame();
        // With the loading screen on top the request leaves that screen in place; after loading,
        // the same request opens the exit dialog instead of quitting.
        request();
        EXPECT_EQ(TopId(), EMenuId::ID_LOADING);
        app->OnLoadingDone();
        Frame();
        request();
        EXPECT_EQ(TopId(), EMenuId::ID_EXIT_DIALOG);
        EXPECT_FALSE(app->IsQuitting());
    }
}

TEST_F(ApplicationTest, FocusLossOpensTheRunningGamesMenuOnly) {
    Start();
    // With no game set, focus loss opens no menu; once a game is set it opens that game's menu
    // exactly once.
    app->OnAppFocusLost();
    auto game = std::make_shared<GameSpy>();
    app->SetGame(game);
    app->OnAppFocusLost();
    EXPECT_EQ(game->menus, 1);
    // The application holds the game weakly.
    std::weak_ptr<GameSpy> gone = game;
    game.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(app->GetGame(), nullptr);
    // Focus loss after the game is gone is called again, with nothing left to reach.
    app->OnAppFocusLost();
}

TEST_F(ApplicationTest, ExpertModeNeedsAProfileAndScreensOffTheStackStayAlone) {
    app = TApplication::Create();
    // Without a started application and its profile, setting expert mode leaves it off.
    app->SetExpertMode(true);
    EXPECT_FALSE(app->IsExpertMode());
    app.reset();

    Start();
    app->SetExpertMode(true);
    EXPECT_TRUE(app->IsExpertMode());

    Frame();
    const std::shared_ptr<TMenuBase> intro = app->GetMenuManager()->GetTopScreen();
    // A screen made outside the menu manager stays visible after SetScreenShown; a null screen is
    // passed as well, and the intro, which is on the stack, is hidden.
    const std::shared_ptr<TMenuBase> stray = TMenuBase::CreatePlain(app, "");
    stray->SetShown(true);
    app->SetScreenShown(stray.get(), false);
    EXPECT_TRUE(stray->IsVisible());
    app->SetScreenShown(nullptr, false);
    app->SetScreenShown(intro.get(), false);
    EXPECT_FALSE(intro->IsVisible());
}

TEST_F(ApplicationTest, StopReleasesScreensBeforeTheBaseStopAndSavesThePlayingTime) {
    Start();
    // Advancing the test clock by 125 before the stop gives a stored playing time of 125.
    now_ += 125;
    std::string atMusicStop;
    music->onStopAll = [&] {
        atMusicStop = std::string(app->GetMenuManager() ? "menus " : "") +
                      (app->GetCommandManager() ? "commands " : "") +
                      (app->GetProfileManager() ? "profiles " : "") +
                      (app->GetTrophyManager() ? "trophies" : "");
    };
    app->StopApplication();
    // When all music stops, the menu and command managers are already gone while profiles and
    // trophies remain; those two are released after it.
    EXPECT_EQ(atMusicStop, "profiles trophies");
    EXPECT_EQ(app->GetProfileManager(), nullptr);
    EXPECT_EQ(app->GetTrophyManager(), nullptr);
    EXPECT_EQ(StoredValue(ReadFile("Profile_01.xml"), "PlayingTime"), "125");
    app.reset();
}

TEST_F(ApplicationTest, QuitFromAnotherThreadOnlyLeavesTheRequest) {
    Start();
    // A request from another thread neither fades the music nor marks the application as quitting;
    // the same call on the test's thread does both.
    std::thread([this] { app->RequestQuit(); }).join();
    EXPECT_FALSE(Has(log, "stop group fading"));
    EXPECT_FALSE(app->IsQuitting());
    app->RequestQuit();
    EXPECT_TRUE(Has(log, "stop group fading"));
    EXPECT_TRUE(app->IsQuitting());
}

TEST_F(ApplicationTest, RateMyAppOpensOnlyWebAndMailLinksAndStoresTheStageAlways) {
    Start();
    std::vector<std::string> opened;
    // The opener records every link and reports success, so any link missing from opened was held
    // back by the application.
    app->SetLinkOpener([&](const std::string& link) {
        opened.push_back(link);
        return true;
    });
    const struct {
        const char* link;
        bool opens;
    } cases[] = {
        {"https://example.org/rate", true},
        {"HTTP://example.org/rate", true},
        {"mailto:rate@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/rate", false},
        {"; rm -rf ~", false},
        {"", false},
    };
    // Among these links only https, uppercase HTTP and mailto reach the opener; file, javascript,
    // ftp, plain text and an empty link do not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        opened.clear();
        // The stage is reset to 0 before each case, and after the check it reads 2 whether or not
        // the link opened.
        app->GetProfileManager()->GetCurrentProfile()->SetInt("RateMyAppStage", 0);
        app->StoreText("URL_RATE_MY_APP", Engine::WidenString(c.link));
        app->CheckRateMyApp();
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.link} : std::vector<std::string>{});
        EXPECT_EQ(app->GetProfileManager()->GetCurrentProfile()->GetInt("RateMyAppStage", 0), 2);
    }
}

TEST(ApplicationWithoutModuleTest, NoApplicationIsMadeAndTheRunAnswersMinusOne) {
    // The working folder is saved here and restored after the run.
    const std::filesystem::path folder = std::filesystem::current_path();
    SelectGameModule("");
    EXPECT_EQ(TApplication::Create(), nullptr);
    std::shared_ptr<Engine::IApplication> made;
    // With no module selected, both Create and the CreateApplication factory yield null.
    CreateApplication(made);
    EXPECT_EQ(made, nullptr);
    int result = 0;
    {
        AppBaseTest::AppLocator locator;
        EngineTest::LocatorScope scope{&locator};
        Engine::ServiceFactories factories;
        factories.createApplication = &CreateApplication;
        locator.SetFactories(factories);
        // The run goes through the factory and answers -1 when no application is made.
        result = locator.RunApplication(0, nullptr, 1);
    }
    // Clears the profile services the run may have set, then restores the working folder and the
    // Caradune module for later tests.
    Engine::SetProfileServices(nullptr);
    std::filesystem::current_path(folder);
    SelectGameModule("Caradune");
    EXPECT_EQ(result, -1);
}

}  // namespace
