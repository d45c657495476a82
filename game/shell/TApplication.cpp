/*
 * Runs the game application on top of the framework base: Create builds it and copies the product
 * name and defaults from the selected module, failing when none is selected. StartApplication
 * builds the command, menu, trophy and profile managers before the base starts, and
 * StopApplication tears them down around the base's stop. Each frame advances the base, then timed
 * commands, then menus. Exit requests go through DecideExit, which consults the module's confirm
 * setting, and text, URL and cutscene lookups are delegated to a TContentLookups built over this
 * object.
 */
#include "game/shell/TApplication.h"

#include <thread>

#include "app/ICursorManager.h"
#include "app/IResourceManager.h"
#include "app/OSFreeFunctions.h"
#include "app/System.h"
#include "foundation/ForceImageFlag.h"
#include "foundation/Strings.h"
#include "game/shell/GameModules.h"
#include "game/shell/IGame.h"
#include "game/shell/TContentLookups.h"
#include "game/shell/TGameProfile.h"
#include "game/shell/TMenuBase.h"
#include "game/shell/TMenuManager.h"
#include "game/shell/TProfileManager.h"
#include "game/shell/TTrophyManager.h"
#include "music/MusicInterface.h"
#include "platform/win32/WinShell.h"
#include "platform/win32/WinTime.h"
#include "scene/TCommandManager.h"

namespace {

const char kCompanyName[] = "Brisvane";
// Group names loaded before the title screen; each goes to both the groups and atlases lists.
const char* const kStartupGroups[] = {"Init", "TitleScreen", "TitleScreenLocalized"};
// Repeats the three startup groups first, then adds the shared game and character animation
// groups.
const char* const kInitialGroups[] = {"Init",
                                      "TitleScreen",
                                      "TitleScreenLocalized",
                                      "CommonGame",
                                      "CommonGameLocalized",
                                      "CommonGameBackgrounds",
                                      "CharacterAnimationHighQuality",
                                      "CharacterAnimation",
                                      "CharacterAnimationFullVerion"};
const char* const kManifests[] = {"properties/ResourceManifest.xml",
                                  "properties/ResourceManifest_fonts.xml",
                                  "properties/ResourceManifest_platform_images.xml"};

// Both lists of a group query get the same names in the same order.
template <size_t N>
void AppendToBoth(Engine::ResourceGroupLists& lists, const char* const (&names)[N]) {
    for (const char* name : names) {
        lists.groups.push_back(name);
        lists.atlases.push_back(name);
    }
}

// Null when the system's music interface is absent or is not an Engine::MusicInterface.
std::shared_ptr<Engine::MusicInterface> Music() {
    return std::dynamic_pointer_cast<Engine::MusicInterface>(Engine::System::GetMusicInterface());
}

}  // namespace

std::shared_ptr<TApplication> TApplication::Create() {
    auto application = std::make_shared<TApplication>();
    // Initialisation needs the shared pointer itself, so it runs after make_shared; failure yields
    // null.
    if (!application->InitFromDescriptor(application)) return nullptr;
    return application;
}

// The default link opener hands the link to the platform's URL opener.
TApplication::TApplication() : mOpenLink([](const std::string& link) { return Engine::OpenUrl(link); }) {}

TApplication::~TApplication() = default;

bool TApplication::InitFromDescriptor(const std::shared_ptr<TApplication>& self) {
    // Stored first so later calls such as StartApplication can get a shared pointer to this
    // object.
    mSelf = self;
    const GameDescriptor* module = GetCurrentGameModule();
    // No selected module: nothing is set and Create returns null.
    if (!module) return false;
    mProductName = module->mProductName;
    mCompanyName = kCompanyName;
    mGameWidth = kDefaultGameWidth;
    mGameHeight = kDefaultGameHeight;
    mCurrentLevel = 0;
    mCurrentStage = 0;
    mGameStarted = false;
    mEndlessMode = false;
    mFirstLoad = false;
    mCutsceneShown = false;
    mLoadingScreenShown = false;
    // Reference tick for GetElapsedSeconds.
    mStartTick = timeGetTime();
    Engine::SetForceImageFlag(false);
    return true;
}

void TApplication::StartApplication() {
    const GameDescriptor* module = GetCurrentGameModule();
    // Copied before the profile manager is created, which receives it.
    if (module) mProfileFactory = module->mProfileFactory;
    const std::shared_ptr<TApplication> self = GetSelfPointer();

    mCommandManager = std::make_shared<Engine::TCommandManager>();
    mMenuManager = TMenuManager::Create(self, EMenuId::ID_NONE);
    // Escape stays disabled when no module is selected.
    if (mMenuManager) mMenuManager->SetEscapeEnabled(module != nullptr && module->mEscapeEnabled);
    // This game has no trophy kinds: both callbacks stay inert.
    mTrophyManager = TTrophyManager::Create(
        self, [] { return -1; },
        [](const std::shared_ptr<void>&, const std::shared_ptr<void>&) {
            return std::shared_ptr<void>();
        });
    mProfileManager = TProfileManager::Create(self, mProfileFactory);
    if (mProfileManager) mProfileManager->Init();

    // The base starts only after all four managers have been created.
    AppBase::StartApplication();
}

