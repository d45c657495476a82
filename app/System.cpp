/*
 * Implements the service locator. RunApplication makes the services in a fixed order, runs the
 * main loop and shuts everything down, while the static accessors copy members of whichever
 * instance gInstance holds. Platform members come from the subclass's CreatePlatformServices, and
 * the resource manager and application come from mFactories. ReleaseServices makes the shutdown
 * calls and then ReleaseMembers drops the widgets' copies and each member in turn, the renderer
 * through ReleaseRenderer. ProfileHooks, installed for the run, answers profile questions from the
 * application and cursor manager, with fallbacks when they are absent.
 */
#include "app/System.h"

#include <atomic>
#include <utility>

#include "app/IApplication.h"
#include "app/ICursorManager.h"
#include "app/IMainLoop.h"
#include "app/IMusicInterface.h"
#include "app/IResourceManager.h"
#include "app/IZoomManager.h"
#include "app/InputManager.h"
#include "app/OSFreeFunctions.h"
#include "app/OSServices.h"
#include "app/ProfileSettingsSource.h"
#include "app/SoundManager.h"
#include "app/WidgetServices.h"
#include "app/win32/GrantFolderAccessToAll.h"
#include "foundation/ConsolePrintf.h"
#include "foundation/OSFunctions.h"
#include "foundation/Paths.h"
#include "foundation/ProfileManager.h"
#include "foundation/Strings.h"
#include "graphics/GraphicsServices.h"
#include "graphics/Renderer.h"

