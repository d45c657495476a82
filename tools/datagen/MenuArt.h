#pragma once
// The menu screens' placeholder art: dialog panels, check boxes, list rows,
// level and stage buttons, the greyed looks of disabled buttons and boxes,
// the loading bar, slider parts, the tooltip frame, the intro slides, and
// the menu click sound.
#include <string>

namespace DataGen {

// Writes every menu picture under <root>/images/menu and the click sound
// under <root>/sounds; false (with a message on stderr) when a file cannot
// be written.
bool WriteMenuArt(const std::string& root);

}  // namespace DataGen
