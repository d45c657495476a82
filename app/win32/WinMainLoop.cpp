/*
 * Runs the program's main Windows window from set-up to shutdown. CreateMainWindow reads the saved
 * screen mode and position, detects a second copy, registers the class, creates the window and
 * renderer device, and starts the application. RunLoop then repeats PumpOnce until the application
 * quits; each turn dispatches Windows messages, drains mQueuedMessages through HandleQueuedMessage
 * and steps and draws a frame. A switch between windowed and full screen re-styles the same window
 * and re-applies the screen size to the zoom manager and renderer. DestroyMainWindow releases the
 * instance mutex and the window and writes the settings back.
 */
#include "app/win32/WinMainLoop.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "app/IApplication.h"
#include "app/ICursorManager.h"
#include "app/IZoomManager.h"
#include "app/InputManager.h"
#include "app/OSServices.h"
#include "app/SoundManager.h"
#include "app/System.h"
#include "app/win32/OsWinData.h"
#include "app/win32/WinServices.h"
#include "app/win32/WinZoomInputListener.h"
#include "foundation/ProfileManager.h"
#include "foundation/Strings.h"
#include "graphics/GraphicsServices.h"
#include "graphics/Image.h"
#include "graphics/Renderer.h"
#include "platform/win32/PathEncoding.h"
#include "platform/win32/WinLastError.h"
#include "platform/win32/WinModules.h"
#include "platform/win32/WinSingleInstance.h"
#include "platform/win32/WinSystemInfo.h"
#include "platform/win32/WinThread.h"
#include "platform/win32/WinTime.h"
#include "platform/win32/WinWindow.h"

namespace Engine {

namespace {

// Registered by RegisterWindowClass and used by every CreateWindowExW call here.
const wchar_t kClassName[] = L"MainWindow";
// Profile keys read in CreateMainWindow and written in DestroyMainWindow. A ScreenMode of 0 means
// windowed, and a PreferredX of -1 means centred.
const char kScreenModeKey[] = "ScreenMode";
const char kPreferredXKey[] = "PreferredX";
const char kPreferredYKey[] = "PreferredY";
// Snapshots are taken on a modifier key at most this often.
constexpr DWORD kSnapshotIntervalMs = 14999;
// The default chain has three links; a fallback that keeps failing stops here.
constexpr int kMaxRendererFallbacks = 4;
// Icon resource ids end here; larger values are file paths.
constexpr int kLastIconResourceId = 0x7FFF;

// GDI draws nothing onto this platform's windows (WinGdi.h), so a snapshot
// shown while minimised would never be seen: the version check turns it off.
constexpr bool kGdiPaintsWindows = false;

// The millisecond time of the last frame snapshot.
DWORD gLastSnapshotTime = 0;

// Requires version 6.1 or later by GetVersionExA; a failing query counts as no.
bool SystemShowsFrameSnapshot() {
    OSVERSIONINFOEXA info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExA(&info)) return false;
    const bool newer =
        info.dwMajorVersion > 6 || (info.dwMajorVersion == 6 && info.dwMinorVersion >= 1);
    return newer && kGdiPaintsWindows;
}

// Stays all zeros if the query fails, which leaves MustRunFullscreen finding no room.
RECT WorkArea() {
    RECT area{0, 0, 0, 0};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// The outer size of a window whose client area is width x height.
void FramedSize(int width, int height, int* framedWidth, int* framedHeight) {
    RECT rect{0, 0, width, height};
    // Grows the rectangle by the borders and caption of kWindowedStyle, with no menu.
    AdjustWindowRect(&rect, WinMainLoop::kWindowedStyle, FALSE);
    *framedWidth = rect.right - rect.left;
    *framedHeight = rect.bottom - rect.top;
}

// Saturates rather than wraps: 3000000000 becomes 2147483647.
int ClampToInt(int64_t value) {
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(value, INT32_MIN), INT32_MAX));
}

}  // namespace