namespace Engine {

namespace {

// Atomic so accessors on other threads read a whole pointer. Only SetInstance and the destructor
// write it.
std::atomic<System*> gInstance{nullptr};

// The application's volumes before any setting is read.
constexpr float kDefaultVolume = 0.75f;

}  // namespace

System::System() = default;

System::~System() {
    // A held main loop means ReleaseServices has not run since the services were made. An example
    // is RunApplication returning -1 before reaching it. When it did run, the ReleaseMembers below
    // finds every member empty.
    if (mMainLoop) ReleaseServices();
    ReleaseMembers();
    // The hooks are uninstalled only while they are still the installed ones, so another
    // installer's services stay.
    if (GetProfileServices() == &mProfileHooks) SetProfileServices(nullptr);
    System* self = this;
    // The instance is cleared only if it points here; a locator registered since stays.
    gInstance.compare_exchange_strong(self, nullptr);
}

System* System::GetInstance() {
    return gInstance.load();
}

void System::SetInstance(System* system) {
    gInstance.store(system);
}

int32_t System::RunApplication(int32_t argc, char** argv, int32_t gameNumber) {
    mArgv = argv;
    mArgc = argc;
    // The hooks go in before the profile manager below is made and loads the global profile.
    SetProfileServices(&mProfileHooks);
    CreatePlatformServices();
    if (mFactories.createResourceManager) mResourceManager = mFactories.createResourceManager();

    const std::wstring executableFolder = GetExecutableFolder();
    // Relative paths used later, such as a rootless user-data folder, then resolve against the
    // executable's folder. An empty answer leaves the working directory as it was.
    if (!executableFolder.empty()) ChangeDirectory(executableFolder);

    if (mFactories.createApplication) mFactories.createApplication(mApplication);
    // Without an application, nothing more is started. What was made so far waits for the
    // destructor, which sees the main loop still held.
    if (!mApplication) return -1;
    if (mDebugConsole) Engine::SetDebugConsole(mDebugConsole);

    // This needs the application for the company and product names, so it cannot run earlier.
    MakeUserDataFolder();
    mZoomManager = mApplication->CreateZoomManager();
    // The zoom manager must exist before publishing, since the widgets get a copy of whatever the
    // members hold now.
    PublishWidgetServices();

    mProfileManager = std::make_shared<ProfileManager>(gameNumber);
    mProfileManager->LoadGlobalProfile();
    if (mOSServices) mOSServices->BeginTimerPrecision();
    if (mCursorManager) mCursorManager->CreateOsCursors();
    if (mZoomManager) mZoomManager->ResetView();

    // An application that declines its arguments skips the window and loop, but the services are
    // still released and 0 returned.
    if (mApplication->ParseArguments(argc, argv) && mMainLoop) {
        mMainLoop->CreateMainWindow();
        mMainLoop->RunLoop();
    }
    ReleaseServices();
    return 0;
}

void System::MakeUserDataFolder() {
    const std::wstring root =
        mFactories.userDataRoot ? mFactories.userDataRoot() : GetUserDataRoot();
    // Without any root (not even a home folder) the folder stays relative to
    // the executable's folder rather than landing at the top of the disk.
    std::wstring folder = root.empty() ? std::wstring() : root + L"/";
    // With root R, company C and product P this makes "R/C/P" and stores "R/C/P/". With no root it
    // makes "C/P".
    folder += StringToWString(mApplication->GetCompanyName()) + L"/" +
              StringToWString(mApplication->GetProductName());
    MakeDirectories(folder);
    GrantFolderAccessToAll(folder);
    SetUserDataFolder(folder + L"/");
}

void System::PublishWidgetServices() {
    WidgetServices services;
    services.zoomManager = mZoomManager;
    services.inputManager = mInputManager;
    services.cursor = mCursorManager;
    services.fonts = mResourceManager;
    services.resourceGroups = mResourceManager;
    WidgetServices::Install(std::move(services));
    // This tells ReleaseMembers there is a published set to replace.
    mWidgetServicesPublished = true;
}

void System::ReleaseServices() {
    // The application stops while the window, zoom and cursors still exist; those are taken down
    // after it.
    if (mApplication) mApplication->StopApplication();
    if (mMainLoop) mMainLoop->DestroyMainWindow();
    if (mZoomManager) mZoomManager->Shutdown();
    if (mCursorManager) mCursorManager->DestroyOsCursors();
    if (mOSServices) mOSServices->EndTimerPrecision();
    ReleaseMembers();
}

void System::ReleaseMembers() {
    // The widgets' copies go first, so each service dies at its own step.
    if (mWidgetServicesPublished) {
        WidgetServices::Install(WidgetServices());
        mWidgetServicesPublished = false;
    }
    // Each reset frees a service only when no accessor copy still holds it, so callers holding
    // copies keep theirs alive past this point.
    mMainLoop.reset();
    mApplication.reset();
    mResourceManager.reset();
    mOSServices.reset();
    mInputManager.reset();
    mCursorManager.reset();
    mProfileManager.reset();
    mMusicInterface.reset();
    mSoundManager.reset();
    mZoomManager.reset();
    ReleaseRenderer();
    if (mDebugConsole) {
        // The global console is cleared only when it is still this one.
        if (Engine::GetDebugConsole() == mDebugConsole) Engine::SetDebugConsole(nullptr);
        mDebugConsole.reset();
    }
}

void System::ReleaseRenderer() {
    if (mRenderer) {
        mRenderer->DestroyDevice();
        // The drawing code's current renderer is cleared only when it is still this one.
        if (GetCurrentRenderer() == mRenderer) SetCurrentRenderer(nullptr);
        mRenderer.reset();
    }
    // This also runs with no renderer, so the link always ends at kNone.
    mRendererLink = RendererLink::kNone;
}

std::shared_ptr<Renderer> System::FallBackRenderer() {
    // There is nothing to fall back from when there is no renderer, when a renderer was set
    // without a link, or when it is already the null renderer.
    if (!mRenderer || mRendererLink == RendererLink::kNone ||
        mRendererLink == RendererLink::kNullRenderer)
        return nullptr;
    // The failed renderer goes before the next is made: a Direct3D renderer
    // frees the one Direct3D library when it goes, which by then would be
    // the next renderer's.
    const RendererLink failed = mRendererLink;
    ReleaseRenderer();
    // The chain to walk comes from mFactories.renderers; the search starts after the link that
    // failed.
    ChosenRenderer next = CreateRendererAfter(failed, mFactories.renderers);
    mRenderer = std::move(next.renderer);
    mRendererLink = next.link;
    // The drawing code's current renderer follows the new one, empty or not.
    SetCurrentRenderer(mRenderer);
    return mRenderer;
}

std::shared_ptr<IApplication> System::GetApplication() {
    System* system = GetInstance();
    // Each accessor returns a shared copy of the member, or empty when no instance is registered.
    return system ? system->mApplication : nullptr;
}

std::shared_ptr<OSServices> System::GetOSServices() {
    System* system = GetInstance();
    return system ? system->mOSServices : nullptr;
}

std::shared_ptr<InputManager> System::GetInputManager() {
    System* system = GetInstance();
    return system ? system->mInputManager : nullptr;
}

std::shared_ptr<ICursorManager> System::GetCursorManager() {
    System* system = GetInstance();
    return system ? system->mCursorManager : nullptr;
}

std::shared_ptr<IMainLoop> System::GetMainLoop() {
    System* system = GetInstance();
    return system ? system->mMainLoop : nullptr;
}

std::shared_ptr<IMusicInterface> System::GetMusicInterface() {
    System* system = GetInstance();
    return system ? system->mMusicInterface : nullptr;
}

std::shared_ptr<SoundManager> System::GetSoundManager() {
    System* system = GetInstance();
    return system ? system->mSoundManager : nullptr;
}

std::shared_ptr<IZoomManager> System::GetZoomManager() {
    System* system = GetInstance();
    return system ? system->mZoomManager : nullptr;
}

std::shared_ptr<Renderer> System::GetRenderer() {
    System* system = GetInstance();
    return system ? system->mRenderer : nullptr;
}

std::shared_ptr<IResourceManager> System::GetResourceManager() {
    System* system = GetInstance();
    return system ? system->mResourceManager : nullptr;
}

std::shared_ptr<ProfileManager> System::GetProfileManager() {
    System* system = GetInstance();
    return system ? system->mProfileManager : nullptr;
}

std::shared_ptr<IDebugConsole> System::GetDebugConsole() {
    System* system = GetInstance();
    return system ? system->mDebugConsole : nullptr;
}

std::shared_ptr<ProfileManager> System::ProfileHooks::GetProfileManager() {
    return mSystem.mProfileManager;
}

void System::ProfileHooks::ProfileChanged(const std::shared_ptr<PlayerProfile>& profile) {
    // An application that does not implement ProfileSettingsSource simply gets no profile news.
    auto* settings = dynamic_cast<ProfileSettingsSource*>(mSystem.mApplication.get());
    if (settings) settings->ProfileChanged(profile);
}

float System::ProfileHooks::MusicVolume() {
    auto* settings = dynamic_cast<ProfileSettingsSource*>(mSystem.mApplication.get());
    // Volumes fall back to 0.75 when the application has no settings source.
    return settings ? settings->MusicVolume() : kDefaultVolume;
}

float System::ProfileHooks::SfxVolume() {
    auto* settings = dynamic_cast<ProfileSettingsSource*>(mSystem.mApplication.get());
    return settings ? settings->SfxVolume() : kDefaultVolume;
}

// Before a cursor manager is made, or after release, the answer is true.
bool System::ProfileHooks::UsesCustomCursors() {
    // The "CustomCursors" setting starts on.
    return mSystem.mCursorManager ? mSystem.mCursorManager->UsesCustomCursors() : true;
}

}  // namespace Engine
