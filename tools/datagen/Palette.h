#pragma once
// The colours of the placeholder art. The end-to-end test reads a few pixels
// of a screenshot and compares them with these.
#include "tools/datagen/Canvas.h"

namespace DataGen {

// Backgrounds are filled with their colour; a band of the accent colour runs
// across the middle third of each.
constexpr Rgba kIntroColour{30, 40, 96, 255};
constexpr Rgba kLoadingColour{22, 22, 30, 255};
constexpr Rgba kMainColour{38, 112, 92, 255};
constexpr Rgba kAccentColour{232, 196, 96, 255};

constexpr Rgba kButtonNormal{224, 160, 48, 255};
constexpr Rgba kButtonOver{248, 196, 88, 255};
constexpr Rgba kButtonPress{176, 112, 24, 255};
constexpr Rgba kButtonBorder{64, 36, 8, 255};

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kButtonWidth = 256;
constexpr int kButtonHeight = 64;

}  // namespace DataGen
