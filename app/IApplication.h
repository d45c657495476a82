#pragma once
// The one interface through which the service locator, the main loop, the
// window procedure, the resource loader and the game reach the running
// application. The screen manager implements the screen stack part, the
// application base everything else, and the game's application derives from
// that.
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class IZoomManager;
class WidgetManager;

// The window's icon: a file path when `path` is not empty, else the integer
// resource id.
struct WindowIcon {
    int resourceId = 101;
    std::wstring path;
};

class IApplication {
public:
    IApplication() = default;
    IApplication(const IApplication&) = delete;
    IApplication& operator=(const IApplication&) = delete;
    virtual ~IApplication() = default;

    // False: no window is made and the program ends.
    virtual bool ParseArguments(int argc, char** argv) = 0;
    // Mounts the archives and loads the localised data once the window exists.
    virtual void MountContent() = 0;
    virtual void StartApplication() = 0;
    virtual void StopApplication() = 0;
    // Advances one frame; the frame time in seconds.
    virtual float StepFrame() = 0;
    virtual void RenderFrame() = 0;
    // Safe from any thread: away from the main thread it only flags the request.
    virtual void RequestQuit() = 0;
    virtual void OnCloseRequested() = 0;
    virtual void OnSessionEnding() = 0;
    // The main loop ends when true.
    virtual bool IsQuitting() = 0;
    virtual bool WantsFullscreen() = 0;
    // While inactive the main loop neither polls input nor updates, but draws.
    virtual bool IsActive() = 0;
    virtual void SetActive(bool active) = 0;
    virtual void SetMinimized(bool minimized) = 0;
    virtual bool HasFocus() = 0;
    virtual bool AllowsScreenSaver() = 0;
    virtual bool HandlesMonitorPower() = 0;
    // Mouse messages are dropped while set.
    virtual bool IsInputSuspended() = 0;
    virtual bool IsSingleInstance() = 0;
    virtual std::wstring GetWindowTitle() = 0;
    // The localised text; the id itself when the table lacks it.
    virtual std::wstring GetText(const std::string& id) = 0;
    virtual int GetGameWidth() = 0;
    virtual int GetGameHeight() = 0;
    // The window's 1000 ms timer.
    virtual void OnTimer() = 0;
    virtual void OnWindowCreated() = 0;
    virtual void SetFullscreenPermitted(bool permitted) = 0;
    virtual void SetWindowedPossible(bool possible) = 0;
    virtual void SetFullscreenChosen(bool chosen) = 0;
    virtual bool AllowsRestore() = 0;
    // The main loop sleeps a little each pass while set.
    virtual bool IsLoading() = 0;
    // The two levels of the user data folder; the product also names the
    // window's message and the single-instance lock.
    virtual std::string GetCompanyName() = 0;
    virtual std::string GetProductName() = 0;
    // The OS services' idle wait asks it.
    virtual bool IsRefreshingGroups() = 0;
    virtual bool UsesBackRenderTarget() = 0;
    // The screen mode used when none is stored.
    virtual bool PrefersFullscreen() = 0;
    virtual WindowIcon GetWindowIcon() = 0;
    virtual std::shared_ptr<IZoomManager> CreateZoomManager() = 0;
    virtual std::shared_ptr<WidgetManager> GetWidgetManager() = 0;
};

}  // namespace Engine
