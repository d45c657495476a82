/*
 * Drives the program from a text file for tests: the file named by ENGINE_TEST_INPUT holds one
 * command per line, such as "click 10 20" or "key ctrl+s". PollTestInputChannel opens the file the
 * first time it can and reads every byte available without blocking. It splits the bytes into
 * lines, parses each with ParseTestInputLine, and turns it into SDL events with TestInputEvents,
 * pushing them on the SDL queue for the focused window. The Channel keeps a partial line and
 * whether the left button is held across calls, so a "move" after a "down" reports a drag.
 */
#include "platform/win32/TestInputChannel.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>

namespace Platform {

namespace {

constexpr char kVariable[] = "ENGINE_TEST_INPUT";
// A line longer than this is dropped whole, with a message, rather than cut short.
constexpr size_t kLongestLine = 1024;
// The largest coordinate takes at most five digits, which ReadCoordinate relies on.
constexpr long kLargestCoordinate = 65535;

struct NamedKey {
    const char* name;
    SDL_Keycode key;
    SDL_Scancode scancode;
};

// Keys by name, beyond the letters, digits and F1 to F12 that FindKey derives.
constexpr NamedKey kNamedKeys[] = {
    {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE},
    {"return", SDLK_RETURN, SDL_SCANCODE_RETURN},
    {"space", SDLK_SPACE, SDL_SCANCODE_SPACE},
    {"tab", SDLK_TAB, SDL_SCANCODE_TAB},
    {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE},
    {"delete", SDLK_DELETE, SDL_SCANCODE_DELETE},
    {"left", SDLK_LEFT, SDL_SCANCODE_LEFT},
    {"right", SDLK_RIGHT, SDL_SCANCODE_RIGHT},
    {"up", SDLK_UP, SDL_SCANCODE_UP},
    {"down", SDLK_DOWN, SDL_SCANCODE_DOWN},
    {"home", SDLK_HOME, SDL_SCANCODE_HOME},
    {"end", SDLK_END, SDL_SCANCODE_END},
};

struct Modifier {
    const char* name;
    uint16_t mod;
    SDL_Keycode key;
    SDL_Scancode scancode;
};

// Modifiers are pressed in this order and released in reverse.
constexpr Modifier kModifiers[] = {
    {"ctrl", KMOD_LCTRL, SDLK_LCTRL, SDL_SCANCODE_LCTRL},
    {"shift", KMOD_LSHIFT, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT},
    {"alt", KMOD_LALT, SDLK_LALT, SDL_SCANCODE_LALT},
};

bool FindKey(const std::string& name, SDL_Keycode& key, SDL_Scancode& scancode) {
    // A letter's SDL keycode is its lowercase ASCII value, and SDL_SCANCODE_A to _Z are
    // consecutive. Uppercase names are not matched.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        key = SDL_Keycode(name[0]);
        scancode = SDL_Scancode(SDL_SCANCODE_A + (name[0] - 'a'));
        return true;
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        key = SDL_Keycode(name[0]);
        // The scancodes run 1 ... 9, 0.
        scancode = name[0] == '0' ? SDL_SCANCODE_0 : SDL_Scancode(SDL_SCANCODE_1 + (name[0] - '1'));
        return true;
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        const std::string digits = name.substr(1);
        // Accepts "f1" to "f12". "f0" and "f01" fail here, "f13" fails on range, and "f100" never
        // gets this far because of the length check.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits[0] == '0')
            return false;
        const int number = std::atoi(digits.c_str());
        if (number < 1 || number > 12) return false;
        scancode = SDL_Scancode(SDL_SCANCODE_F1 + (number - 1));
        // The keycode comes from the scancode, since F keys have no character code.
        key = SDL_SCANCODE_TO_KEYCODE(scancode);
        return true;
    }
    for (const NamedKey& named : kNamedKeys) {
        if (name != named.name) continue;
        key = named.key;
        scancode = named.scancode;
        return true;
    }
    return false;
}

// A decimal number 0 ... kLargestCoordinate, digits only.
bool ReadCoordinate(const std::string& word, int& out) {
    // Five digits at most keeps strtol well within range. "65536" passes this check but fails the
    // next, and signs such as "-1" or "+5" fail the digit check.
    if (word.empty() || word.size() > 5 ||
        word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long value = std::strtol(word.c_str(), nullptr, 10);
    if (value > kLargestCoordinate) return false;
    out = int(value);
    return true;
}

// Splits the chord on "+": every part before the last must be a modifier, and the last is the key.
// "ctrl+shift+s" ORs two modifier bits and then sets the key to 's'. "ctrl+" ends in an empty part
// and fails as an unknown key. Repeating a modifier sets the same bit again.
bool ParseKey(const std::string& chord, TestInputCommand& command, std::string& error) {
    size_t start = 0;
    for (;;) {
        const size_t plus = chord.find('+', start);
        const std::string part =
            chord.substr(start, plus == std::string::npos ? plus : plus - start);
        if (plus == std::string::npos) {
            if (!FindKey(part, command.key, command.scancode)) {
                error = "unknown key \"" + part + "\"";
                return false;
            }
            return true;
        }
        const Modifier* found = nullptr;
        for (const Modifier& modifier : kModifiers)
            if (part == modifier.name) found = &modifier;
        if (!found) {
            error = "unknown modifier \"" + part + "\"";
            return false;
        }
        command.modifiers = uint16_t(command.modifiers | found->mod);
        start = plus + 1;
    }
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, SDL_Scancode scancode, uint16_t modifiers,
                   Uint32 windowId) {
    SDL_Event event{};
    event.key.type = type;
    event.key.windowID = windowId;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = modifiers;
    return event;
}

SDL_Event ButtonEvent(Uint32 type, int x, int y, Uint32 windowId) {
    SDL_Event event{};
    event.button.type = type;
    event.button.windowID = windowId;
    // Always the left button, as a single click.
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The window the input is for: the one with the keyboard or the pointer,
// else the first that exists.
Uint32 TargetWindow() {
    SDL_Window* window = SDL_GetKeyboardFocus();
    if (!window) window = SDL_GetMouseFocus();
    // With neither focus set, tries window IDs 1 to 63 and takes the first that exists. Returns 0
    // when none does.
    for (Uint32 id = 1; !window && id < 64; ++id) window = SDL_GetWindowFromID(id);
    return window ? SDL_GetWindowID(window) : 0;
}

class Channel {
public:
    explicit Channel(std::string path) : mPath(std::move(path)) {}
    ~Channel() {
        if (mFile >= 0) close(mFile);
    }

    void Poll() {
        // The test may make the file after the program starts.
        if (mFile < 0) mFile = open(mPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (mFile < 0) return;
        char buffer[4096];
        for (;;) {
            const ssize_t count = read(mFile, buffer, sizeof buffer);
            // An interrupted read is retried. End of file or no data, including EAGAIN, ends this
            // poll.
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) break;
            Take(buffer, size_t(count));
        }
    }

private:
    // Bytes build up in mPending across polls, so a line without its newline waits for a later
    // poll. After kLongestLine bytes, further bytes are discarded and the line is marked for
    // dropping.
    void Take(const char* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            if (bytes[i] != '\n') {
                if (mPending.size() < kLongestLine)
                    mPending += bytes[i];
                else
                    mTooLong = true;
                continue;
            }
            if (mTooLong)
                std::fprintf(stderr, "test input: line longer than %zu bytes dropped\n",
                             kLongestLine);
            else
                Run(mPending);
            mPending.clear();
            mTooLong = false;
        }
    }

    void Run(const std::string& line) {
        TestInputCommand command;
        std::string error;
        if (!ParseTestInputLine(line, command, error)) {
            std::fprintf(stderr, "test input: %s: %s\n", error.c_str(), line.c_str());
            return;
        }
        // mHeld is passed as it stood before this command, so the motion of a "down" carries no
        // button while later moves do.
        const auto events = TestInputEvents(command, TargetWindow(), mHeld);
        // "click" ends with a release, so like "up" it clears the held state.
        if (command.kind == TestInputCommand::Kind::kDown) mHeld = true;
        if (command.kind == TestInputCommand::Kind::kUp ||
            command.kind == TestInputCommand::Kind::kClick)
            mHeld = false;
        // Each event is pushed in order, and a refused event is logged without stopping the rest.
        for (SDL_Event event : events)
            if (SDL_PushEvent(&event) < 0)
                std::fprintf(stderr, "test input: SDL refused an event: %s\n", SDL_GetError());
    }

    std::string mPath;
    int mFile = -1;
    std::string mPending;
    bool mTooLong = false;
    bool mHeld = false;
};

Channel* TheChannel() {
    // Read once: the variable is set before the program starts.
    static Channel* channel = [] {
        const char* path = std::getenv(kVariable);
        // An unset or empty variable means no channel, and the variable is not read again.
        return path && *path ? new Channel(path) : nullptr;
    }();
    return channel;
}

}  // namespace

bool ParseTestInputLine(const std::string& line, TestInputCommand& out, std::string& error) {
    std::istringstream words(line);
    std::vector<std::string> parts;
    // Words split on any whitespace, so extra spaces and a "\r" before the newline do no harm.
    for (std::string word; words >> word;) parts.push_back(word);
    TestInputCommand command;
    // Blank lines and lines whose first word starts with '#' succeed with a default-constructed
    // command.
    if (parts.empty() || parts[0][0] == '#') {
        out = command;
        return true;
    }
    const std::string& verb = parts[0];
    if (verb == "move" || verb == "click" || verb == "down" || verb == "up") {
        if (parts.size() != 3) {
            error = verb + " takes two coordinates";
            return false;
        }
        if (!ReadCoordinate(parts[1], command.x) || !ReadCoordinate(parts[2], command.y)) {
            error = "coordinates are whole numbers from 0 to 65535";
            return false;
        }
        command.kind = verb == "move"   ? TestInputCommand::Kind::kMove
                       : verb == "down" ? TestInputCommand::Kind::kDown
                       : verb == "up"   ? TestInputCommand::Kind::kUp
                                        : TestInputCommand::Kind::kClick;
    } else if (verb == "key") {
        if (parts.size() != 2) {
            error = "key takes one chord such as ctrl+shift+s";
            return false;
        }
        if (!ParseKey(parts[1], command, error)) return false;
        command.kind = TestInputCommand::Kind::kKey;
    } else if (verb == "text") {
        // One event carries at most a few bytes: printable ASCII only.
        if (parts.size() != 2 || parts[1].size() > 64) {
            error = "text takes one word of at most 64 characters";
            return false;
        }
        for (const char c : parts[1]) {
            if (c < 0x21 || c > 0x7e) {
                error = "text takes printable ASCII characters";
                return false;
            }
        }
        command.text = parts[1];
        command.kind = TestInputCommand::Kind::kText;
    } else if (verb == "focus") {
        if (parts.size() != 2 || (parts[1] != "lost" && parts[1] != "gained")) {
            error = "focus takes lost or gained";
            return false;
        }
        command.kind = parts[1] == "lost" ? TestInputCommand::Kind::kFocusLost
                                          : TestInputCommand::Kind::kFocusGained;
    } else if (verb == "restore") {
        if (parts.size() != 1) {
            error = "restore takes nothing";
            return false;
        }
        command.kind = TestInputCommand::Kind::kRestore;
    } else {
        error = "unknown command \"" + verb + "\"";
        return false;
    }
    out = command;
    return true;
}

std::vector<SDL_Event> TestInputEvents(const TestInputCommand& command, Uint32 windowId,
                                       bool held) {
    std::vector<SDL_Event> events;
    switch (command.kind) {
        case TestInputCommand::Kind::kNone:
            break;
        case TestInputCommand::Kind::kMove:
        case TestInputCommand::Kind::kClick:
        case TestInputCommand::Kind::kDown:
        case TestInputCommand::Kind::kUp: {
            SDL_Event motion{};
            motion.motion.type = SDL_MOUSEMOTION;
            motion.motion.windowID = windowId;
            motion.motion.x = command.x;
            motion.motion.y = command.y;
            // While the button is held, the motion reports the left button, which makes it a drag.
            if (held) motion.motion.state = SDL_BUTTON_LMASK;
            events.push_back(motion);
            if (command.kind == TestInputCommand::Kind::kMove) break;
            // "click" gives motion, press and release, "down" gives motion and press, and "up"
            // gives motion and release.
            if (command.kind != TestInputCommand::Kind::kUp)
                events.push_back(ButtonEvent(SDL_MOUSEBUTTONDOWN, command.x, command.y, windowId));
            if (command.kind != TestInputCommand::Kind::kDown)
                events.push_back(ButtonEvent(SDL_MOUSEBUTTONUP, command.x, command.y, windowId));
            break;
        }
        case TestInputCommand::Kind::kText:
            for (const char c : command.text) {
                SDL_Event text{};
                text.text.type = SDL_TEXTINPUT;
                text.text.windowID = windowId;
                // Only the first byte is set, and the {} initialization leaves the rest zero,
                // which terminates the string.
                text.text.text[0] = c;
                events.push_back(text);
            }
            break;
        case TestInputCommand::Kind::kFocusLost:
        case TestInputCommand::Kind::kFocusGained:
        case TestInputCommand::Kind::kRestore: {
            SDL_Event window{};
            window.window.type = SDL_WINDOWEVENT;
            window.window.windowID = windowId;
            window.window.event = command.kind == TestInputCommand::Kind::kFocusLost
                                      ? SDL_WINDOWEVENT_FOCUS_LOST
                                  : command.kind == TestInputCommand::Kind::kFocusGained
                                      ? SDL_WINDOWEVENT_FOCUS_GAINED
                                      : SDL_WINDOWEVENT_RESTORED;
            events.push_back(window);
            break;
        }
        case TestInputCommand::Kind::kKey: {
            // Modifiers go down in table order, each event's mod including every modifier pressed
            // so far. For "ctrl+s": LCTRL down (mod LCTRL), s down and s up (mod LCTRL), then
            // LCTRL up (mod 0).
            uint16_t held = 0;
            for (const Modifier& modifier : kModifiers) {
                if (!(command.modifiers & modifier.mod)) continue;
                held = uint16_t(held | modifier.mod);
                events.push_back(
                    KeyEvent(SDL_KEYDOWN, modifier.key, modifier.scancode, held, windowId));
            }
            events.push_back(KeyEvent(SDL_KEYDOWN, command.key, command.scancode, held, windowId));
            events.push_back(KeyEvent(SDL_KEYUP, command.key, command.scancode, held, windowId));
            for (auto it = std::rbegin(kModifiers); it != std::rend(kModifiers); ++it) {
                if (!(command.modifiers & it->mod)) continue;
                // On release, each modifier's bit is cleared before its own up event.
                held = uint16_t(held & ~it->mod);
                events.push_back(KeyEvent(SDL_KEYUP, it->key, it->scancode, held, windowId));
            }
            break;
        }
    }
    return events;
}

void PollTestInputChannel() {
    // Does nothing when ENGINE_TEST_INPUT was unset or empty at the first call.
    if (Channel* channel = TheChannel()) channel->Poll();
}

}  // namespace Platform
