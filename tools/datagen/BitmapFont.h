#pragma once
// A blocky placeholder font: 5 x 7 cell glyphs for capitals (lower-case on
// the same cells), digits and some
// punctuation, scaled up, on one sheet, with its font descriptor text.
#include <string>

#include "tools/datagen/Canvas.h"

namespace DataGen {

struct BitmapFont {
    Canvas sheet{1, 1};
    std::string descriptor;
};

// The descriptor names the sheet `sheetName` (the font loader looks the sheet
// up as "_" + that name beside the descriptor). The manifest declares the
// font with "upper", so lower-case text is drawn in capitals.
BitmapFont MakeBitmapFont(const std::string& sheetName, int scale);

}  // namespace DataGen
