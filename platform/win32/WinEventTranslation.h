#pragma once
// SDL events as the Windows messages a window procedure would receive. The
// translation is a pure function of a value record (our own mirror of the SDL
// event), the window's geometry and a small state carried between events, so
// it is tested without a window. WinEventPump.cpp fills the records from SDL.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/WinInput.h"
#include "platform/win32/WinMessages.h"

namespace Platform {

enum class SystemEventType {
    KeyDown,
    KeyUp,
    Text,
    MouseMotion,
    MouseButtonDown,
    MouseButtonUp,
    MouseWheel,
    FingerDown,
    FingerUp,
    FingerMotion,
    WindowMoved,
    WindowResized,
    WindowMinimized,
    WindowMaximized,
    WindowRestored,
    WindowClose,
    FocusGained,
    FocusLost,
    DisplayChanged,
    Quit,
};

// SDL's mouse button numbers.
constexpr int kSdlButtonLeft = 1;
constexpr int kSdlButtonMiddle = 2;
constexpr int kSdlButtonRight = 3;

struct SystemEvent {
    SystemEventType type = SystemEventType::KeyDown;
    DWORD time = 0;
    // Keys: SDL key code (layout dependent), scan code, and the modifier mask
    // (SDL's KMOD_ bits) as the key event reports it.
    int32_t keycode = 0;
    int32_t scancode = 0;
    uint16_t modifiers = 0;
    bool repeat = false;
    std::string text;  // Text: UTF-8
    // Mouse: client pixels. WindowMoved: the client origin on the screen.
    // WindowResized: the client size. DisplayChanged: the desktop size.
    int x = 0;
    int y = 0;
    int button = 0;           // SDL numbering
    uint32_t buttonMask = 0;  // MouseMotion: SDL's mask of buttons held
    bool fromTouch = false;   // a mouse event SDL synthesised from a touch
    float wheel = 0;          // notches, positive away from the user
    int64_t touchDevice = 0;
    int64_t finger = 0;
    float fingerX = 0;  // 0..1 across the window's client area
    float fingerY = 0;
    int bitsPerPixel = 0;  // DisplayChanged
};

// What the translation needs of the window the event belongs to.
struct WindowContext {
    HWND window = nullptr;
    POINT clientOrigin{0, 0};  // screen position of the client area
    LONG clientWidth = 0;
    LONG clientHeight = 0;
};

// State carried from one event to the next.
struct TranslationState {
    uint16_t modifiers = 0;  // from the last key event
    WPARAM buttons = 0;      // MK_ button bits held
    // Touch contacts in progress: (device, finger) -> contact id.
    std::map<std::pair<int64_t, int64_t>, DWORD> contacts;
    DWORD nextContactId = 1;
    // The primary contact is the first one down while no other is; it stays
    // primary until it lifts, and no other contact becomes primary before all
    // have lifted.
    bool hasPrimary = false;
    DWORD primaryId = 0;
};

struct TranslatedMessage {
    MSG msg{};
    LPARAM extraInfo = 0;             // what GetMessageExtraInfo reports for it
    std::vector<TOUCHINPUT> touches;  // WM_TOUCH: the records behind lParam
};

// The messages for one event, in the order Windows delivers them. Window
// handles are the context's; WM_DISPLAYCHANGE has none (it goes to every
// top-level window). WM_TOUCH carries its records in `touches` and leaves
// lParam 0 for the queue to fill with a touch-input handle. WM_MOVE's lParam is
// the client origin and WM_SIZE's the client size, as Windows reports them.
std::vector<TranslatedMessage> TranslateSystemEvent(const SystemEvent& event,
                                                    const WindowContext& window,
                                                    TranslationState& state);

// The Windows virtual key of an SDL key: the layout's letter or digit, else by
// the key's position. Modifiers map to the generic codes (VK_SHIFT,
// VK_CONTROL, VK_MENU) as WM_KEYDOWN carries them; `extended` marks the right
// Ctrl and Alt, the navigation block, the keypad's Enter and divide and the
// Windows keys (lParam bit 24). The keypad's digits are VK_NUMPAD0..9 with
// Num Lock on, the navigation keys without. 0 for keys Windows has no code for.
struct VirtualKey {
    BYTE code = 0;
    bool extended = false;
};
VirtualKey VirtualKeyFromSdl(int32_t keycode, int32_t scancode, uint16_t modifiers);

}  // namespace Platform