void TApplication::StopApplication() {
    // Menus and timed commands go before the base stops; profiles are shut down and dropped only
    // after it.
    mMenuManager.reset();
    mCommandManager.reset();
    AppBase::StopApplication();
    if (mProfileManager) mProfileManager->Shutdown();
    mProfileManager.reset();
    mTrophyManager.reset();
}

bool TApplication::IsOffMainThread() const {
    const std::thread::id mainThread = mMainThreadId.load();
    // A default id means the main thread was never recorded, and every caller then counts as on
    // it.
    return mainThread != std::thread::id() && mainThread != std::this_thread::get_id();
}

void TApplication::RequestQuit() {
    // Music belongs to the main thread; another thread only leaves the request.
    if (!IsOffMainThread())
        if (const auto music = Music()) music->StopGroupMusic(true);
    AppBase::RequestQuit();
}

std::string TApplication::GetProductName() {
    const GameDescriptor* module = GetCurrentGameModule();
    // The module's name wins; the copy made at initialisation is the fallback.
    return module ? module->mProductName : mProductName;
}

Engine::WindowIcon TApplication::GetWindowIcon() {
    Engine::WindowIcon icon;
    const GameDescriptor* module = GetCurrentGameModule();
    // Without a module or icon path the icon's path stays default-constructed.
    if (module && module->mIconPath) icon.path = Engine::WidenString(module->mIconPath);
    return icon;
}

std::shared_ptr<Engine::IZoomManager> TApplication::CreateZoomManager() {
    return AppBase::CreateZoomManager();
}

void TApplication::AdvanceFrame(float seconds) {
    AppBase::AdvanceFrame(seconds);
    // Local copies keep each manager alive through its update even if the member is reset
    // meanwhile.
    if (const auto commands = mCommandManager) commands->Update(seconds);
    if (const auto menus = mMenuManager) menus->Update(seconds);
}

Engine::ScreenHandle TApplication::CreateLoadingScreen(bool firstLoad) {
    // Remembered for OnContentLoaded, which does its one-time setup only after a first load.
    mFirstLoad = firstLoad;
    mLoadingScreenShown = true;
    const auto menus = mMenuManager;
    if (!menus) return nullptr;
    menus->ShowDialog(EMenuId::ID_LOADING);
    // Returns whatever screen is on top after the loading dialog is shown; null without a menu
    // manager.
    return menus->GetTopScreen();
}

void TApplication::OnContentLoaded() {
    if (const auto menus = mMenuManager) menus->ShowDialog(EMenuId::ID_BACK);
    // Cleared here, which lets a confirmed exit show its dialog again.
    mLoadingScreenShown = false;
    // Cursors and music are set up only after a first load.
    if (!mFirstLoad) return;

    const auto cursors = Engine::System::GetCursorManager();
    const auto resources = Engine::System::GetResourceManager();
    if (cursors && resources) {
        // Cursor slots 0 and 1 get the game and hand images; skipped if either system service is
        // absent.
        cursors->SetCursorImagePlain(0, resources->GetImagePtr("IMAGE_GAME_CURSOR"));
        cursors->SetCursorImagePlain(1, resources->GetImagePtr("IMAGE_HAND_CURSOR"));
    }
    if (const auto music = Music()) {
        music->LoadDefinitions("properties\\MusicSetList.xml");
        music->SelectGroup("Menu");
    }
}

void TApplication::GetStartupGroups(Engine::ResourceGroupLists& lists) {
    AppendToBoth(lists, kStartupGroups);
}

void TApplication::GetInitialGroups(Engine::ResourceGroupLists& lists) {
    AppendToBoth(lists, kInitialGroups);
}

void TApplication::OnAppFocusGained() {
    AppBase::OnAppFocusGained();
}

void TApplication::OnAppFocusLost() {
    AppBase::OnAppFocusLost();
    // Losing focus mid-game brings up the in-game menu; with no running game only the base reacts.
    if (const std::shared_ptr<IGame> game = GetGame()) game->ShowInGameMenu();
}

void TApplication::OnCloseButton() {
    // The window's close button and the exit request share one decision.
    DecideExit();
}

void TApplication::OnExitRequested() {
    DecideExit();
}

void TApplication::DecideExit() {
    const GameDescriptor* module = GetCurrentGameModule();
    // No module, or a module without exit confirmation, quits immediately.
    if (module == nullptr || !module->mConfirmExit) {
        RequestQuit();
        return;
    }
    // While the loading screen is up, a confirmed exit request is dropped rather than queued.
    if (mLoadingScreenShown) return;
    if (const auto menus = mMenuManager) menus->ShowDialog(EMenuId::ID_EXIT_DIALOG);
}

