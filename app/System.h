#pragma once
// The service locator: one process-wide object that makes every long-lived
// service in a fixed order, runs the application's main loop, then shuts the
// services down and releases them in a fixed order. Everything else reaches
// a service through the static accessors, which hand out shared copies and
// never make anything.
//
// Threads: RunApplication, CreatePlatformServices, ReleaseServices and the
// destructor run on the main thread, which alone writes the members (before
// the loader thread starts and after it stops). The accessors only copy a
// member and may be called from any thread.
#include <cstdint>
#include <memory>

#include "app/RendererChoice.h"
#include "app/ServiceFactories.h"
#include "foundation/IProfileServices.h"

namespace Engine {

class IDebugConsole;
class IZoomManager;
class ProfileManager;
class Renderer;

class System {
public:
    System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;
    // Shuts the services down first when the main loop is still held.
    virtual ~System();

    // Start-up, main loop and shutdown: 0 after a run (also when the
    // application declines its arguments), -1 when no application was made.
    virtual int32_t RunApplication(int32_t argc, char** argv, int32_t gameNumber);
    virtual void CreatePlatformServices() = 0;
    // Stops the application, destroys the window and the system cursors,
    // then releases the members in a fixed order. Steps for empty members
    // are skipped.
    virtual void ReleaseServices();

    // Window set-up could not create the renderer's device: the next link of
    // the default chain (Direct3D 9, then 8, then null; Direct3D 9 onwards
    // after OpenGL) whose renderer can be made becomes the renderer here and
    // in the drawing code, and is returned. The old renderer is destroyed
    // first. Empty, with the renderer kept, when no link is left.
    std::shared_ptr<Renderer> FallBackRenderer();

    // Read by RunApplication and CreatePlatformServices; set before the run.
    void SetFactories(ServiceFactories factories) { mFactories = std::move(factories); }

    // The locator the accessors read; null when there is none.
    static System* GetInstance();
    static void SetInstance(System* system);

    static std::shared_ptr<IApplication> GetApplication();
    static std::shared_ptr<OSServices> GetOSServices();
    static std::shared_ptr<InputManager> GetInputManager();
    static std::shared_ptr<ICursorManager> GetCursorManager();
    static std::shared_ptr<IMainLoop> GetMainLoop();
    static std::shared_ptr<IMusicInterface> GetMusicInterface();
    static std::shared_ptr<SoundManager> GetSoundManager();
    static std::shared_ptr<IZoomManager> GetZoomManager();
    static std::shared_ptr<Renderer> GetRenderer();
    static std::shared_ptr<IResourceManager> GetResourceManager();
    static std::shared_ptr<ProfileManager> GetProfileManager();
    static std::shared_ptr<IDebugConsole> GetDebugConsole();

protected:
    // The profile store's view of the locator: its profile manager, the
    // application's volumes and profile news, the cursor switch.
    class ProfileHooks final : public IProfileServices {
    public:
        explicit ProfileHooks(System& system) : mSystem(system) {}
        std::shared_ptr<ProfileManager> GetProfileManager() override;
        void ProfileChanged(const std::shared_ptr<PlayerProfile>& profile) override;
        float MusicVolume() override;
        float SfxVolume() override;
        bool UsesCustomCursors() override;

    private:
        System& mSystem;
    };

    // The application-data root, a "/", the company, a "/" and the product;
    // created, and stored with one more "/".
    void MakeUserDataFolder();
    // Hands the zoom, input, cursor and resource services to the widgets.
    void PublishWidgetServices();
    // The release order of ReleaseServices, without the shutdown calls.
    void ReleaseMembers();
    // Destroys the renderer's device and lets go of the renderer, also as
    // the drawing code's current one.
    void ReleaseRenderer();

    std::shared_ptr<IApplication> mApplication;
    std::shared_ptr<OSServices> mOSServices;
    std::shared_ptr<InputManager> mInputManager;
    std::shared_ptr<ICursorManager> mCursorManager;
    std::shared_ptr<IMainLoop> mMainLoop;
    std::shared_ptr<IMusicInterface> mMusicInterface;
    std::shared_ptr<SoundManager> mSoundManager;
    std::shared_ptr<IZoomManager> mZoomManager;
    std::shared_ptr<Renderer> mRenderer;
    // The device mRenderer stands for; kNone for a renderer set otherwise.
    RendererLink mRendererLink = RendererLink::kNone;
    std::shared_ptr<IResourceManager> mResourceManager;
    std::shared_ptr<ProfileManager> mProfileManager;
    // Nothing in this program makes one.
    std::shared_ptr<IDebugConsole> mDebugConsole;
    char** mArgv = nullptr;
    int32_t mArgc = 0;

    ServiceFactories mFactories;

private:
    ProfileHooks mProfileHooks{*this};
    bool mWidgetServicesPublished = false;
};

}  // namespace Engine
