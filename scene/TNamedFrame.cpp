/*
 * Maps a command keyword to its command value by its position in a keyword table. Text that
 * matches nothing leaves None.
 */
#include "scene/TNamedFrame.h"

namespace Engine {

void TNamedFrame::SetCommand(const std::string& keyword) {
    static const char* const kKeywords[] = {"play", "stop", "goto", "gotoandplay", "gotoandstop"};
    mCommand = ENamedFrameCommand::None;
    // The table's order must match ENamedFrameCommand: index 3 is GotoAndPlay.
    for (int32_t i = 0; i < static_cast<int32_t>(sizeof kKeywords / sizeof kKeywords[0]); ++i)
        if (keyword == kKeywords[i]) mCommand = i;
}

}  // namespace Engine