// Depends only on its arguments. Centred example: a work area of 0,0,1920,1040 and an 800 x 600
// window give x = (1920 - 800) / 2 = 560 and y = 0.382 * 440 = 168, a little above the middle.
WinMainLoop::Placement WinMainLoop::PlaceWindow(const RECT& workArea, int width, int height,
                                                int preferredX, int preferredY) {
    // 64-bit sums: a stored position may be anything, also near the int limits.
    const int64_t left = workArea.left;
    const int64_t top = workArea.top;
    const int64_t right = workArea.right;
    const int64_t bottom = workArea.bottom;
    int64_t x;
    int64_t y;
    if (preferredX == -1) {
        // Only x says "centred": a stored y is ignored then.
        x = left + (right - left - width) / 2;
        y = top + static_cast<int64_t>(0.382 * static_cast<double>(bottom - top - height));
    } else {
        // Otherwise keeps a 4-pixel margin inside the work area. Example: preferred x 1500 and an
        // 800-wide window in a 1920-wide area give 1500 + 800 >= 1916, so x becomes 1116. The
        // right-edge rule runs last, so a window wider than the area starts left of it.
        x = std::max<int64_t>(preferredX, left + 4);
        y = std::max<int64_t>(preferredY, top + 4);
        if (x + width >= right - 4) x = right - 4 - width;
        if (y + height >= bottom - 4) y = bottom - 4 - height;
    }
    return Placement{ClampToInt(x), ClampToInt(y), width, height};
}

// Fits the bitmap into the client area with its aspect kept and centred; a zero or negative bitmap
// size fills the whole client area. Example: a 1024 x 768 bitmap in a 1600 x 900 client gives sx
// 1.5625 and sy 1.171875, so the width becomes 1200 with 200 on each side. Equal scales take the
// second branch and fill the area.
RECT WinMainLoop::SnapshotRect(int clientWidth, int clientHeight, int bitmapWidth,
                               int bitmapHeight) {
    if (bitmapWidth <= 0 || bitmapHeight <= 0) return RECT{0, 0, clientWidth, clientHeight};
    const float sx = static_cast<float>(clientWidth) / static_cast<float>(bitmapWidth);
    const float sy = static_cast<float>(clientHeight) / static_cast<float>(bitmapHeight);
    if (sx > sy) {
        const int drawnWidth = static_cast<int>(static_cast<float>(bitmapWidth) * sy);
        const int x = (clientWidth - drawnWidth) / 2;
        return RECT{x, 0, x + drawnWidth, clientHeight};
    }
    const int drawnHeight = static_cast<int>(static_cast<float>(bitmapHeight) * sx);
    const int y = (clientHeight - drawnHeight) / 2;
    return RECT{0, y, clientWidth, y + drawnHeight};
}

// The pointer cached at the end of CreateMainWindow wins. Before that, and after DestroyMainWindow
// resets it, the System lookup is used.
std::shared_ptr<IApplication> WinMainLoop::Application() const {
    return mApplication ? mApplication : System::GetApplication();
}

// The window's size in windowed mode: the zoom manager's game size.
void WinMainLoop::GameSize(int* width, int* height) const {
    // With neither a zoom manager nor an application, both outputs keep the values the caller
    // passed in; ApplyScreenSize relies on this to fall back to the desktop size.
    if (const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager()) {
        const auto size = zoom->GetGameSize();
        *width = size.width;
        *height = size.height;
    } else if (const std::shared_ptr<IApplication> application = Application()) {
        *width = application->GetGameWidth();
        *height = application->GetGameHeight();
    }
}

std::shared_ptr<Image> WinMainLoop::BackRenderTarget() const {
    // Null when the application is not an AppBase, which also stops snapshots.
    auto* application = dynamic_cast<AppBase*>(Application().get());
    return application ? application->GetBackRenderTarget() : nullptr;
}

std::shared_ptr<InputManager> WinMainLoop::Input() const {
    return mInputManager ? mInputManager : System::GetInputManager();
}

void WinMainLoop::SleepMs(DWORD milliseconds) {
    const std::shared_ptr<OSServices> os = System::GetOSServices();
    if (os)
        os->SleepMs(milliseconds);
    else
        Sleep(milliseconds);
}

