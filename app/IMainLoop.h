#pragma once
// The main loop: owns the program's one window and turns until the
// application asks to quit. The service locator makes it with the other
// platform services, creates the window and runs the loop through it.
#include <cstdint>

namespace Engine {

class IMainLoop {
public:
    IMainLoop() = default;
    IMainLoop(const IMainLoop&) = delete;
    IMainLoop& operator=(const IMainLoop&) = delete;
    virtual ~IMainLoop() = default;

    virtual void CreateMainWindow() {}
    // Returns once the application is quitting.
    virtual void RunLoop() = 0;
    // Also when no window was made: then it writes nothing.
    virtual void DestroyMainWindow() = 0;
    virtual bool IsFullscreen() = 0;
    virtual void SetSuspended(bool suspended) { mSuspended = suspended; }
    virtual void CaptureFrameSnapshot() {}
    virtual void OpenNewsletter() {}
    virtual void OpenFeedback() {}
    // When true the main menu hides its newsletter buttons.
    virtual bool SuppressNewsletter() { return false; }
    // Byte counts for the debug overlay.
    virtual uint32_t GetUsedMemory() { return 0; }
    virtual uint32_t GetAvailableMemory() { return 0; }

protected:
    bool mSuspended = false;
};

}  // namespace Engine
