/*
 * Turns one SystemEvent into the Windows messages a window procedure would receive, using only the
 * record, the window's geometry and the carried TranslationState. TranslateSystemEvent dispatches
 * on the type: keys resolve through VirtualKeyFromSdl (key code first, then the scan code's US
 * position) and may add a control character; text becomes character messages, with surrogate pairs
 * above U+FFFF; mouse events read and update the held buttons; fingers get contact ids and a
 * WM_TOUCH record. Only key events set state.modifiers, and text, mouse and wheel translation read
 * it, so their modifiers are those of the last key event.
 */
#include "platform/win32/WinEventTranslation.h"

#include <SDL_keycode.h>

#include <cmath>

#include "platform/win32/PathEncoding.h"

namespace Platform {
namespace {

// Extra info for mouse messages that SDL made from touches, so window code reading
// GetMessageExtraInfo can tell them from real mouse input.
constexpr LPARAM kTouchSignature = static_cast<LPARAM>(MI_WP_SIGNATURE | MI_WP_TOUCH_BIT);

// sdl holds an SDL key code in kByKeycode and an SDL scan code in kByScancode.
struct KeyEntry {
    int32_t sdl;
    BYTE code;
    bool extended;
};

// Keys found by SDL key code.
const KeyEntry kByKeycode[] = {
    {SDLK_BACKSPACE, VK_BACK, false},
    {SDLK_TAB, VK_TAB, false},
    {SDLK_RETURN, VK_RETURN, false},
    {SDLK_ESCAPE, VK_ESCAPE, false},
    {SDLK_SPACE, VK_SPACE, false},
    {SDLK_PAGEUP, VK_PRIOR, true},
    {SDLK_PAGEDOWN, VK_NEXT, true},
    {SDLK_END, VK_END, true},
    {SDLK_HOME, VK_HOME, true},
    {SDLK_LEFT, VK_LEFT, true},
    {SDLK_UP, VK_UP, true},
    {SDLK_RIGHT, VK_RIGHT, true},
    {SDLK_DOWN, VK_DOWN, true},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT, true},
    {SDLK_INSERT, VK_INSERT, true},
    {SDLK_DELETE, VK_DELETE, true},
    {SDLK_LSHIFT, VK_SHIFT, false},
    {SDLK_RSHIFT, VK_SHIFT, false},
    {SDLK_LCTRL, VK_CONTROL, false},
    {SDLK_RCTRL, VK_CONTROL, true},
    {SDLK_LALT, VK_MENU, false},
    {SDLK_RALT, VK_MENU, true},
    {SDLK_LGUI, VK_LWIN, true},
    {SDLK_RGUI, VK_RWIN, true},
    {SDLK_APPLICATION, VK_APPS, true},
    {SDLK_PAUSE, VK_PAUSE, false},
    {SDLK_CAPSLOCK, VK_CAPITAL, false},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK, true},
    {SDLK_SCROLLLOCK, VK_SCROLL, false},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY, false},
    {SDLK_KP_PLUS, VK_ADD, false},
    {SDLK_KP_MINUS, VK_SUBTRACT, false},
    {SDLK_KP_DIVIDE, VK_DIVIDE, true},
    {SDLK_KP_ENTER, VK_RETURN, true},
    {SDLK_SEMICOLON, VK_OEM_1, false},
    {SDLK_EQUALS, VK_OEM_PLUS, false},
    {SDLK_COMMA, VK_OEM_COMMA, false},
    {SDLK_MINUS, VK_OEM_MINUS, false},
    {SDLK_PERIOD, VK_OEM_PERIOD, false},
    {SDLK_SLASH, VK_OEM_2, false},
    {SDLK_BACKQUOTE, VK_OEM_3, false},
    {SDLK_LEFTBRACKET, VK_OEM_4, false},
    {SDLK_BACKSLASH, VK_OEM_5, false},
    {SDLK_RIGHTBRACKET, VK_OEM_6, false},
    {SDLK_QUOTE, VK_OEM_7, false},
};

// Punctuation keys of layouts whose key codes are other characters: by the
// key's position on a US keyboard, as Windows assigns the OEM codes.
const KeyEntry kByScancode[] = {
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, false},   {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, false},   {SDL_SCANCODE_MINUS, VK_OEM_MINUS, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, false}, {SDL_SCANCODE_SLASH, VK_OEM_2, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, false},       {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, false},   {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, false},
};

// Keypad keys 0..9 and the decimal point, without Num Lock.
const BYTE kKeypadNavigation[] = {VK_INSERT, VK_END,   VK_DOWN, VK_NEXT, VK_LEFT,
                                  VK_CLEAR,  VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR};