void WinMainLoop::CreateMainWindow() {
    const std::shared_ptr<IApplication> application = System::GetApplication();
    // Without an application nothing is set up and mSettingsRead stays false, so DestroyMainWindow
    // does not overwrite the profile.
    if (!application) return;
    const std::shared_ptr<ProfileManager> settings = System::GetProfileManager();
    const std::shared_ptr<OSServices> os = System::GetOSServices();

    int screenMode = 1;
    // A stored mode decides windowed; without one the application's preference does.
    const bool modeStored = settings && settings->GetInt(kScreenModeKey, &screenMode, 1);
    mWindowed = modeStored ? screenMode == 0 : !application->PrefersFullscreen();
    if (settings) {
        settings->GetInt(kPreferredXKey, &mPreferredX, -1);
        settings->GetInt(kPreferredYKey, &mPreferredY, -1);
    }
    mSettingsRead = true;

    // Desktop size and depth are read before MustRunFullscreen, which compares the game size
    // against them.
    mDesktopWidth = os ? os->GetDesktopWidth() : GetSystemMetrics(SM_CXSCREEN);
    mDesktopHeight = os ? os->GetDesktopHeight() : GetSystemMetrics(SM_CYSCREEN);
    if (HDC screen = GetDC(nullptr)) {
        mDesktopBitsPerPixel = GetDeviceCaps(screen, BITSPIXEL);
        ReleaseDC(nullptr, screen);
    }
    mModule = GetModuleHandleW(nullptr);

    // One name serves as both the broadcast message that wakes the first copy and the mutex that
    // detects a second one, so all copies of a product agree on both.
    const std::wstring notifyName = L"Notify" + WidenString(application->GetProductName());
    mNotifyMessage = RegisterWindowMessageW(notifyName.c_str());
    // The mutex is created owned; ERROR_ALREADY_EXISTS means another copy of the same product
    // holds the name. OnSecondInstance ends the process for single-instance products; otherwise
    // this copy continues without keeping a handle.
    HANDLE mutex = CreateMutexW(nullptr, TRUE, notifyName.c_str());
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        OnSecondInstance();
        CloseHandle(mutex);  // this copy runs on without the name
    } else {
        mInstanceMutex = mutex;
    }

    RegisterWindowClass();
    // A forced full screen overrides a stored windowed choice, and the application is told whether
    // windowed mode is possible at all.
    mMustRunFullscreen = MustRunFullscreen();
    if (!mMustRunFullscreen && mWindowed) {
        application->SetWindowedPossible(true);
        application->SetFullscreenPermitted(true);
        application->SetFullscreenChosen(false);
    } else {
        mWindowed = false;
        application->SetWindowedPossible(!mMustRunFullscreen);
        application->SetFullscreenPermitted(true);
        application->SetFullscreenChosen(true);
    }
    // Content, then the window, then the renderer device, so ApplyScreenSize finds the device
    // already created when it sets the viewport and display mode.
    application->MountContent();
    CreateWindowHandle();
    CreateRendererDeviceOrFallBack();
    if (std::shared_ptr<Renderer> renderer = System::GetRenderer()) renderer->SetVSync(true);

    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    // The zoom manager gets the game area, a centred view and zoom 0 before the screen size is
    // applied, and ResetView after it.
    if (zoom) {
        const int gameWidth = application->GetGameWidth();
        const int gameHeight = application->GetGameHeight();
        zoom->SetGameArea(gameWidth, gameHeight);
        zoom->SetViewCentre(gameWidth * 0.5f, gameHeight * 0.5f);
        zoom->SetZoom(0.0);
    }
    ApplyScreenSize(!mWindowed);
    if (zoom) {
        zoom->ResetView();
        // A zoom input listener is added on each set-up.
        if (std::shared_ptr<InputManager> input = System::GetInputManager())
            input->AddListener(std::make_shared<WinZoomInputListener>(zoom));
    }
    if (auto services = std::dynamic_pointer_cast<WinServices>(os))
        services->SetWindowHandle(mWindow);
    SetActiveWindow(mWindow);
    SetFocus(mWindow);
    if (std::shared_ptr<SoundManager> sound = System::GetSoundManager()) sound->Initialize();
    application->StartApplication();
    ShowMainWindow();

    // These are cached only after the application has started; until then the accessors use
    // System.
    mApplication = application;
    mCursorManager = System::GetCursorManager();
    mInputManager = System::GetInputManager();

    const std::shared_ptr<Renderer> renderer = System::GetRenderer();
    // kApiNone when there is no renderer, which keeps snapshots off.
    const int api = renderer ? renderer->GetApiKind() : kApiNone;
    // The device kinds whose frames the snapshot can read back.
    mSnapshotEnabled = SystemShowsFrameSnapshot() && (api == kApiDirect3D || api == 2);
}

