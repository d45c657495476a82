/*
 * Builds, for each test, a running game application over a fresh user data folder in the temp
 * directory. A locator hands the fixture's zoom, input, cursor, main-loop, music and profile-store
 * objects to the screens. Screen factories read the files of the four menu screens from the
 * fixture folder. SetUp registers the game module, then makes the folder, the store and the
 * locator, then the factories, and TearDown undoes these in roughly reverse order before deleting
 * the folder. The helpers work on the top screen of the menu manager: Click and Drag call its
 * button handlers directly, and Frame advances the application in 16 ms steps.
 */
#include "SettingsLevelsFixture.h"

#include <random>

#include "foundation/CurrentProfile.h"
#include "foundation/Paths.h"
#include "foundation/ProfileManager.h"
#include "foundation/Strings.h"
#include "game/menus/TMenuCredits.h"
#include "game/menus/TMenuReportProfileCorruptionDialog.h"
#include "game/menus/TMenuSelectLevel.h"
#include "game/menus/TMenuSettingsDialog.h"
#include "game/shell/ShellTestSupport.h"
#include "game/shell/CaraduneModule.h"
#include "game/shell/GameModules.h"
#include "game/shell/GameScreenFactories.h"
#include "game/shell/TProfileManager.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TRenderableString.h"