bool TApplication::MountPaks() {
    return AppBase::MountPaks();
}

void TApplication::LoadLocalizedData() {
    // A temporary lookups object is built over this application for each delegated call.
    TContentLookups(*this).LoadLocalizedData();
}

void TApplication::LoadResourceManifests() {
    for (const char* manifest : kManifests) Engine::LoadResourceManifestOrExit(manifest);
}

void TApplication::AfterManifests() {
    if (const auto menus = mMenuManager) menus->ShowDialog(EMenuId::ID_INTRO);
    // The initial groups wait in the load queue; a screen that needs none of
    // its own would never start their run, and with it the first loading
    // pass. An empty queue starts nothing.
    if (const auto resources = Engine::System::GetResourceManager()) resources->StartResourceLoader();
}

std::string TApplication::GetDataFolder() {
    const GameDescriptor* module = GetCurrentGameModule();
    // Falls back to the base's folder when no module is selected.
    return module ? module->mDataFolder : AppBase::GetDataFolder();
}

void TApplication::ComposeWindowTitle(std::wstring& title) {
    TContentLookups(*this).ComposeWindowTitle(title);
}

std::string TApplication::GetUrlMoreGames() {
    return TContentLookups(*this).GetUrlMoreGames();
}

std::string TApplication::GetUrlExtras() {
    return TContentLookups(*this).GetUrlExtras();
}

std::string TApplication::GetUrlRateMyApp() {
    return TContentLookups(*this).GetUrlRateMyApp();
}

std::string TApplication::GetAnalyticsKey() {
    return TContentLookups(*this).GetAnalyticsKey();
}

float TApplication::GetElapsedSeconds() {
    // Unsigned tick difference in milliseconds, e.g. 1500 ticks since start gives 1.5 seconds.
    return static_cast<float>(timeGetTime() - mStartTick) / 1000.0f;
}

void TApplication::CheckRateMyApp() {
    const std::shared_ptr<TGameProfile> profile = CurrentGameProfile();
    if (!profile) return;
    // The stage is set and saved before any link opens, so it holds even when the link is refused.
    profile->SetRateMyAppStage(2);
    if (mProfileManager) mProfileManager->SaveCurrentProfile();
    // The link is shipped text: only a web or mail link reaches the opener.
    const std::string link = GetUrlRateMyApp();
    if (HasLinkScheme(link) && mOpenLink) mOpenLink(link);
}

int TApplication::GetFirstGameScreenId() const {
    const GameDescriptor* module = GetCurrentGameModule();
    // Zero when no module is selected, as in the two getters below.
    return module ? module->mFirstGameScreenId : 0;
}

int TApplication::GetMaxProfileNameLength() const {
    const GameDescriptor* module = GetCurrentGameModule();
    return module ? module->mMaxProfileNameLength : 0;
}

bool TApplication::GetProfileNameFlag() const {
    const GameDescriptor* module = GetCurrentGameModule();
    return module != nullptr && module->mProfileNameAllowsWhiteSpace;
}

std::shared_ptr<TGameProfile> TApplication::CurrentGameProfile() const {
    if (!mProfileManager) return nullptr;
    // Null when there is no current profile or it is not a TGameProfile.
    return std::dynamic_pointer_cast<TGameProfile>(mProfileManager->GetCurrentProfile());
}

bool TApplication::IsExpertMode() {
    const std::shared_ptr<TGameProfile> profile = CurrentGameProfile();
    return profile && profile->GetExpertMode();
}

void TApplication::SetExpertMode(bool expert) {
    // Without a current game profile the setting is silently dropped.
    if (const std::shared_ptr<TGameProfile> profile = CurrentGameProfile())
        profile->SetExpertMode(expert);
}

void TApplication::SetScreenShown(Engine::Widget* screen, bool shown) {
    for (const Engine::ScreenHandle& held : GetScreenStack()) {
        // Only the first held match is changed; a screen not on the stack is left alone.
        if (!held || held.get() != screen) continue;
        held->SetShown(shown);
        return;
    }
}

std::string TApplication::GetLevelName(int level) {
    // Static lookup; needs no application state.
    return TContentLookups::GetLevelName(level);
}

std::string TApplication::GetCutsceneFile() {
    return TContentLookups(*this).GetCutsceneFile();
}

std::string TApplication::GetPostCutsceneFile() {
    return TContentLookups(*this).GetPostCutsceneFile();
}

std::string TApplication::GetLocalizedText(const std::string& id) {
    return TContentLookups(*this).GetLocalizedText(id);
}

void CreateApplication(std::shared_ptr<Engine::IApplication>& out) {
    // Out becomes null when no module has been selected.
    out = TApplication::Create();
}