// The game's size, or the desktop's in full screen, for the zoom mapping and
// the renderer.
void WinMainLoop::ApplyScreenSize(bool fullscreen) {
    const std::shared_ptr<IZoomManager> zoom = System::GetZoomManager();
    const std::shared_ptr<Renderer> renderer = System::GetRenderer();
    // Starts from the stored desktop size. Full screen replaces it with the OS services' figures
    // when present; windowed mode replaces it with the game size.
    int width = mDesktopWidth;
    int height = mDesktopHeight;
    if (fullscreen) {
        if (const std::shared_ptr<OSServices> os = System::GetOSServices()) {
            width = os->GetDesktopWidth();
            height = os->GetDesktopHeight();
        }
    } else {
        GameSize(&width, &height);
    }
    if (zoom) zoom->SetWindowSize(width, height, fullscreen);
    if (renderer) {
        renderer->SetViewport(0, 0, width, height);
        renderer->SetDisplayMode(fullscreen, width, height);
    }
}

// True when the framed game window does not fit strictly inside the work area, or the game is not
// smaller than the desktop on both sides; with no application it is always true. Example: a 1280 x
// 720 game on a 1920 x 1080 desktop whose work area ends at 1040 may run windowed only if its
// framed height is below 1040.
bool WinMainLoop::MustRunFullscreen() {
    const std::shared_ptr<IApplication> application = Application();
    const RECT work = WorkArea();
    int gameWidth = 0;
    int gameHeight = 0;
    GameSize(&gameWidth, &gameHeight);
    int framedWidth = 0;
    int framedHeight = 0;
    FramedSize(gameWidth, gameHeight, &framedWidth, &framedHeight);
    // The work area's right and bottom coordinates, not its width and height.
    const bool fits = framedHeight < work.bottom && framedWidth < work.right;
    const bool desktopLarger = application && application->GetGameWidth() < mDesktopWidth &&
                               application->GetGameHeight() < mDesktopHeight;
    return !(desktopLarger && fits);
}

