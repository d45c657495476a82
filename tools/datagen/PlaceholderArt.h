#pragma once
// The placeholder pictures of the sample data.
#include "tools/datagen/Canvas.h"

namespace DataGen {

// A full-screen background in its colour with the accent band.
Canvas Background(Rgba colour);
// A button face with rounded, transparent corners and a dark border.
Canvas ButtonFace(Rgba face);
// 32 x 32 cursors, hot spot at the top-left tip of the arrow and at the
// finger tip of the hand (see the manifest).
Canvas ArrowCursor();
Canvas HandCursor();

}  // namespace DataGen