namespace MenusMore {

namespace fs = std::filesystem;

// Every service the screens reach through the locator, current for the
// fixture's life.
class MenusFixture::Locator : public Engine::System {
public:
    // Remembers whichever system instance was current and installs itself, so the destructor can
    // put the earlier one back; the music spy appends to the fixture's own music log.
    explicit Locator(MenusFixture& fixture) : mPrevious(System::GetInstance()) {
        mResourceManager = fixture.manager;
        mZoomManager = fixture.zoom;
        mInputManager = fixture.input;
        mCursorManager = fixture.cursors;
        mMainLoop = fixture.loop;
        mMusicInterface = std::make_shared<MusicSpy>(&fixture.music);
        mProfileManager = fixture.store;
        System::SetInstance(this);
    }
    ~Locator() override {
        mMainLoop.reset();
        System::SetInstance(mPrevious);
    }
    // Left empty because every service the screens need is already copied in from the fixture.
    void CreatePlatformServices() override {}

private:
    System* mPrevious;
};

namespace {

using Factory = std::shared_ptr<TMenuBase> (*)(const std::shared_ptr<IGameApplication>&,
                                               const std::string&);

// The registry's screen file read from the fixture folder.
TScreenFactory FromFixtures(Factory factory) {
    // Only the file name of the registry's path is kept, so "properties/menu/X.xml" becomes
    // GAME_FIXTURE_DIR + "/X.xml" before the real factory runs.
    return
        [factory](const std::shared_ptr<IGameApplication>& application, const std::string& file) {
            const std::string name = fs::path(file).filename().string();
            return factory(application, std::string(GAME_FIXTURE_DIR) + "/" + name);
        };
}

// The ids registered in SetUp, listed once so TearDown can unregister the same four.
const int32_t kScreenIds[] = {EMenuId::ID_SETTINGS_DIALOG, EMenuId::ID_SELECT_LEVEL,
                              EMenuId::ID_CREDITS, EMenuId::ID_REPORT_PROFILE_CORRUPTION_DIALOG};

}  // namespace

MenusFixture::MenusFixture() = default;
MenusFixture::~MenusFixture() = default;

void MenusFixture::SetUp() {
    ContentSceneFixture::SetUp();
    // Drops factories registered by earlier tests, so only this fixture's registrations apply.
    ShellTest::ForgetGameScreenFactories();
    ASSERT_TRUE(RegisterGameDescriptor());
    ASSERT_NE(SelectGameModule("Caradune"), nullptr);
    mSavedFolder = fs::current_path();
    // A random number in the folder name gives each run its own user folder; canonical resolves
    // any links in the temp path.
    root = fs::canonical(fs::temp_directory_path()) /
           ("menus_more_" + std::to_string(std::random_device()()));
    fs::create_directories(root);
    Engine::SetUserDataFolder(Engine::WidenString(root.string()) + L"/");
    // The store exists before SetProfileServices(this), because GetProfileManager hands it out.
    store = std::make_shared<Engine::ProfileManager>(1);
    store->LoadGlobalProfile();
    Engine::SetProfileServices(this);
    input->Initialise(input, true, false, false, true);
    // Created last, once every service it copies from the fixture exists.
    mLocator = std::make_unique<Locator>(*this);

    RegisterGameScreenFactory(EMenuId::ID_SETTINGS_DIALOG,
                              FromFixtures(&TMenuSettingsDialog::Create));
    RegisterGameScreenFactory(EMenuId::ID_SELECT_LEVEL, FromFixtures(&TMenuSelectLevel::Create));
    RegisterGameScreenFactory(EMenuId::ID_CREDITS, FromFixtures(&TMenuCredits::Create));
    RegisterGameScreenFactory(EMenuId::ID_REPORT_PROFILE_CORRUPTION_DIALOG,
                              FromFixtures(&TMenuReportProfileCorruptionDialog::Create));
}

void MenusFixture::TearDown() {
    // The application stops first, while the factories, locator and profile services it was
    // started with are still in place.
    if (app) app->StopApplication();
    app.reset();
    for (const int32_t id : kScreenIds) RegisterGameScreenFactory(id, nullptr);
    mLocator.reset();
    Engine::SetCurrentProfile(nullptr);
    Engine::SetProfileServices(nullptr);
    store.reset();
    Engine::SetUserDataFolder(L"");
    // A test that changes the working directory is reported here, and the directory is restored
    // either way.
    EXPECT_EQ(fs::current_path(), mSavedFolder);
    fs::current_path(mSavedFolder);
    // Takes the error_code overload so a failed removal of the temp folder does not throw during
    // teardown.
    std::error_code ignored;
    fs::remove_all(root, ignored);
    ContentSceneFixture::TearDown();
}

void MenusFixture::StartApplication() {
    app = std::make_shared<MenusApplication>();
    ASSERT_TRUE(app->InitFromDescriptor(app));
    // A desktop with room for a window, as the main loop reports it.
    app->SetWindowedPossible(true);
    app->StartApplication();
    ASSERT_TRUE(Menus());
    ASSERT_TRUE(Profiles());
    Frame();
}

void MenusFixture::Frame(int count) {
    // Each step advances 0.016 s, so Frame(2) gives queued screen operations two chances to run.
    for (int i = 0; i < count; ++i) app->AdvanceFrame(0.016f);
}

std::shared_ptr<TGameProfile> MenusFixture::Profile() const {
    return std::dynamic_pointer_cast<TGameProfile>(Profiles()->GetCurrentProfile());
}

std::shared_ptr<TGameProfile> MenusFixture::CreatePlayer(const std::wstring& name) {
    Profiles()->CreateProfile(name);
    return Profile();
}

int MenusFixture::TopId() const {
    const MenuStackEntry* top = Menus()->GetTopEntry();
    // -100 stands for an empty menu stack.
    return top ? top->mId : -100;
}

void MenusFixture::Click(const std::string& name) {
    const std::shared_ptr<TMenuBase> screen = Top();
    const TMenuBase::ControlPtr control = Control(name);
    ASSERT_TRUE(control) << name;
    // The widget manager hands nothing to a disabled or hidden button.
    if (!control->IsEnabled() || !control->IsVisible()) return;
    screen->OnButtonPress(control->mId, 0, 1);
    screen->OnButtonClick(control->mId, 0);
}

void MenusFixture::Drag(const std::string& name, float value, bool release) {
    const std::shared_ptr<TMenuBase> screen = Top();
    const TMenuBase::ControlPtr control = Control(name);
    ASSERT_TRUE(control && control->GetClip()) << name;
    // Maps the 0..1 value onto the slider's range, e.g. min 0, max 200 and value 0.5 give 100; the
    // pointer then moves by target minus the clip's current x from 500.
    const float target = control->mSliderMin + value * (control->mSliderMax - control->mSliderMin);
    const float from = control->GetClip()->GetPositionV().x;
    // The press and the drag read the pointer position, so it is set before each of those calls.
    zoom->SetPointerWindowPosition(500.0f, 500.0f);
    screen->OnButtonPress(control->mId, 0, 1);
    zoom->SetPointerWindowPosition(500.0f + (target - from), 500.0f);
    screen->OnButtonDrag(control->mId, 0, 0);
    if (release) screen->OnButtonClick(control->mId, 0);
}

std::shared_ptr<Engine::Clip> MenusFixture::ClipOf(const std::string& path) const {
    // Any missing link (no top screen, scene or root clip) yields null instead of throwing.
    const std::shared_ptr<Engine::Scene> scene = Top() ? Top()->GetScene() : nullptr;
    const std::shared_ptr<Engine::Clip> clips = scene ? scene->GetRootClip() : nullptr;
    return clips ? clips->FindChild(path) : nullptr;
}

std::wstring MenusFixture::TextOf(const std::string& path) const {
    const auto text = Engine::GetClipContentAs<Engine::TRenderableString>(ClipOf(path));
    return text ? text->GetText() : L"<none>";
}

}  // namespace MenusMore
