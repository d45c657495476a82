/*
 * Checks the pure translation of platform-neutral SystemEvent records into Windows MSG values,
 * with no window system involved. Each test builds an event with the small factories below and
 * passes it, with a fixed WindowContext, to Platform::TranslateSystemEvent. It then compares the
 * returned TranslatedMessage list, often reduced to (message, wParam) pairs. A TranslationState
 * carries held modifiers, pressed mouse buttons and live touch contacts from one call to the next.
 * Tests that depend on earlier events therefore share one state object and feed their events in
 * order, while the one-argument Translate starts from a fresh state each time.
 */
#include "platform/win32/WinEventTranslation.h"

#include <SDL_keycode.h>
#include <SDL_touch.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Platform::SystemEvent;
using Platform::SystemEventType;
using Platform::TranslatedMessage;

// Yields a fixed, non-null handle by taking the address of a function-local static; the tests only
// compare it with the hwnd of translated messages.
HWND TestWindow() {
    static int marker;
    return &marker;
}

// The client area starts at screen (50, 40) and is 200 by 100. A client point (x, y) is therefore
// screen (x + 50, y + 40), and a finger at fraction (fx, fy) lands at screen (50 + 200·fx, 40 +
// 100·fy).
Platform::WindowContext Context() {
    Platform::WindowContext context;
    context.window = TestWindow();
    context.clientOrigin = {50, 40};
    context.clientWidth = 200;
    context.clientHeight = 100;
    return context;
}

// Builds a key event; scancode defaults to 0, and the table rows that pass 0 still expect a code,
// so for those keys the keycode alone decides.
SystemEvent Key(SystemEventType type, int32_t keycode, uint16_t modifiers = 0,
                int32_t scancode = 0) {
    SystemEvent event;
    event.type = type;
    event.keycode = keycode;
    event.scancode = scancode;
    event.modifiers = modifiers;
    return event;
}

// Builds a mouse event in client coordinates; in the tests below, button 1 is left, 2 middle and 3
// right.
SystemEvent Mouse(SystemEventType type, int x, int y, int button = 0) {
    SystemEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.button = button;
    return event;
}

// Builds a touch event on device 7, with the position given as fractions of the client area.
SystemEvent Finger(SystemEventType type, int64_t finger, float x, float y) {
    SystemEvent event;
    event.type = type;
    event.touchDevice = 7;
    event.finger = finger;
    event.fingerX = x;
    event.fingerY = y;
    return event;
}

// Translates against the fixed context and updates the caller's state, for sequences whose later
// events depend on earlier ones.
std::vector<TranslatedMessage> Translate(const SystemEvent& event,
                                         Platform::TranslationState& state) {
    return Platform::TranslateSystemEvent(event, Context(), state);
}

// Translates with a fresh state, so no modifiers, buttons or contacts are held beforehand.
std::vector<TranslatedMessage> Translate(const SystemEvent& event) {
    Platform::TranslationState state;
    return Translate(event, state);
}

// (message, wParam) pairs, which is what most cases are about.
std::vector<std::pair<UINT, WPARAM>> Summary(const std::vector<TranslatedMessage>& messages) {
    std::vector<std::pair<UINT, WPARAM>> out;
    for (const TranslatedMessage& message : messages)
        out.emplace_back(message.msg.message, message.msg.wParam);
    return out;
}