// A switch rather than arithmetic, because SDL's keypad codes do not run in digit order (KP_0
// comes after KP_9). The result indexes kKeypadNavigation, and -1 lets VirtualKeyFromSdl fall
// through.
int KeypadDigit(int32_t keycode) {
    switch (keycode) {
        case SDLK_KP_0:
            return 0;
        case SDLK_KP_1:
            return 1;
        case SDLK_KP_2:
            return 2;
        case SDLK_KP_3:
            return 3;
        case SDLK_KP_4:
            return 4;
        case SDLK_KP_5:
            return 5;
        case SDLK_KP_6:
            return 6;
        case SDLK_KP_7:
            return 7;
        case SDLK_KP_8:
            return 8;
        case SDLK_KP_9:
            return 9;
        default:
            return -1;
    }
}

// KMOD_CTRL and KMOD_ALT cover both the left and the right key.
bool Ctrl(uint16_t modifiers) {
    return (modifiers & KMOD_CTRL) != 0;
}
bool Alt(uint16_t modifiers) {
    return (modifiers & KMOD_ALT) != 0;
}

// pt and extraInfo stay zero; mouse and wheel callers fill them in.
TranslatedMessage Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time) {
    TranslatedMessage out;
    out.msg.hwnd = window;
    out.msg.message = message;
    out.msg.wParam = wParam;
    out.msg.lParam = lParam;
    out.msg.time = time;
    return out;
}

// Key-message lParam: repeat count 1, extended bit 24, context (Alt) bit 29,
// previous state bit 30, transition bit 31. The scan code field stays 0.
LPARAM KeyFlags(bool extended, bool context, bool wasDown, bool up) {
    // Example: releasing right Ctrl gives 1 | 1<<24 | 1<<30 | 1<<31 = 0xC1000001.
    DWORD flags = 1;
    if (extended) flags |= 1u << 24;
    if (context) flags |= 1u << 29;
    if (wasDown) flags |= 1u << 30;
    if (up) flags |= 1u << 31;
    return static_cast<LPARAM>(flags);
}

// The character Windows makes of a key that has no SDL text: the control
// characters of Backspace, Tab, Enter, Escape and Ctrl+letter. 0 for none.
WPARAM ControlCharacter(BYTE code, uint16_t modifiers) {
    const bool ctrl = Ctrl(modifiers);
    if (ctrl && Alt(modifiers)) return 0;  // AltGr combinations type characters
    switch (code) {
        case VK_BACK:
            // Ctrl+Backspace gives DEL (0x7F), Ctrl+Tab gives nothing, and Ctrl+Enter gives a line
            // feed instead of a carriage return.
            return ctrl ? 0x7F : 0x08;
        case VK_TAB:
            return ctrl ? 0 : 0x09;
        case VK_RETURN:
            return ctrl ? 0x0A : 0x0D;
        case VK_ESCAPE:
            return 0x1B;
        default:
            break;
    }
    // code is an uppercase virtual key, so Ctrl+A..Z maps to 1..26; for example, Ctrl+C gives
    // 0x03.
    if (ctrl && code >= 'A' && code <= 'Z') return code - 'A' + 1;
    return 0;
}

void TranslateKey(const SystemEvent& event, const WindowContext& window,
                  std::vector<TranslatedMessage>& out) {
    const VirtualKey key = VirtualKeyFromSdl(event.keycode, event.scancode, event.modifiers);
    // A key with no virtual key produces neither a key message nor a character.
    if (key.code == 0) return;
    const bool down = event.type == SystemEventType::KeyDown;
    const bool ctrl = Ctrl(event.modifiers);
    // Alt (without Ctrl, which makes AltGr) and F10 go to the system messages.
    // Releasing Alt itself clears its bit first, so the key decides there.
    const bool altHeld = Alt(event.modifiers) || (!down && key.code == VK_MENU);
    // Alt+F gives WM_SYSKEYDOWN with bit 29 set; Ctrl+Alt+F gives WM_KEYDOWN without it. F10 alone
    // gives WM_SYSKEYDOWN without bit 29, since context still needs Alt.
    const bool sys = (altHeld && !ctrl) || key.code == VK_F10;
    const bool context = altHeld && !ctrl;
    UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    // The previous-state bit is set on every release and on auto-repeat presses, and clear only on
    // a first press.
    const LPARAM flags = KeyFlags(key.extended, context, !down || event.repeat, !down);
    out.push_back(Message(window.window, message, key.code, flags, event.time));
    if (!down) return;
    // Printable characters come from Text events, so only presses of control-character keys add a
    // character here. It reuses the key's flags, so Alt+Enter gives WM_SYSCHAR 0x0D.
    const WPARAM character = ControlCharacter(key.code, event.modifiers);
    if (character == 0) return;
    out.push_back(
        Message(window.window, context ? WM_SYSCHAR : WM_CHAR, character, flags, event.time));
}

