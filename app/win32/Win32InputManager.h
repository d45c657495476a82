#pragma once
// The input hub on Windows: turns the main window's key, character, mouse and
// touch messages into the hub's events, keeps track of whether the pointer is
// over the window, and uses the system's touch functions when a touch
// digitiser is ready (looked up at run time; without them touch messages are
// ignored and the mouse is used). Main thread only.
#include <memory>

#include "app/InputManager.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinTypes.h"

namespace Engine {

// The touch functions of "user32.dll", and the module they came from.
struct TouchApiTable {
    BOOL (*closeTouchInputHandle)(HTOUCHINPUT input) = nullptr;
    BOOL(*getTouchInputInfo)
    (HTOUCHINPUT input, UINT count, TOUCHINPUT* records, int recordSize) = nullptr;
    BOOL (*isTouchWindow)(HWND window, ULONG* flags) = nullptr;
    BOOL (*registerTouchWindow)(HWND window, ULONG flags) = nullptr;
    BOOL (*unregisterTouchWindow)(HWND window) = nullptr;  // loaded, never called
    HMODULE module = nullptr;
};

class Win32InputManager : public InputManager {
public:
    // Empty when initialisation fails.
    static std::shared_ptr<Win32InputManager> Create();
    // A table when the digitiser is ready with integrated or external touch
    // and all five functions exist; null otherwise (the module is unloaded).
    static std::unique_ptr<TouchApiTable> LoadTouchApi();

    // Unloads the touch module.
    ~Win32InputManager() override;

    bool InitialiseFromSystem(const std::shared_ptr<InputManager>& self);
    void TranslateWindowMessage(UINT message, LPARAM lParam, WPARAM wParam, HWND window);
    // The window the OS services keep; null before it exists.
    static HWND GetMainWindowHandle();
    void ReleaseCaptureIfOwned();

    void UpdatePointerInside() override;
    // Client pixels, truncated toward zero.
    void SetPointerPosition(const Vector2& position) override;
    bool IsPointInClient(const Vector2& position) override;

    bool HasTouchApi() const { return mTouchApi != nullptr; }

protected:
    Win32InputManager() = default;

private:
    void TranslateMouse(UINT message, LPARAM lParam);
    void TranslateTouch(WPARAM wParam, LPARAM lParam, HWND window);

    std::unique_ptr<TouchApiTable> mTouchApi;
    bool mPointerInside = false;
};

}  // namespace Engine