TEST(WinEventTranslation, KeyTableGivesWindowsVirtualKeys) {
    // Each case gives the virtual-key code and extended-key flag expected for one SDL keycode,
    // scancode and modifier set; a code of 0 means there is no Windows key.
    struct Case {
        int32_t keycode;
        int32_t scancode;
        uint16_t modifiers;
        BYTE code;
        bool extended;
    };
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 0, 'A', false},
        {SDLK_z, SDL_SCANCODE_Z, 0, 'Z', false},
        {SDLK_0, SDL_SCANCODE_0, 0, '0', false},
        {SDLK_9, SDL_SCANCODE_9, 0, '9', false},
        {SDLK_LEFT, 0, 0, VK_LEFT, true},
        {SDLK_UP, 0, 0, VK_UP, true},
        {SDLK_RIGHT, 0, 0, VK_RIGHT, true},
        {SDLK_DOWN, 0, 0, VK_DOWN, true},
        {SDLK_HOME, 0, 0, VK_HOME, true},
        {SDLK_END, 0, 0, VK_END, true},
        {SDLK_DELETE, 0, 0, VK_DELETE, true},
        {SDLK_BACKSPACE, 0, 0, VK_BACK, false},
        {SDLK_TAB, 0, 0, VK_TAB, false},
        {SDLK_RETURN, 0, 0, VK_RETURN, false},
        {SDLK_KP_ENTER, 0, 0, VK_RETURN, true},
        {SDLK_ESCAPE, 0, 0, VK_ESCAPE, false},
        {SDLK_SPACE, 0, 0, VK_SPACE, false},
        // Sided modifiers arrive as the generic codes; the right ones extended.
        {SDLK_LSHIFT, 0, 0, VK_SHIFT, false},
        {SDLK_RSHIFT, 0, 0, VK_SHIFT, false},
        {SDLK_LCTRL, 0, 0, VK_CONTROL, false},
        {SDLK_RCTRL, 0, 0, VK_CONTROL, true},
        {SDLK_LALT, 0, 0, VK_MENU, false},
        {SDLK_RALT, 0, 0, VK_MENU, true},
        {SDLK_LGUI, 0, 0, VK_LWIN, true},
        {SDLK_RGUI, 0, 0, VK_RWIN, true},
        {SDLK_F1, 0, 0, VK_F1, false},
        {SDLK_F10, 0, 0, VK_F10, false},
        {SDLK_F12, 0, 0, VK_F12, false},
        {SDLK_F24, 0, 0, VK_F24, false},
        // The keypad: digits with Num Lock, navigation without.
        {SDLK_KP_5, 0, KMOD_NUM, BYTE(VK_NUMPAD0 + 5), false},
        {SDLK_KP_0, 0, KMOD_NUM, VK_NUMPAD0, false},
        {SDLK_KP_7, 0, 0, VK_HOME, false},
        {SDLK_KP_2, 0, 0, VK_DOWN, false},
        {SDLK_KP_PERIOD, 0, KMOD_NUM, VK_DECIMAL, false},
        {SDLK_KP_PERIOD, 0, 0, VK_DELETE, false},
        {SDLK_KP_PLUS, 0, 0, VK_ADD, false},
        {SDLK_KP_MINUS, 0, 0, VK_SUBTRACT, false},
        {SDLK_KP_MULTIPLY, 0, 0, VK_MULTIPLY, false},
        {SDLK_KP_DIVIDE, 0, 0, VK_DIVIDE, true},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0, VK_OEM_1, false},
        {SDLK_MINUS, SDL_SCANCODE_MINUS, 0, VK_OEM_MINUS, false},
        // Other layouts: a German ü sits where a US keyboard has "[", a
        // Cyrillic letter where it has "f".
        {0xFC, SDL_SCANCODE_LEFTBRACKET, 0, VK_OEM_4, false},
        {0x0430, SDL_SCANCODE_F, 0, 'F', false},
        // Keys Windows has no code for.
        {SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, 0, 0, false},
    };
    // The layout rows pass a keycode that is not a US key together with a US scancode and still
    // expect the US position's code, so for those keys the scancode decides.
    for (const Case& c : cases) {
        const Platform::VirtualKey key =
            Platform::VirtualKeyFromSdl(c.keycode, c.scancode, c.modifiers);
        EXPECT_EQ(key.code, c.code) << "SDL key " << c.keycode;
        EXPECT_EQ(key.extended, c.extended) << "SDL key " << c.keycode;
    }
}