void TranslateText(const SystemEvent& event, const WindowContext& window,
                   const TranslationState& state, std::vector<TranslatedMessage>& out) {
    // Text events carry no modifiers, so this reads the last key event's modifiers from the state.
    const bool ctrl = Ctrl(state.modifiers);
    const bool alt = Alt(state.modifiers);
    if (ctrl && !alt) return;  // Ctrl+key types nothing but its control character
    const UINT message = alt && !ctrl ? WM_SYSCHAR : WM_CHAR;
    const LPARAM flags = KeyFlags(false, alt && !ctrl, false, false);
    for (wchar_t c : Utf8ToWide(event.text)) {
        const uint32_t code = static_cast<uint32_t>(c);
        // Control characters come from their keys, never twice.
        if (code < 0x20 || code == 0x7F) continue;
        // Code points above U+FFFF split into a UTF-16 pair. For U+1F600, rest is 0xF600, giving
        // 0xD800+0x3D = 0xD83D and then 0xDC00+0x200 = 0xDE00.
        if (code > 0xFFFF) {
            const uint32_t rest = code - 0x10000;
            out.push_back(
                Message(window.window, message, 0xD800 + (rest >> 10), flags, event.time));
            out.push_back(
                Message(window.window, message, 0xDC00 + (rest & 0x3FF), flags, event.time));
        } else {
            out.push_back(Message(window.window, message, code, flags, event.time));
        }
    }
}

// Any other button returns 0, which makes its events drop.
WPARAM ButtonBit(int button) {
    switch (button) {
        case kSdlButtonLeft:
            return MK_LBUTTON;
        case kSdlButtonRight:
            return MK_RBUTTON;
        case kSdlButtonMiddle:
            return MK_MBUTTON;
        default:
            return 0;
    }
}

// Held buttons plus Shift and Ctrl from the last key event; Alt has no MK_ bit.
WPARAM MouseKeyState(const TranslationState& state) {
    WPARAM keys = state.buttons;
    if (state.modifiers & KMOD_SHIFT) keys |= MK_SHIFT;
    if (state.modifiers & KMOD_CTRL) keys |= MK_CONTROL;
    return keys;
}

TranslatedMessage MouseMessage(const SystemEvent& event, const WindowContext& window, UINT message,
                               WPARAM keys) {
    // Client coordinates as 16-bit words: a captured drag left of or above
    // the window gives negative values, read back signed with GET_X_LPARAM.
    TranslatedMessage out =
        Message(window.window, message, keys, MAKELPARAM(event.x, event.y), event.time);
    // pt is in screen coordinates: the client origin plus the client offset.
    out.msg.pt = {window.clientOrigin.x + event.x, window.clientOrigin.y + event.y};
    if (event.fromTouch) out.extraInfo = kTouchSignature;
    return out;
}

// The held set is updated before the message is built, so a press includes its own button in
// wParam and a release leaves it out. Left down with Shift held gives MK_LBUTTON|MK_SHIFT.
void TranslateButton(const SystemEvent& event, const WindowContext& window, TranslationState& state,
                     std::vector<TranslatedMessage>& out) {
    const bool down = event.type == SystemEventType::MouseButtonDown;
    const WPARAM bit = ButtonBit(event.button);
    if (bit == 0) return;  // extra buttons have no message here
    if (down)
        state.buttons |= bit;
    else
        state.buttons &= ~bit;
    UINT message = 0;
    // The window class asks for no double clicks: a second press is a press.
    switch (event.button) {
        case kSdlButtonLeft:
            message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            break;
        case kSdlButtonRight:
            message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            break;
        // After the zero-bit check only the middle button can reach this case.
        default:
            message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            break;
    }
    out.push_back(MouseMessage(event, window, message, MouseKeyState(state)));
}

void TranslateWheel(const SystemEvent& event, const WindowContext& window,
                    const TranslationState& state, std::vector<TranslatedMessage>& out) {
    // One notch gives 120 and half a notch 60; a tiny turn of 0.004 rounds to 0 and sends nothing.
    const long delta = std::lround(event.wheel * WHEEL_DELTA);
    if (delta == 0) return;
    // The wheel reports screen coordinates.
    const int x = window.clientOrigin.x + event.x;
    const int y = window.clientOrigin.y + event.y;
    // The key state goes in the low word of wParam and the signed delta in the high word.
    TranslatedMessage message =
        Message(window.window, WM_MOUSEWHEEL,
                MAKEWPARAM(static_cast<int>(MouseKeyState(state)), static_cast<int>(delta)),
                MAKELPARAM(x, y), event.time);
    message.msg.pt = {x, y};
    if (event.fromTouch) message.extraInfo = kTouchSignature;
    out.push_back(message);
}