void WinMainLoop::RegisterWindowClass() {
    // The module's own icon resource comes first, and the application's icon is asked for only
    // when that is missing. A non-empty path is loaded from file; otherwise an id from 0 to 0x7FFF
    // is passed as an integer resource name, and any other id leaves no icon.
    HICON icon = LoadIconW(mModule, L"IDI_MAIN_ICON");
    const std::shared_ptr<IApplication> application = Application();
    if (!icon && application) {
        const WindowIcon wanted = application->GetWindowIcon();
        if (!wanted.path.empty()) {
            const std::string path = Platform::WideToUtf8(wanted.path);
            icon = static_cast<HICON>(
                LoadImageA(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
        } else if (wanted.resourceId >= 0 && wanted.resourceId <= kLastIconResourceId) {
            icon = LoadIconW(mModule, reinterpret_cast<const wchar_t*>(
                                          static_cast<uintptr_t>(wanted.resourceId)));
        }
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = 0;
    windowClass.lpfnWndProc = &WinMainLoop::WindowProc;
    windowClass.hInstance = mModule;
    windowClass.hIcon = icon;
    windowClass.hCursor = nullptr;  // the cursor manager sets the cursor
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kClassName;
    // A second set-up in the same process finds the class registered already.
    RegisterClassExW(&windowClass);
}

// Serves both first creation and every mode switch. An existing window is re-styled rather than
// recreated, so mWindow keeps its value.
void WinMainLoop::CreateWindowHandle() {
    const std::shared_ptr<IApplication> application = Application();
    const std::shared_ptr<OSServices> os = System::GetOSServices();
    const std::wstring title = application ? application->GetWindowTitle() : std::wstring();
    // Without a window the loop would turn unseen for ever: a start-up
    // failure for the program's entry to report, with the platform's word on
    // what is missing.
    auto storeHandle = [&] {
        if (!mWindow) {
            const std::string why = Platform::WindowFailure();
            throw std::runtime_error(why.empty() ? "The main window cannot be created." : why);
        }
        if (auto services = std::dynamic_pointer_cast<WinServices>(os))
            services->SetWindowHandle(mWindow);
    };

    if (mWindowed) {
        int gameWidth = 0;
        int gameHeight = 0;
        GameSize(&gameWidth, &gameHeight);
        int width = 0;
        int height = 0;
        FramedSize(gameWidth, gameHeight, &width, &height);
        const Placement place = PlaceWindow(WorkArea(), width, height, mPreferredX, mPreferredY);
        if (mWindow) {
            // mRestyling is true only while the window is hidden and its style, z-order and size
            // change, and is cleared once it is shown again.
            mRestyling = true;
            ShowWindow(mWindow, SW_HIDE);
            SetWindowLongW(mWindow, GWL_STYLE, static_cast<LONG>(kWindowedStyle));
            SetWindowLongW(mWindow, GWL_EXSTYLE, 0);
            SetWindowPos(mWindow, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            MoveWindow(mWindow, place.x, place.y, place.width, place.height, FALSE);
            ShowWindow(mWindow, SW_SHOW);
            SetWindowPos(mWindow, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
            mRestyling = false;
        } else {
            mWindow =
                CreateWindowExW(0, kClassName, title.c_str(), kWindowedStyle, place.x, place.y,
                                place.width, place.height, nullptr, nullptr, mModule, nullptr);
            storeHandle();
        }
    } else {
        // Full screen first creates the window at zero size with the windowed style. It then gives
        // it the popup style and the desktop size, the same path a switch from windowed takes.
        if (!mWindow) {
            mWindow = CreateWindowExW(0, kClassName, title.c_str(), kWindowedStyle, 0, 0, 0, 0,
                                      nullptr, nullptr, mModule, nullptr);
            storeHandle();
        }
        const int width = os ? os->GetDesktopWidth() : mDesktopWidth;
        const int height = os ? os->GetDesktopHeight() : mDesktopHeight;
        mRestyling = true;
        ShowWindow(mWindow, SW_HIDE);
        SetWindowLongW(mWindow, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE));
        SetWindowLongW(mWindow, GWL_EXSTYLE, static_cast<LONG>(WS_EX_APPWINDOW));
        // The first call applies the new frame style; the second sizes the window to the desktop
        // at the top-left.
        SetWindowPos(mWindow, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_FRAMECHANGED);
        SetWindowPos(mWindow, HWND_NOTOPMOST, 0, 0, width, height, SWP_FRAMECHANGED);
        ShowWindow(mWindow, SW_SHOW);
        mRestyling = false;
    }

    ShowWindow(mWindow, SW_SHOWNORMAL);
    UpdateWindow(mWindow);
    // Active only if Windows has already made this window the active one, and the application is
    // given the same value.
    mActive = mWindow != nullptr && GetActiveWindow() == mWindow;
    if (application) application->SetActive(mActive);
    mMinimized = false;
    mReportedMinimized = false;
    if (application) application->OnWindowCreated();
    // The timer is set again on each call; the same window and id replace the earlier timer.
    SetTimer(mWindow, kTimerId, kTimerIntervalMs, nullptr);
}

void WinMainLoop::SwitchWindowMode(bool windowed) {
    // A forced full screen turns a windowed request into a no-op when already in full screen.
    // Example: with mMustRunFullscreen true and mWindowed false, windowed becomes false, equals
    // mWindowed, and the call returns.
    if (mMustRunFullscreen) windowed = false;
    if (windowed == mWindowed) return;
    mWindowed = windowed;
    // Going windowed sets the screen size before re-styling the window; going full screen
    // re-styles first and then applies the desktop size.
    if (windowed) {
        ApplyScreenSize(false);
        CreateWindowHandle();
    } else {
        CreateWindowHandle();
        ApplyScreenSize(true);
    }
    if (std::shared_ptr<IZoomManager> zoom = System::GetZoomManager()) zoom->UpdateMapping();
    ShowMainWindow();
    if (std::shared_ptr<InputManager> input = Input()) input->ResetState();
}

void WinMainLoop::ShowMainWindow() {
    const std::shared_ptr<IApplication> application = Application();
    // Only an application that allows restoring brings the window to the foreground; otherwise it
    // is shown without taking activation.
    if (application && application->AllowsRestore()) {
        ShowWindow(mWindow, SW_SHOWNORMAL);
        SetForegroundWindow(mWindow);
    } else {
        ShowWindow(mWindow, SW_SHOWNOACTIVATE);
    }
}

bool WinMainLoop::CreateRendererDevice() {
    const std::shared_ptr<Renderer> renderer = System::GetRenderer();
    if (!renderer) return false;
    const std::shared_ptr<IApplication> application = Application();
    // The device is given the window wrapped in OsWinData and the application's game size, or 0 x
    // 0 without an application.
    OsWinData window(mWindow);
    return renderer->CreateDevice(&window, application ? application->GetGameWidth() : 0,
                                  application ? application->GetGameHeight() : 0);
}

// The program never runs with a renderer that has no device: each failure
// hands over to the next renderer of the default chain, which ends with the
// null renderer.
void WinMainLoop::CreateRendererDeviceOrFallBack() {
    // The renderer is looked up again on each attempt. The loop stops on success, when no renderer
    // is left, when no fallback is set or the fallback fails, and after four attempts.
    for (int attempt = 0; attempt < kMaxRendererFallbacks; ++attempt) {
        if (!System::GetRenderer() || CreateRendererDevice()) return;
        if (!mRendererFallback || !mRendererFallback()) return;
    }
}

void WinMainLoop::RunLoop() {
    const std::shared_ptr<IApplication> application = Application();
    if (!application) return;
    // The mode checks run every turn, so a change in the application's wish takes effect before
    // the next frame; while loading, each turn also sleeps 2 ms.
    while (!application->IsQuitting()) {
        if (mWindowed && application->WantsFullscreen()) SwitchWindowMode(false);
        if (!mWindowed && !application->WantsFullscreen()) SwitchWindowMode(true);
        if (application->IsLoading()) SleepMs(2);
        PumpOnce();
    }
}

bool WinMainLoop::PumpOnce() {
    MSG message;
    // Every waiting message for this thread's windows is handled before the queued events and the
    // frame.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DrainQueuedWindowEvents(false);
    // The minimised flag comes straight from WM_SIZE: no frame once minimised,
    // even before the application hears of it.
    if (mSuspended || !mActive || mMinimized) {
        // Sleeping 1 ms keeps the loop from spinning while no frame is drawn.
        SleepMs(1);
        return true;
    }
    const std::shared_ptr<IApplication> application = Application();
    if (!application) return true;
    float seconds = 0.0f;
    // An inactive application is neither polled nor stepped, so the cursor ticks with 0 seconds.
    if (application->IsActive()) {
        if (std::shared_ptr<InputManager> input = Input()) input->Poll();
        seconds = application->StepFrame();
    }
    UpdateCursor(seconds);
    // Drawn also while the application is inactive.
    application->RenderFrame();
    return true;
}

void WinMainLoop::UpdateCursor(float seconds) {
    const std::shared_ptr<ICursorManager> cursor =
        mCursorManager ? mCursorManager : System::GetCursorManager();
    if (cursor) cursor->Tick(seconds);
}

// Messages are handled oldest first, and with oneOnly at most one is handled. The result says
// whether any remain, so it is always false when oneOnly is false.
bool WinMainLoop::DrainQueuedWindowEvents(bool oneOnly) {
    while (!mQueuedMessages.empty()) {
        const MSG message = mQueuedMessages.front();
        mQueuedMessages.pop_front();
        HandleQueuedMessage(message);
        if (oneOnly) break;
    }
    return !mQueuedMessages.empty();
}

void WinMainLoop::HandleQueuedMessage(const MSG& message) {
    const std::shared_ptr<IApplication> application = Application();
    // Messages addressed to another window, or to none, skip the cases that need the main window.
    const bool mainWindow = message.hwnd != nullptr && message.hwnd == mWindow;
    switch (message.message) {
        case WM_MOVE:
            if (mainWindow && mWindowed) StoreWindowedPosition();
            break;
        case WM_SIZE:
            if (mainWindow) {
                // Only a change of state reaches the application, so repeated minimised or
                // restored sizes do not repeat the call.
                const bool minimized = message.wParam == SIZE_MINIMIZED;
                if (minimized != mReportedMinimized) {
                    mReportedMinimized = minimized;
                    if (application) application->SetMinimized(minimized);
                }
            }
            break;
        case WM_CLOSE:
            if (mainWindow) {
                // Input is enabled again before the application decides on closing.
                if (std::shared_ptr<InputManager> input = Input()) input->EnableInput();
                if (application) application->OnCloseRequested();
            }
            break;
        case WM_DISPLAYCHANGE: {
            // The new width and height are the low and high words of lParam; the colour depth is
            // wParam.
            const int width = LOWORD(static_cast<uintptr_t>(message.lParam));
            const int height = HIWORD(static_cast<uintptr_t>(message.lParam));
            const bool changed = width != mDesktopWidth || height != mDesktopHeight;
            // Stored first: whether full screen is forced depends on the new
            // desktop, not the one it replaces.
            mDesktopWidth = width;
            mDesktopHeight = height;
            mDesktopBitsPerPixel = static_cast<int>(message.wParam);
            if (!mWindowed && changed) {
                // Windowed first; the application's wish for full screen
                // takes it back there, at the new size, on the next turn.
                mMustRunFullscreen = false;
                SwitchWindowMode(true);
                mMustRunFullscreen = MustRunFullscreen();
            }
            break;
        }
        case WM_TIMER:
            if (application) application->OnTimer();
            break;
        default:
            break;  // WM_SYSCOLORCHANGE
    }
}

// The window placement reports its normal position relative to the work
// area; the stored position is on the screen, where set-up puts it back.
void WinMainLoop::StoreWindowedPosition() {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    // Only a normally shown window stores its position, so a minimised or maximised window keeps
    // the last normal one.
    if (!GetWindowPlacement(mWindow, &placement)) return;
    if (placement.showCmd != SW_SHOWNORMAL && placement.showCmd != SW_SHOW) return;
    const RECT work = WorkArea();
    // Example: a work area starting at 0,40 and a normal position of 100,60 give a stored 100,100.
    mPreferredX = placement.rcNormalPosition.left + work.left;
    mPreferredY = placement.rcNormalPosition.top + work.top;
}

void WinMainLoop::DestroyMainWindow() {
    // The mutex was created owned by this thread, so it is released before the handle is closed.
    if (mInstanceMutex) {
        ReleaseMutex(mInstanceMutex);
        CloseHandle(mInstanceMutex);
        mInstanceMutex = nullptr;
    }
    // Dropping the cached pointers makes the accessors fall back to System again.
    mApplication.reset();
    mCursorManager.reset();
    mInputManager.reset();
    if (mWindow) {
        ShowWindow(mWindow, SW_HIDE);
        DestroyWindow(mWindow);
        mWindow = nullptr;
    }
    mQueuedMessages.clear();
    // Without a set-up nothing was read: writing now would put the defaults
    // over the user's settings.
    const std::shared_ptr<ProfileManager> settings = System::GetProfileManager();
    if (settings && mSettingsRead) {
        // 0 for windowed and 1 for full screen, the values CreateMainWindow reads back.
        settings->SetInt(kScreenModeKey, mWindowed ? 0 : 1);
        settings->SetInt(kPreferredXKey, mPreferredX);
        settings->SetInt(kPreferredYKey, mPreferredY);
        settings->Save();
    }
    if (mSnapshotBitmap) {
        DeleteObject(mSnapshotBitmap);
        mSnapshotBitmap = nullptr;
    }
}

// Called from CreateMainWindow while the mutex handle is still open; a product that allows several
// copies returns here and continues.
void WinMainLoop::OnSecondInstance() {
    const std::shared_ptr<IApplication> application = Application();
    if (!application || !application->IsSingleInstance()) return;
    // The broadcast carries wParam 0, the only value OnNotifyMessage acts on.
    if (mNotifyMessage != 0) PostMessageW(HWND_BROADCAST, mNotifyMessage, 0, 0);
    // At once: no destructor runs, so this copy writes nothing of its own
    // over the first copy's settings.
    ExitProcess(0);
}

void WinMainLoop::OnNotifyMessage(WPARAM wParam, LPARAM) {
    // Runs in the copy that receives the broadcast: a minimised window is restored, then brought
    // to the front.
    if (wParam != 0 || !mWindow) return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (GetWindowPlacement(mWindow, &placement) && placement.showCmd == SW_SHOWMINIMIZED)
        ShowWindow(mWindow, SW_RESTORE);
    SetForegroundWindow(mWindow);
}

void WinMainLoop::OnModifierKey() {
    if (!mSnapshotEnabled) return;
    // Example: with the tick at 20000 after a snapshot at 5000, 15000 > 14999 and a new snapshot
    // is taken. The first snapshot needs a tick above 14999, since the last time starts at 0.
    if (!BackRenderTarget()) return;
    const std::shared_ptr<OSServices> os = System::GetOSServices();
    const DWORD now = os ? os->GetTickMs() : timeGetTime();
    if (now - gLastSnapshotTime > kSnapshotIntervalMs) CaptureFrameSnapshot();
}

void WinMainLoop::CaptureFrameSnapshot() {
    if (!mSnapshotEnabled) return;
    const std::shared_ptr<OSServices> os = System::GetOSServices();
    const DWORD now = os ? os->GetTickMs() : timeGetTime();
    const std::shared_ptr<Image> target = BackRenderTarget();
    if (!target) return;
    int width = 0;
    int height = 0;
    target->GetTexturedSize(width, height);
    // Only widths divisible by 4 are taken. The time is recorded before the pixels are read, so a
    // failed read also waits the full interval.
    if (width <= 0 || height <= 0 || width % 4 != 0) return;
    gLastSnapshotTime = now;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (!target->GetPixels(pixels.data(), pixels.size() * sizeof(uint32_t))) return;
    // One plane of 32 bits per pixel, read straight from the buffer. The old bitmap is deleted
    // only after the new one exists.
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, pixels.data());
    if (!bitmap) return;
    if (mSnapshotBitmap) DeleteObject(mSnapshotBitmap);
    mSnapshotBitmap = bitmap;
    mSnapshotWidth = width;
    mSnapshotHeight = height;
    RepaintSnapshot();
}

void WinMainLoop::RepaintSnapshot() {
    // Paints at once through the window's DC instead of waiting for WM_PAINT.
    if (!mSnapshotBitmap || !mSnapshotEnabled) return;
    HDC dc = GetDC(mWindow);
    if (!dc) return;
    PaintSnapshot(dc);
    ReleaseDC(mWindow, dc);
}

void WinMainLoop::PaintSnapshot(HDC dc) {
    // Paints only in full screen.
    if (!mSnapshotEnabled || mWindowed || !mSnapshotBitmap) return;
    RECT client{};
    GetClientRect(mWindow, &client);
    const RECT target = SnapshotRect(client.right - client.left, client.bottom - client.top,
                                     mSnapshotWidth, mSnapshotHeight);
    HDC memory = CreateCompatibleDC(dc);
    if (!memory) return;
    // The previous object goes back into the memory DC before that DC is deleted, so the snapshot
    // bitmap stays usable for later paints.
    HGDIOBJ previous = SelectObject(memory, mSnapshotBitmap);
    StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top,
               memory, 0, 0, mSnapshotWidth, mSnapshotHeight, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
}

}  // namespace Engine