TEST(WinEventTranslation, KeyMessagesCarryWindowsFlags) {
    auto down = Translate(Key(SystemEventType::KeyDown, SDLK_a));
    ASSERT_EQ(down.size(), 1u);  // the letter itself comes as text
    EXPECT_EQ(down[0].msg.hwnd, TestWindow());
    EXPECT_EQ(down[0].msg.message, WM_KEYDOWN);
    EXPECT_EQ(down[0].msg.wParam, WPARAM('A'));
    EXPECT_EQ(down[0].msg.lParam, 1);  // repeat count 1, first press

    SystemEvent repeat = Key(SystemEventType::KeyDown, SDLK_a);
    repeat.repeat = true;
    // A repeat sets bit 30, the previous-key-state bit of the Windows keystroke flags, on top of
    // the repeat count of 1.
    EXPECT_EQ(Translate(repeat)[0].msg.lParam, LPARAM(1) | (LPARAM(1) << 30));

    auto up = Translate(Key(SystemEventType::KeyUp, SDLK_RCTRL, 0));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0].msg.message, WM_KEYUP);
    EXPECT_EQ(up[0].msg.wParam, WPARAM(VK_CONTROL));
    // For right Ctrl on release the flags are count 1, bit 24 because the key is extended, bit 30
    // because it was down before, and bit 31 for the transition to up. The cast compares the low
    // 32 bits as unsigned.
    EXPECT_EQ(static_cast<DWORD>(up[0].msg.lParam), 1u | (1u << 24) | (1u << 30) | (1u << 31));

    // A key with no virtual-key code produces no message at all.
    EXPECT_TRUE(Translate(Key(SystemEventType::KeyDown, SDLK_AUDIOPLAY)).empty());
}

TEST(WinEventTranslation, KeysTypeTheControlCharactersWindowsSends) {
    using Messages = std::vector<std::pair<UINT, WPARAM>>;
    struct Case {
        const char* name;
        int32_t keycode;
        uint16_t modifiers;
        Messages expected;
    };
    // Each case lists, in order, every message one key press yields: the key-down message, then a
    // character message only where Windows would send a control character for that key and those
    // modifiers.
    const Case cases[] = {
        {"Backspace", SDLK_BACKSPACE, 0, {{WM_KEYDOWN, VK_BACK}, {WM_CHAR, 8}}},
        {"Tab", SDLK_TAB, 0, {{WM_KEYDOWN, VK_TAB}, {WM_CHAR, 9}}},
        {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, {{WM_KEYDOWN, VK_TAB}, {WM_CHAR, 9}}},
        {"Enter", SDLK_RETURN, 0, {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}}},
        {"keypad Enter", SDLK_KP_ENTER, 0, {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 13}}},
        {"Escape", SDLK_ESCAPE, 0, {{WM_KEYDOWN, VK_ESCAPE}, {WM_CHAR, 27}}},
        {"Ctrl+A", SDLK_a, KMOD_LCTRL, {{WM_KEYDOWN, 'A'}, {WM_CHAR, 1}}},
        {"Ctrl+C", SDLK_c, KMOD_LCTRL, {{WM_KEYDOWN, 'C'}, {WM_CHAR, 3}}},
        {"Ctrl+V", SDLK_v, KMOD_RCTRL, {{WM_KEYDOWN, 'V'}, {WM_CHAR, 22}}},
        {"Ctrl+X", SDLK_x, KMOD_LCTRL, {{WM_KEYDOWN, 'X'}, {WM_CHAR, 24}}},
        {"Ctrl+Z", SDLK_z, KMOD_LCTRL, {{WM_KEYDOWN, 'Z'}, {WM_CHAR, 26}}},
        {"Ctrl+Shift+S", SDLK_s, KMOD_LCTRL | KMOD_LSHIFT, {{WM_KEYDOWN, 'S'}, {WM_CHAR, 19}}},
        {"Ctrl+Enter", SDLK_RETURN, KMOD_LCTRL, {{WM_KEYDOWN, VK_RETURN}, {WM_CHAR, 10}}},
        {"Ctrl+Backspace", SDLK_BACKSPACE, KMOD_LCTRL, {{WM_KEYDOWN, VK_BACK}, {WM_CHAR, 127}}},
        {"Ctrl+Tab", SDLK_TAB, KMOD_LCTRL, {{WM_KEYDOWN, VK_TAB}}},
        // AltGr (Ctrl+Alt) types characters, not control codes.
        {"AltGr+C", SDLK_c, KMOD_LCTRL | KMOD_RALT, {{WM_KEYDOWN, 'C'}}},
        {"c", SDLK_c, 0, {{WM_KEYDOWN, 'C'}}},
        // Alt goes to the system messages.
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT, {{WM_SYSKEYDOWN, VK_RETURN}, {WM_SYSCHAR, 13}}},
        {"Alt+R", SDLK_r, KMOD_LALT, {{WM_SYSKEYDOWN, 'R'}}},
        {"Alt itself", SDLK_LALT, KMOD_LALT, {{WM_SYSKEYDOWN, VK_MENU}}},
        {"F10", SDLK_F10, 0, {{WM_SYSKEYDOWN, VK_F10}}},
    };
    // Ctrl with a letter yields the letter's place in the alphabet, so Ctrl+C is 3, Ctrl+V 22 and
    // Ctrl+Shift+S 19. Ctrl+Enter gives 10 and Ctrl+Backspace 127, while Ctrl+Tab and Ctrl with
    // right Alt give no character. Alt and F10 switch to the SYS messages, and plain letters give
    // only the key-down because their text arrives as a Text event.
    for (const Case& c : cases)
        EXPECT_EQ(Summary(Translate(Key(SystemEventType::KeyDown, c.keycode, c.modifiers))),
                  c.expected)
            << c.name;

    // Releasing Alt clears its modifier bit first; it is still a system key.
    EXPECT_EQ(Summary(Translate(Key(SystemEventType::KeyUp, SDLK_LALT, 0))),
              (Messages{{WM_SYSKEYUP, VK_MENU}}));
    // A letter released while Alt is still held also stays a system message.
    EXPECT_EQ(Summary(Translate(Key(SystemEventType::KeyUp, SDLK_r, KMOD_LALT))),
              (Messages{{WM_SYSKEYUP, 'R'}}));
}