void TranslateFinger(const SystemEvent& event, const WindowContext& window, TranslationState& state,
                     std::vector<TranslatedMessage>& out) {
    // Keyed by device and finger, so the same finger id on two devices counts as two contacts.
    const auto key = std::make_pair(event.touchDevice, event.finger);
    auto found = state.contacts.find(key);
    DWORD flags = 0;
    DWORD id = 0;
    switch (event.type) {
        case SystemEventType::FingerDown:
            if (found != state.contacts.end()) return;  // already down
            // Ids start at 1, and a wrap past the largest DWORD skips 0.
            id = state.nextContactId++;
            if (state.nextContactId == 0) state.nextContactId = 1;
            // A contact becomes primary only when none is down, which keeps the rule stated on
            // TranslationState.
            if (state.contacts.empty()) {
                state.hasPrimary = true;
                state.primaryId = id;
            }
            state.contacts.emplace(key, id);
            flags = TOUCHEVENTF_DOWN | TOUCHEVENTF_INRANGE;
            break;
        case SystemEventType::FingerMotion:
            if (found == state.contacts.end()) return;  // its press came before us
            id = found->second;
            flags = TOUCHEVENTF_MOVE | TOUCHEVENTF_INRANGE;
            break;
        default:
            // FingerUp: an unknown contact is ignored, and a known one is removed after its id is
            // taken.
            if (found == state.contacts.end()) return;
            id = found->second;
            flags = TOUCHEVENTF_UP;
            state.contacts.erase(found);
            break;
    }
    const bool primary = state.hasPrimary && state.primaryId == id;
    if (primary) flags |= TOUCHEVENTF_PRIMARY;
    // Clearing hasPrimary while other contacts remain means none of them becomes primary; a new
    // primary comes only after every contact has lifted.
    if (event.type == SystemEventType::FingerUp && primary) state.hasPrimary = false;

    TOUCHINPUT record{};
    // Screen pixels scaled by 100, as TOUCHINPUT measures in hundredths of a pixel. Origin x 100,
    // width 800 and fingerX 0.25 give 300 pixels, stored as 30000.
    const double x = window.clientOrigin.x + double(event.fingerX) * window.clientWidth;
    const double y = window.clientOrigin.y + double(event.fingerY) * window.clientHeight;
    record.x = static_cast<LONG>(std::lround(x * 100.0));
    record.y = static_cast<LONG>(std::lround(y * 100.0));
    record.dwID = id;
    record.dwFlags = flags;
    record.dwTime = event.time;
    // wParam counts the one record, and lParam stays 0 until the pump stores the records.
    TranslatedMessage message = Message(window.window, WM_TOUCH, 1, 0, event.time);
    message.touches.push_back(record);
    out.push_back(std::move(message));
}

}  // namespace

// Tried in order: the layout's letters and digits, function keys, keypad digits and point, the
// key-code table, then letters, digits and punctuation by scan-code position.
VirtualKey VirtualKeyFromSdl(int32_t keycode, int32_t scancode, uint16_t modifiers) {
    // SDL letter codes are lowercase ASCII, while virtual keys are uppercase, so 'a' becomes 'A'.
    if (keycode >= SDLK_a && keycode <= SDLK_z) return {BYTE('A' + (keycode - SDLK_a)), false};
    if (keycode >= SDLK_0 && keycode <= SDLK_9) return {BYTE('0' + (keycode - SDLK_0)), false};
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
        return {BYTE(VK_F1 + (keycode - SDLK_F1)), false};
    if (keycode >= SDLK_F13 && keycode <= SDLK_F24)
        return {BYTE(VK_F1 + 12 + (keycode - SDLK_F13)), false};
    const int digit = KeypadDigit(keycode);
    const bool numLock = (modifiers & KMOD_NUM) != 0;
    if (digit >= 0) {
        if (numLock) return {BYTE(VK_NUMPAD0 + digit), false};
        // Without Num Lock the digit indexes the navigation table: keypad 8 gives VK_UP and keypad
        // 5 gives VK_CLEAR.
        return {kKeypadNavigation[digit], false};
    }
    if (keycode == SDLK_KP_PERIOD) return {numLock ? VK_DECIMAL : VK_DELETE, false};
    for (const KeyEntry& entry : kByKeycode)
        if (entry.sdl == keycode) return {entry.code, entry.extended};
    // Other layouts: letters and digits where a US keyboard has them.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return {BYTE('A' + (scancode - SDL_SCANCODE_A)), false};
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return {BYTE('1' + (scancode - SDL_SCANCODE_1)), false};
    if (scancode == SDL_SCANCODE_0) return {'0', false};
    for (const KeyEntry& entry : kByScancode)
        if (entry.sdl == scancode) return {entry.code, entry.extended};
    // Code 0: TranslateKey sends nothing for it.
    return {};
}

