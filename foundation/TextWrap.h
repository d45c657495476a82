#pragma once
// Breaking a wide text into lines no wider than a width for a font.
#include <string>
#include <vector>

namespace Engine {

class IGlyphMeasure;

// Clears `lines`, then fills them. Lines break at line feeds (which are
// dropped) and, once a line reaches the width, at its last blank, or before
// the character that reached it. Every line takes at least one character, so
// a width of 0 or less gives one character per line. No font, or an empty
// text, gives no lines.
void WrapTextLines(std::vector<std::wstring>& lines, IGlyphMeasure* font, const std::wstring& text,
                   float width);

}  // namespace Engine