TEST(WinEventTranslation, TextBecomesUtf16Units) {
    using Messages = std::vector<std::pair<UINT, WPARAM>>;
    // Each case primes a fresh state with a key event carrying heldModifiers, because the
    // character message chosen for text depends on the modifiers the last key event reported.
    struct Case {
        const char* name;
        uint16_t heldModifiers;  // from the key event before the text
        std::string text;
        Messages expected;
    };
    const Case cases[] = {
        {"ASCII", 0, "ab", {{WM_CHAR, 'a'}, {WM_CHAR, 'b'}}},
        {"Latin-1", KMOD_LSHIFT, "\xC3\xA9", {{WM_CHAR, 0xE9}}},
        {"outside the BMP", 0, "\xF0\x9F\x98\x80", {{WM_CHAR, 0xD83D}, {WM_CHAR, 0xDE00}}},
        {"Alt+r", KMOD_LALT, "r", {{WM_SYSCHAR, 'r'}}},
        {"Ctrl+1", KMOD_LCTRL, "1", {}},
        {"AltGr", KMOD_LCTRL | KMOD_RALT, "@", {{WM_CHAR, '@'}}},
        {"control characters come from keys", 0, "\t", {}},
        {"invalid UTF-8", 0, "\xFF", {{WM_CHAR, 0xFFFD}}},
    };
    for (const Case& c : cases) {
        Platform::TranslationState state;
        // This Shift key-down only records heldModifiers in state; its own messages are discarded.
        Translate(Key(SystemEventType::KeyDown, SDLK_LSHIFT, c.heldModifiers), state);
        SystemEvent text;
        text.type = SystemEventType::Text;
        text.text = c.text;
        // UTF-8 is decoded to UTF-16: C3 A9 becomes the single unit 0xE9, the four-byte sequence
        // splits into the surrogates 0xD83D and 0xDE00, and the invalid byte becomes 0xFFFD. With
        // Alt held, text goes out as WM_SYSCHAR; with Ctrl but no right Alt it is dropped; a
        // control character in text is dropped as well.
        EXPECT_EQ(Summary(Translate(text, state)), c.expected) << c.name;
    }
}

