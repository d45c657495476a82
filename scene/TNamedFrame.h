#pragma once
// A named point of an animation that may carry a command (play, stop or a
// jump to another named frame) and may repeat after a delay in frames.
#include <cstdint>
#include <string>

namespace Engine {

struct ENamedFrameCommand {
    enum TYPE : int32_t {
        Play = 0,
        Stop = 1,
        Goto = 2,
        GotoAndPlay = 3,
        GotoAndStop = 4,
        // Any other value is no command either.
        None = 5,
    };
};

struct TNamedFrame {
    // The keywords "play", "stop", "goto", "gotoandplay" and "gotoandstop",
    // compared exactly; any other text sets no command.
    void SetCommand(const std::string& keyword);

    // Several frames may share a name.
    std::string mName;
    // -1 when the file gives none.
    int32_t mTime = -1;
    int32_t mCommand = ENamedFrameCommand::None;
    // The name of the named frame that the jumps go to.
    std::string mCommandParams;
    // Repeat delay in frames; -1 when absent.
    int32_t mDelay = -1;
    // Frames left until the frame repeats; -1 when not armed.
    int32_t mCountdown = -1;
    bool mHasDelay = false;
    // The countdown is drawn from delay/2 .. delay/2 + delay - 1.
    bool mRandomDelay = false;
};

}  // namespace Engine
