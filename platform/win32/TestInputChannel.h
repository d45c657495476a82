#pragma once
// Test-only input: when ENGINE_TEST_INPUT names a file or FIFO, every pump of
// system events reads the lines written to it since the last pump and pushes
// them into SDL's own event queue as real events, so that they take the same
// way as a person's input. Unset (always, outside tests) it costs one flag
// test per pump.
//
// Lines (words separated by blanks; blank lines and lines starting with "#"
// do nothing):
//   move X Y            the pointer moves to window pixel (X, Y)
//   click X Y           move there, left button down, left button up
//   down X Y, up X Y    move there, then only the left button down or up
//                       (a drag is "down", "move"..., "up")
//   text WORD           the word typed: one text event per character
//   key [MOD+]...NAME   press and release NAME with the modifiers held:
//                       "key ctrl+shift+s"; MOD is ctrl, shift or alt
//   focus lost          the window loses the keyboard focus, as when the
//   focus gained        player switches to another program, and gets it back
//   restore             the window is restored from minimised, as when the
//                       player picks it in the task bar (a full-screen window
//                       minimises itself when it loses the focus)
// NAME is a letter, a digit, f1 to f12, or one of escape, return, space,
// tab, backspace, delete, left, right, up, down, home, end.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

struct TestInputCommand {
    enum class Kind {
        kNone,
        kMove,
        kClick,
        kDown,
        kUp,
        kKey,
        kText,
        kFocusLost,
        kFocusGained,
        kRestore
    };
    Kind kind = Kind::kNone;
    int x = 0;
    int y = 0;
    uint16_t modifiers = 0;  // KMOD_LCTRL, KMOD_LSHIFT, KMOD_LALT
    SDL_Keycode key = SDLK_UNKNOWN;
    SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN;
    std::string text;
};

// False, with the reason in `error`, for a line that is none of the above;
// `out` is then unchanged.
bool ParseTestInputLine(const std::string& line, TestInputCommand& out, std::string& error);

// The SDL events a command becomes, for the window of that SDL id, in order:
// a key goes down after its modifiers and they come up after it, each event
// carrying the modifier state of its moment. A move made while the left
// button is `held` carries it in its button state.
std::vector<SDL_Event> TestInputEvents(const TestInputCommand& command, Uint32 windowId,
                                       bool held = false);

// Reads the channel and pushes what it holds; bad lines are reported on
// stderr and dropped. Call on the video thread.
void PollTestInputChannel();

}  // namespace Platform