TEST(WinEventTranslation, MouseButtonsMotionAndWheel) {
    // One state serves the whole test, so each message's wParam reflects every button still held
    // from earlier events.
    Platform::TranslationState state;
    auto left = Translate(Mouse(SystemEventType::MouseButtonDown, 10, 20, 1), state);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].msg.message, WM_LBUTTONDOWN);
    EXPECT_EQ(left[0].msg.wParam, MK_LBUTTON);
    EXPECT_EQ(left[0].msg.lParam, MAKELPARAM(10, 20));
    // Client (10, 20) plus the origin (50, 40) gives the screen point (60, 60) in pt, while lParam
    // stays client-relative.
    EXPECT_EQ(left[0].msg.pt.x, 60);
    EXPECT_EQ(left[0].msg.pt.y, 60);
    // extraInfo stays 0 for mouse input that was not synthesised from touch.
    EXPECT_EQ(left[0].extraInfo, 0);

    auto right = Translate(Mouse(SystemEventType::MouseButtonDown, 1, 2, 3), state);
    EXPECT_EQ(right[0].msg.message, WM_RBUTTONDOWN);
    // Left is still held from the first press, so both button flags appear.
    EXPECT_EQ(right[0].msg.wParam, MK_LBUTTON | MK_RBUTTON);
    EXPECT_EQ(Translate(Mouse(SystemEventType::MouseButtonUp, 1, 2, 3), state)[0].msg.message,
              WM_RBUTTONUP);
    EXPECT_EQ(Translate(Mouse(SystemEventType::MouseButtonDown, 1, 2, 2), state)[0].msg.message,
              WM_MBUTTONDOWN);
    auto middleUp = Translate(Mouse(SystemEventType::MouseButtonUp, 1, 2, 2), state);
    EXPECT_EQ(middleUp[0].msg.message, WM_MBUTTONUP);
    // Right was released above and middle just now, which leaves only left.
    EXPECT_EQ(middleUp[0].msg.wParam, MK_LBUTTON);
    // Extra buttons have no message.
    EXPECT_TRUE(Translate(Mouse(SystemEventType::MouseButtonDown, 1, 2, 4), state).empty());

    // A captured drag left of and above the window: 16-bit words that read
    // back signed, and unsigned as raw words.
    SystemEvent drag = Mouse(SystemEventType::MouseMotion, -5, -3);
    drag.buttonMask = 1;  // left held
    // A Shift key-down records KMOD_LSHIFT in state, and that is where MK_SHIFT in the move's
    // wParam comes from.
    Translate(Key(SystemEventType::KeyDown, SDLK_LSHIFT, KMOD_LSHIFT), state);
    auto move = Translate(drag, state);
    ASSERT_EQ(move.size(), 1u);
    EXPECT_EQ(move[0].msg.message, WM_MOUSEMOVE);
    EXPECT_EQ(move[0].msg.wParam, MK_LBUTTON | MK_SHIFT);
    EXPECT_EQ(GET_X_LPARAM(move[0].msg.lParam), -5);
    EXPECT_EQ(GET_Y_LPARAM(move[0].msg.lParam), -3);
    // The raw words are 65536 − 5 and 65536 − 3.
    EXPECT_EQ(LOWORD(move[0].msg.lParam), 65531);
    EXPECT_EQ(HIWORD(move[0].msg.lParam), 65533);

    // The wheel: 120 per notch in the high word, screen coordinates.
    SystemEvent wheel = Mouse(SystemEventType::MouseWheel, 10, 20);
    wheel.wheel = -1;
    auto turned = Translate(wheel, state);
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_EQ(turned[0].msg.message, WM_MOUSEWHEEL);
    // One notch towards the user (-1) becomes -WHEEL_DELTA, read back by casting the high word to
    // signed.
    EXPECT_EQ(static_cast<int16_t>(HIWORD(turned[0].msg.wParam)), -WHEEL_DELTA);
    // Unlike the button messages, the wheel's lParam is in screen coordinates: (10, 20) offset by
    // the origin (50, 40).
    EXPECT_EQ(turned[0].msg.lParam, MAKELPARAM(60, 60));
}

