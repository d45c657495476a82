// The test input channel's lines and the SDL events they become.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/win32/TestInputChannel.h"

namespace {

using Platform::ParseTestInputLine;
using Platform::TestInputCommand;
using Kind = TestInputCommand::Kind;

// Every line here must parse. Fields that a command kind does not use must stay at zero and at the
// UNKNOWN key codes, so each row lists those too. The padded click and focus rows show that
// spaces, tabs and a trailing carriage return around and between words are accepted. Blank lines
// and lines starting with # parse as kNone rather than failing. Modifier names map to the
// left-hand KMOD bits.
TEST(TestInputChannelTest, ReadsEveryCommandForm) {
    const struct {
        const char* line;
        Kind kind;
        int x, y;
        uint16_t modifiers;
        SDL_Keycode key;
        SDL_Scancode scancode;
    } cases[] = {
        {"move 10 20", Kind::kMove, 10, 20, 0, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN},
        {"  click\t512  560 \r", Kind::kClick, 512, 560, 0, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN},
        {"click 0 65535", Kind::kClick, 0, 65535, 0, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN},
        {"down 3 4", Kind::kDown, 3, 4, 0, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN},
        {"up 5 6", Kind::kUp, 5, 6, 0, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN},
        {"text Ada_9", Kind::kText, 0, 0, 0, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN},
        {"key s", Kind::kKey, 0, 0, 0, SDLK_s, SDL_SCANCODE_S},
        {"key ctrl+shift+s", Kind::kKey, 0, 0, KMOD_LCTRL | KMOD_LSHIFT, SDLK_s, SDL_SCANCODE_S},
        {"key alt+f4", Kind::kKey, 0, 0, KMOD_LALT, SDLK_F4, SDL_SCANCODE_F4},
        {"key f12", Kind::kKey, 0, 0, 0, SDLK_F12, SDL_SCANCODE_F12},
        {"key 0", Kind::kKey, 0, 0, 0, SDLK_0, SDL_SCANCODE_0},
        {"key 1", Kind::kKey, 0, 0, 0, SDLK_1, SDL_SCANCODE_1},
        {"key escape", Kind::kKey, 0, 0, 0, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},
        {"key shift+return", Kind::kKey, 0, 0, KMOD_LSHIFT, SDLK_RETURN, SDL_SCANCODE_RETURN},
        {"focus lost", Kind::kFocusLost, 0, 0, 0, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN},
        {"focus  gained", Kind::kFocusGained, 0, 0, 0, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN},
        {"restore", Kind::kRestore, 0, 0, 0, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN},
        {"", Kind::kNone, 0, 0, 0, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN},
        {"   ", Kind::kNone, 0, 0, 0, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN},
        {"# click 1 2", Kind::kNone, 0, 0, 0, SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TestInputCommand command;
        std::string error;
        // ASSERT stops this case on a failed parse, so its fields are not compared afterwards; the
        // streamed error gives the parser's reason.
        ASSERT_TRUE(ParseTestInputLine(c.line, command, error)) << error;
        EXPECT_EQ(c.kind, command.kind);
        EXPECT_EQ(c.x, command.x);
        EXPECT_EQ(c.y, command.y);
        EXPECT_EQ(c.modifiers, command.modifiers);
        EXPECT_EQ(c.key, command.key);
        EXPECT_EQ(c.scancode, command.scancode);
    }
}

// The lines cover an unknown or upper-case verb, too few or too many arguments, and coordinates
// that are negative, above 65535, not plain decimal or overflowing. They also cover text with
// spaces or bytes outside ASCII, empty, dangling or misplaced modifiers, unsupported key names
// such as S, enter, f0, f13 and f01, a control character, and extra or unknown words after focus
// and restore.
TEST(TestInputChannelTest, RefusesBadLinesWithAReasonAndKeepsTheCommand) {
    const char* const lines[] = {
        "tap 1 2",
        "move 1",
        "move 1 2 3",
        "click -1 5",
        "click 1 2x",
        "click 65536 0",
        "click 1e3 2",
        "click 0x10 2",
        "move 99999999999999999999 1",
        "down 1",
        "up",
        "text",
        "text two words",
        "text caf\xc3\xa9",
        "key",
        "key s t",
        "key ctrl+",
        "key +s",
        "key ctrl+meta+s",
        "key S",
        "key f0",
        "key f13",
        "key f01",
        "key ctrl+shift",
        "key enter",
        "MOVE 1 2",
        "key s+ctrl",
        "click\x01 1 2",
        "focus",
        "focus off",
        "focus lost now",
        "focus Lost",
        "restore now",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        TestInputCommand command;
        // x is preset to a non-zero value so the check below can show that a refused line leaves
        // the command's fields as they were, not partly filled.
        command.x = 7;
        std::string error;
        EXPECT_FALSE(ParseTestInputLine(line, command, error));
        // A refusal must always come with a reason, not just a false result.
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Kind::kNone, command.kind);
        EXPECT_EQ(7, command.x);
    }
}

// A flattened view of one SDL event, holding only the fields these tests compare. Fields an event
// kind does not use are left at zero, so whole vectors can be compared at once.
struct Seen {
    Uint32 type;
    int x, y;            // pointer events
    SDL_Keycode key;     // key events
    uint16_t modifiers;  // key events
};

// Converts events to Seen records, checking on the way that every event names windowId, that
// button events use the left button, and that each state matches its event type. Anything that is
// not motion or a button is read as a key event, so it must only be given mouse and key events.
std::vector<Seen> Describe(const std::vector<SDL_Event>& events, Uint32 windowId) {
    std::vector<Seen> seen;
    for (const SDL_Event& e : events) {
        switch (e.type) {
            case SDL_MOUSEMOTION:
                EXPECT_EQ(windowId, e.motion.windowID);
                seen.push_back({e.type, e.motion.x, e.motion.y, 0, 0});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                EXPECT_EQ(windowId, e.button.windowID);
                EXPECT_EQ(SDL_BUTTON_LEFT, e.button.button);
                EXPECT_EQ(e.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED,
                          e.button.state);
                seen.push_back({e.type, e.button.x, e.button.y, 0, 0});
                break;
            default:
                EXPECT_EQ(windowId, e.key.windowID);
                EXPECT_EQ(e.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED, e.key.state);
                seen.push_back({e.type, 0, 0, e.key.keysym.sym, e.key.keysym.mod});
        }
    }
    return seen;
}

// Needed by EXPECT_EQ on vectors of Seen. It compares every field, so a pointer event carrying
// stray key data would not match.
bool operator==(const Seen& a, const Seen& b) {
    return a.type == b.type && a.x == b.x && a.y == b.y && a.key == b.key &&
           a.modifiers == b.modifiers;
}

TEST(TestInputChannelTest, CommandsBecomeTheEventsAPersonWouldMake) {
    // Parses a line and describes the events it produces for window id 3, the same id Describe
    // checks every event against.
    const auto events = [](const char* line) {
        TestInputCommand command;
        std::string error;
        EXPECT_TRUE(ParseTestInputLine(line, command, error)) << error;
        return Describe(Platform::TestInputEvents(command, 3), 3);
    };
    EXPECT_EQ((std::vector<Seen>{{SDL_MOUSEMOTION, 4, 5, 0, 0}}), events("move 4 5"));
    // A click is a move to the point followed by a press and a release there, so the pointer
    // arrives before the button acts.
    EXPECT_EQ((std::vector<Seen>{{SDL_MOUSEMOTION, 40, 50, 0, 0},
                                 {SDL_MOUSEBUTTONDOWN, 40, 50, 0, 0},
                                 {SDL_MOUSEBUTTONUP, 40, 50, 0, 0}}),
              events("click 40 50"));
    // Modifiers go down first and come up last, each event with the state
    // of its moment.
    const uint16_t both = KMOD_LCTRL | KMOD_LSHIFT;
    // The line names shift before ctrl, yet ctrl goes down first, so modifiers are pressed in a
    // fixed order and not in the order typed. Each mod field is the set held at that moment:
    // ctrl's own down already carries KMOD_LCTRL, shift's up carries only KMOD_LCTRL, and the last
    // up carries 0.
    EXPECT_EQ((std::vector<Seen>{{SDL_KEYDOWN, 0, 0, SDLK_LCTRL, KMOD_LCTRL},
                                 {SDL_KEYDOWN, 0, 0, SDLK_LSHIFT, both},
                                 {SDL_KEYDOWN, 0, 0, SDLK_s, both},
                                 {SDL_KEYUP, 0, 0, SDLK_s, both},
                                 {SDL_KEYUP, 0, 0, SDLK_LSHIFT, KMOD_LCTRL},
                                 {SDL_KEYUP, 0, 0, SDLK_LCTRL, 0}}),
              events("key shift+ctrl+s"));
    // A comment line parses as kNone and produces no events at all.
    EXPECT_TRUE(events("# nothing").empty());

    // A drag: the button goes down, moves carry it, and it comes up.
    TestInputCommand command;
    std::string error;
    // The same command object is reused below; each successful parse replaces what it held.
    ASSERT_TRUE(ParseTestInputLine("down 7 8", command, error));
    EXPECT_EQ((std::vector<Seen>{{SDL_MOUSEMOTION, 7, 8, 0, 0}, {SDL_MOUSEBUTTONDOWN, 7, 8, 0, 0}}),
              Describe(Platform::TestInputEvents(command, 3), 3));
    ASSERT_TRUE(ParseTestInputLine("move 9 9", command, error));
    // The third argument marks the left button as held, and the single motion event then carries
    // SDL_BUTTON_LMASK in its state.
    const auto dragged = Platform::TestInputEvents(command, 3, true);
    ASSERT_EQ(1u, dragged.size());
    EXPECT_EQ(Uint32(SDL_BUTTON_LMASK), dragged[0].motion.state);
    ASSERT_TRUE(ParseTestInputLine("up 9 9", command, error));
    EXPECT_EQ((std::vector<Seen>{{SDL_MOUSEMOTION, 9, 9, 0, 0}, {SDL_MOUSEBUTTONUP, 9, 9, 0, 0}}),
              Describe(Platform::TestInputEvents(command, 3), 3));

    // Typed text: one text event per character, for the window.
    ASSERT_TRUE(ParseTestInputLine("text Ab1", command, error));
    const auto typed = Platform::TestInputEvents(command, 3);
    ASSERT_EQ(3u, typed.size());
    for (size_t i = 0; i < typed.size(); ++i) {
        EXPECT_EQ(Uint32(SDL_TEXTINPUT), typed[i].type);
        EXPECT_EQ(3u, typed[i].text.windowID);
        // One event per character, in typed order, each holding that single character as its text.
        EXPECT_EQ(std::string(1, "Ab1"[i]), typed[i].text.text);
    }

    // Focus and restoring: one window event each, for the window.
    for (const auto& [line, change] : {std::pair{"focus lost", SDL_WINDOWEVENT_FOCUS_LOST},
                                       std::pair{"focus gained", SDL_WINDOWEVENT_FOCUS_GAINED},
                                       std::pair{"restore", SDL_WINDOWEVENT_RESTORED}}) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(ParseTestInputLine(line, command, error));
        // Each line gives exactly one SDL_WINDOWEVENT whose event code is the matching window
        // change.
        const auto window = Platform::TestInputEvents(command, 3);
        ASSERT_EQ(1u, window.size());
        EXPECT_EQ(Uint32(SDL_WINDOWEVENT), window[0].type);
        EXPECT_EQ(3u, window[0].window.windowID);
        EXPECT_EQ(Uint8(change), window[0].window.event);
    }
}

}  // namespace