std::vector<TranslatedMessage> TranslateSystemEvent(const SystemEvent& event,
                                                    const WindowContext& window,
                                                    TranslationState& state) {
    std::vector<TranslatedMessage> out;
    const HWND hwnd = window.window;
    switch (event.type) {
        case SystemEventType::KeyDown:
        case SystemEventType::KeyUp:
            // Stored before translating, so the text and mouse events that follow read this key's
            // modifiers.
            state.modifiers = event.modifiers;
            TranslateKey(event, window, out);
            break;
        case SystemEventType::Text:
            TranslateText(event, window, state, out);
            break;
        case SystemEventType::MouseMotion: {
            // Rebuilt from SDL's mask, where button n is bit n-1. A mask of 0x5 means left and
            // right are held, giving MK_LBUTTON|MK_RBUTTON.
            state.buttons &= ~(MK_LBUTTON | MK_RBUTTON | MK_MBUTTON);
            for (int button : {kSdlButtonLeft, kSdlButtonMiddle, kSdlButtonRight})
                if (event.buttonMask & (1u << (button - 1))) state.buttons |= ButtonBit(button);
            out.push_back(MouseMessage(event, window, WM_MOUSEMOVE, MouseKeyState(state)));
            break;
        }
        case SystemEventType::MouseButtonDown:
        case SystemEventType::MouseButtonUp:
            TranslateButton(event, window, state, out);
            break;
        case SystemEventType::MouseWheel:
            TranslateWheel(event, window, state, out);
            break;
        case SystemEventType::FingerDown:
        case SystemEventType::FingerUp:
        case SystemEventType::FingerMotion:
            TranslateFinger(event, window, state, out);
            break;
        case SystemEventType::WindowMoved:
            out.push_back(Message(hwnd, WM_MOVE, 0, MAKELPARAM(event.x, event.y), event.time));
            break;
        case SystemEventType::WindowResized:
            out.push_back(
                Message(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(event.x, event.y), event.time));
            break;
        case SystemEventType::WindowMinimized:
            out.push_back(Message(hwnd, WM_SIZE, SIZE_MINIMIZED, 0, event.time));
            break;
        case SystemEventType::WindowMaximized:
        // SDL's event carries no size for these, so the context's client size fills lParam.
        case SystemEventType::WindowRestored: {
            const WPARAM kind =
                event.type == SystemEventType::WindowMaximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
            out.push_back(Message(hwnd, WM_SIZE, kind,
                                  MAKELPARAM(window.clientWidth, window.clientHeight), event.time));
            break;
        }
        case SystemEventType::WindowClose:
            out.push_back(Message(hwnd, WM_CLOSE, 0, 0, event.time));
            break;
        case SystemEventType::Quit:
            // An interrupt asks every window to close, as a click on its box.
            out.push_back(Message(nullptr, WM_CLOSE, 0, 0, event.time));
            break;
        // Gaining focus sends app activation, then window activation, then focus; losing focus
        // deactivates the window first and kills focus last.
        case SystemEventType::FocusGained:
            out.push_back(Message(hwnd, WM_ACTIVATEAPP, TRUE, 0, event.time));
            out.push_back(Message(hwnd, WM_ACTIVATE, WA_ACTIVE, 0, event.time));
            out.push_back(Message(hwnd, WM_SETFOCUS, 0, 0, event.time));
            break;
        case SystemEventType::FocusLost:
            out.push_back(Message(hwnd, WM_ACTIVATE, WA_INACTIVE, 0, event.time));
            out.push_back(Message(hwnd, WM_ACTIVATEAPP, FALSE, 0, event.time));
            out.push_back(Message(hwnd, WM_KILLFOCUS, 0, 0, event.time));
            break;
        case SystemEventType::DisplayChanged:
            // No window handle. wParam is the depth and lParam the desktop size.
            out.push_back(Message(nullptr, WM_DISPLAYCHANGE, WPARAM(event.bitsPerPixel),
                                  MAKELPARAM(event.x, event.y), event.time));
            break;
    }
    return out;
}

}  // namespace Platform