TEST(WinEventTranslation, TouchSynthesisedMouseMessagesCarryTheSignature) {
    for (SystemEventType type : {SystemEventType::MouseMotion, SystemEventType::MouseButtonDown,
                                 SystemEventType::MouseButtonUp}) {
        SystemEvent event = Mouse(type, 3, 4, 1);
        event.fromTouch = true;
        auto messages = Translate(event);
        ASSERT_EQ(messages.size(), 1u);
        // The test expects extraInfo to match MI_WP_SIGNATURE under its mask and to have the touch
        // bit set, and the same event with fromTouch cleared to carry 0.
        const uintptr_t extra = static_cast<uintptr_t>(messages[0].extraInfo);
        EXPECT_EQ(extra & MI_WP_SIGNATURE_MASK, MI_WP_SIGNATURE);
        EXPECT_NE(extra & MI_WP_TOUCH_BIT, 0u);
        event.fromTouch = false;
        EXPECT_EQ(Translate(event)[0].extraInfo, 0);
    }
}

TEST(WinEventTranslation, FingersBecomeTouchRecordsWithThePrimaryContact) {
    Platform::TranslationState state;
    // Translates one finger event and checks that it becomes a single WM_TOUCH carrying one
    // TOUCHINPUT, with the input count in the low word of wParam.
    auto record = [&](const SystemEvent& event) {
        auto messages = Translate(event, state);
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].msg.message, WM_TOUCH);
        EXPECT_EQ(LOWORD(messages[0].msg.wParam), 1);
        EXPECT_EQ(messages[0].touches.size(), 1u);
        return messages[0].touches[0];
    };
    // Client origin (50, 40), 200 x 100: a quarter across and half down is
    // screen (100, 90), in hundredths.
    const TOUCHINPUT first = record(Finger(SystemEventType::FingerDown, 1, 0.25f, 0.5f));
    EXPECT_EQ(first.x, 10000);
    EXPECT_EQ(first.y, 9000);
    // The first contact, made while nothing else is down, is primary.
    EXPECT_EQ(first.dwFlags, TOUCHEVENTF_DOWN | TOUCHEVENTF_INRANGE | TOUCHEVENTF_PRIMARY);

    const TOUCHINPUT second = record(Finger(SystemEventType::FingerDown, 2, 0.5f, 0.5f));
    // Each finger number gets its own contact id, and later events for the same finger reuse it.
    EXPECT_NE(second.dwID, first.dwID);
    EXPECT_EQ(second.dwFlags, TOUCHEVENTF_DOWN | TOUCHEVENTF_INRANGE);

    const TOUCHINPUT moved = record(Finger(SystemEventType::FingerMotion, 1, 0.5f, 0.0f));
    EXPECT_EQ(moved.dwID, first.dwID);
    EXPECT_EQ(moved.dwFlags, TOUCHEVENTF_MOVE | TOUCHEVENTF_INRANGE | TOUCHEVENTF_PRIMARY);
    EXPECT_EQ(moved.x, 15000);
    // Fraction (0.5, 0) maps to screen (150, 40), hence 15000 and 4000.
    EXPECT_EQ(moved.y, 4000);

    const TOUCHINPUT lifted = record(Finger(SystemEventType::FingerUp, 1, 0.5f, 0.0f));
    // A lift drops INRANGE but keeps PRIMARY on the contact that had it.
    EXPECT_EQ(lifted.dwFlags, TOUCHEVENTF_UP | TOUCHEVENTF_PRIMARY);

    // While a contact remains, a new one does not become primary.
    const TOUCHINPUT third = record(Finger(SystemEventType::FingerDown, 3, 0.1f, 0.1f));
    EXPECT_EQ(third.dwFlags & TOUCHEVENTF_PRIMARY, 0u);
    // Lifting fingers 2 and 3 leaves no live contact in state.
    record(Finger(SystemEventType::FingerUp, 2, 0, 0));
    record(Finger(SystemEventType::FingerUp, 3, 0, 0));

    // All lifted: the next contact is primary again.
    const TOUCHINPUT fresh = record(Finger(SystemEventType::FingerDown, 1, 0, 0));
    EXPECT_NE(fresh.dwFlags & TOUCHEVENTF_PRIMARY, 0u);

    // Moves and lifts of contacts never seen going down give nothing.
    EXPECT_TRUE(Translate(Finger(SystemEventType::FingerMotion, 9, 0, 0), state).empty());
    EXPECT_TRUE(Translate(Finger(SystemEventType::FingerUp, 9, 0, 0), state).empty());
}

