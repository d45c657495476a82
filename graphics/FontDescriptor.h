#pragma once
// The text file that describes a bitmap font: the characters, their widths,
// image rectangles and offsets, and one layer naming the glyph image and the
// font's metrics. Commands stand alone on their lines and read their data
// from the text after them:
//
//   Define CharList
//   ('A', 'B', '"', ''')
//   Define WidthList
//   (10, 11, 5, 4)
//   Define RectList
//   ((0,0,9,12), (9,0,10,12), ...)
//   Define OffsetList
//   ((0,0), (0,0), ...)
//   CreateLayer               Main;
//   LayerSetImage Main 'Arial.png';
//   LayerSetAscent Main 10;
//   LayerSetAscentPadding Main 0;
//   LineSpacingOffset Main 0;
//   LayerSetPointSize Main 12;
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/FontGlyph.h"

namespace Engine {

class TextFileReader;

struct FontDescriptor {
    std::vector<FontGlyph> mGlyphs;  // in descriptor order
    std::wstring mLayerImageName;
    int32_t mAscent = 0;
    int32_t mAscentPadding = 0;
    int32_t mLineSpacingOffset = 0;
    int32_t mPointSize = 0;

    // Reads the whole descriptor. False for a line that is not a known
    // command, a list that is cut off, holds a value that is not a number or
    // has more entries than there are characters, and for a missing or
    // incomplete layer section.
    bool Read(TextFileReader& reader);
};

}  // namespace Engine
