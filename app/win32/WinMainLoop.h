#pragma once
// The main loop on Windows: owns the program's one window. At start-up it
// reads the stored window settings, lets only one copy of the program run,
// creates and places the window in the windowed or full-screen mode and
// starts the renderer's device and the zoom mapping; then it turns until the
// application quits, and at shutdown it writes the window settings back.
//
// The window procedure (WindowProc.cpp) answers some messages at once, hands
// input to the input manager, and defers the window's state changes (move,
// size, close, display change, timer) to a queue that each turn of the loop
// drains, so the application hears of them between frames, never from inside
// a window call.
//
// Main thread only: the window procedure runs inside the loop's own message
// pump and inside the window calls the loop makes, so the queue and the flags
// need no lock.
#include <deque>
#include <functional>
#include <memory>

#include "app/IMainLoop.h"
#include "platform/win32/WinGdi.h"
#include "platform/win32/WinMessages.h"
#include "platform/win32/WinTypes.h"

namespace Engine {

class IApplication;
class ICursorManager;
class Image;
class InputManager;
class Renderer;

class WinMainLoop : public IMainLoop {
public:
    // The window's style in windowed mode: popup, clip children, caption,
    // system menu, minimise box.
    static constexpr DWORD kWindowedStyle = 0x82CA0000;
    static constexpr UINT_PTR kTimerId = 100;
    static constexpr UINT kTimerIntervalMs = 1000;

    // Window set-up could not create the renderer's device: makes the next
    // renderer of the default chain the locator's renderer and returns it,
    // or returns empty when no link is left.
    using RendererFallback = std::function<std::shared_ptr<Renderer>()>;

    // Where the windowed window goes: its outer rectangle.
    struct Placement {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    // Centred (x at the middle, y at 0.382 of the free height) when
    // preferredX is -1; otherwise the preferred corner kept 4 pixels inside
    // the work area, the right and bottom edges winning.
    static Placement PlaceWindow(const RECT& workArea, int width, int height, int preferredX,
                                 int preferredY);
    // Where the snapshot is drawn in the client area: scaled to fit, centred.
    static RECT SnapshotRect(int clientWidth, int clientHeight, int bitmapWidth, int bitmapHeight);

    WinMainLoop();
    ~WinMainLoop() override;

    // Throws std::runtime_error when no window can be made (no display); its
    // text says why and what to set.
    void CreateMainWindow() override;
    void RunLoop() override;
    void DestroyMainWindow() override;
    bool IsFullscreen() override { return !mWindowed; }
    void CaptureFrameSnapshot() override;

    bool MustRunFullscreen();
    void RegisterWindowClass();
    // Creates the window, or restyles and resizes the existing one, for the
    // current mode. Throws std::runtime_error when no window can be made.
    void CreateWindowHandle();
    void SwitchWindowMode(bool windowed);
    bool CreateRendererDevice();
    void ShowMainWindow();
    // One turn: messages, deferred window events, then a frame. Always true.
    bool PumpOnce();
    // True when events remain.
    bool DrainQueuedWindowEvents(bool oneOnly);
    void UpdateCursor(float seconds);
    void OnSecondInstance();
    void OnNotifyMessage(WPARAM wParam, LPARAM lParam);
    void OnModifierKey();
    void RepaintSnapshot();
    void PaintSnapshot(HDC dc);

    // The window procedure of the main window.
    LRESULT HandleWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The procedure registered with the window class: the current loop's
    // HandleWindowMessage.
    static LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Set by whoever makes the loop; without one a device that cannot be
    // created is kept.
    void SetRendererFallback(RendererFallback fallback) { mRendererFallback = std::move(fallback); }

    HWND GetWindowHandle() const { return mWindow; }
    bool IsMinimized() const { return mMinimized; }
    bool IsActiveWindow() const { return mActive; }
    bool IsSuspended() const { return mSuspended; }
    int GetPreferredX() const { return mPreferredX; }
    int GetPreferredY() const { return mPreferredY; }
    UINT GetNotifyMessage() const { return mNotifyMessage; }
    const std::deque<MSG>& GetQueuedWindowMessages() const { return mQueuedMessages; }

private:
    // The kept copy once window set-up has finished, else the locator's.
    std::shared_ptr<IApplication> Application() const;
    std::shared_ptr<InputManager> Input() const;
    void GameSize(int* width, int* height) const;
    // The application base's back render target, which the snapshot reads.
    std::shared_ptr<Image> BackRenderTarget() const;
    void QueueWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnActivateApp(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnSysCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultAnswer(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void HandleQueuedMessage(const MSG& message);
    void StoreWindowedPosition();
    void CreateRendererDeviceOrFallBack();
    void ApplyScreenSize(bool fullscreen);
    void SleepMs(DWORD milliseconds);

    HINSTANCE mModule = nullptr;
    HWND mWindow = nullptr;
    HBITMAP mSnapshotBitmap = nullptr;
    int mSnapshotWidth = 1;
    int mSnapshotHeight = 1;
    bool mSnapshotEnabled = false;
    int mDesktopWidth = 0;
    int mDesktopHeight = 0;
    int mDesktopBitsPerPixel = 0;
    bool mRestyling = false;
    bool mActive = true;
    bool mWindowed = false;
    bool mReportedMinimized = false;
    bool mMinimized = false;
    bool mMustRunFullscreen = false;
    int mPreferredX = -1;
    int mPreferredY = -1;
    UINT mNotifyMessage = 0;
    HANDLE mInstanceMutex = nullptr;
    // The settings were read, so they may be written back.
    bool mSettingsRead = false;
    std::deque<MSG> mQueuedMessages;
    std::shared_ptr<IApplication> mApplication;
    std::shared_ptr<ICursorManager> mCursorManager;
    std::shared_ptr<InputManager> mInputManager;
    RendererFallback mRendererFallback;
};

}  // namespace Engine