TEST(WinEventTranslation, WindowEventsBecomeWindowMessages) {
    using Messages = std::vector<std::pair<UINT, WPARAM>>;
    SystemEvent moved;
    moved.type = SystemEventType::WindowMoved;
    moved.x = -20;
    moved.y = 300;
    auto move = Translate(moved);
    ASSERT_EQ(move.size(), 1u);
    EXPECT_EQ(move[0].msg.message, WM_MOVE);
    EXPECT_EQ(GET_X_LPARAM(move[0].msg.lParam), -20);
    // A negative window position survives as a signed 16-bit word in lParam.
    EXPECT_EQ(GET_Y_LPARAM(move[0].msg.lParam), 300);

    SystemEvent resized;
    resized.type = SystemEventType::WindowResized;
    resized.x = 640;
    resized.y = 480;
    auto size = Translate(resized);
    EXPECT_EQ(Summary(size), (Messages{{WM_SIZE, SIZE_RESTORED}}));
    EXPECT_EQ(size[0].msg.lParam, MAKELPARAM(640, 480));

    SystemEvent event;
    event.type = SystemEventType::WindowMinimized;
    auto minimized = Translate(event);
    EXPECT_EQ(Summary(minimized), (Messages{{WM_SIZE, SIZE_MINIMIZED}}));
    // Minimizing reports a zero size.
    EXPECT_EQ(minimized[0].msg.lParam, 0);
    event.type = SystemEventType::WindowRestored;
    auto restored = Translate(event);
    EXPECT_EQ(Summary(restored), (Messages{{WM_SIZE, SIZE_RESTORED}}));
    EXPECT_EQ(restored[0].msg.lParam, MAKELPARAM(200, 100));  // the current client size

    event.type = SystemEventType::WindowClose;
    EXPECT_EQ(Summary(Translate(event)), (Messages{{WM_CLOSE, 0}}));
    event.type = SystemEventType::Quit;
    auto quit = Translate(event);
    EXPECT_EQ(Summary(quit), (Messages{{WM_CLOSE, 0}}));
    EXPECT_EQ(quit[0].msg.hwnd, nullptr);  // to every window

    event.type = SystemEventType::FocusGained;
    EXPECT_EQ(Summary(Translate(event)),
              (Messages{{WM_ACTIVATEAPP, TRUE}, {WM_ACTIVATE, WA_ACTIVE}, {WM_SETFOCUS, 0}}));
    event.type = SystemEventType::FocusLost;
    EXPECT_EQ(Summary(Translate(event)),
              (Messages{{WM_ACTIVATE, WA_INACTIVE}, {WM_ACTIVATEAPP, FALSE}, {WM_KILLFOCUS, 0}}));

    // A display change to nothing at all still reports, without a window.
    SystemEvent display;
    display.type = SystemEventType::DisplayChanged;
    display.bitsPerPixel = 32;
    auto changed = Translate(display);
    // The bit depth from bitsPerPixel is passed as wParam.
    EXPECT_EQ(Summary(changed), (Messages{{WM_DISPLAYCHANGE, 32}}));
    EXPECT_EQ(changed[0].msg.hwnd, nullptr);
    EXPECT_EQ(changed[0].msg.lParam, 0);
}

}  // namespace
