/*
 * Draws every glyph of a fixed 5 x 7 art table, scaled, onto one sheet laid out 16 cells wide, and
 * builds the font descriptor text that lists, for each character, its advance width, sheet
 * rectangle and offset. The four lists are built in step, so entry n of each describes the same
 * character. Each capital also adds a lower-case entry on the same rectangle, which keeps the
 * lists aligned. The descriptor ends with the layer commands that name the sheet and set the
 * ascent, spacing and point size.
 */
#include "tools/datagen/BitmapFont.h"

#include <cstring>

namespace DataGen {

namespace {

// Seven row strings of five characters each; only '#' is inked, and any other character leaves the
// pixel clear.
struct GlyphArt {
    char c;
    const char* rows[7];
};

// '#' is ink. Lower-case letters are not drawn: the font is forced upper case,
// and they are listed on their capitals' cells so that an edit box, which
// takes only characters the font holds, accepts them.
constexpr GlyphArt kGlyphs[] = {
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
    {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
    {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
    {'(', {"...#.", "..#..", ".#...", ".#...", ".#...", "..#..", "...#."}},
    {')', {".#...", "..#..", "...#.", "...#.", "...#.", "..#..", ".#..."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'%', {"##..#", "##..#", "...#.", "..#..", ".#...", "#..##", "#..##"}},
    {'+', {".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."}},
};

// Art dimensions in unscaled pixels; every glyph in the table is drawn on this grid.
constexpr int kArtWidth = 5;
constexpr int kArtHeight = 7;
// Glyphs per sheet row; the glyph index gives the cell as index % 16 across and index / 16 down.
constexpr int kColumns = 16;

// Wraps a comma-separated list in parentheses and ends the statement with ";\n", as the
// descriptor's Define lines need.
std::string List(const std::string& items) {
    return "(" + items + ");\n";
}

}  // namespace

BitmapFont MakeBitmapFont(const std::string& sheetName, int scale) {
    constexpr int kCount = int(sizeof(kGlyphs) / sizeof(kGlyphs[0]));
    // Two extra pixels leave a one-pixel clear border on each side of the scaled art; at scale 2 a
    // cell is 12 x 16.
    const int cellWidth = kArtWidth * scale + 2;
    const int cellHeight = kArtHeight * scale + 2;
    // Ceiling division: the table holds 50 glyphs, so (50 + 15) / 16 gives 4 rows, and at scale 2
    // the sheet is 192 x 64.
    const int rows = (kCount + kColumns - 1) / kColumns;
    BitmapFont font;
    // The canvas starts fully transparent, so only inked pixels end up opaque.
    font.sheet = Canvas(kColumns * cellWidth, rows * cellHeight);

    std::string chars, widths, rects, offsets;
    for (int i = 0; i < kCount; ++i) {
        const GlyphArt& glyph = kGlyphs[i];
        // One pixel of clear space around every glyph keeps filtering from
        // bleeding a neighbour in.
        const int x0 = (i % kColumns) * cellWidth + 1;
        // At scale 2, glyph 17 ('Q') lands at column 1, row 1, with x0 = 12 + 1 = 13 and y0 = 16 +
        // 1 = 17.
        const int y0 = (i / kColumns) * cellHeight + 1;
        // Each '#' becomes a scale x scale white square, so the art grows without smoothing.
        for (int row = 0; row < kArtHeight; ++row)
            for (int column = 0; column < kArtWidth; ++column)
                if (glyph.rows[row][column] == '#')
                    font.sheet.FillRect(x0 + column * scale, y0 + row * scale, scale, scale,
                                        {255, 255, 255, 255});
        // Every entry after the first is preceded by ", ", so no list gets a leading comma.
        const std::string separator = i ? ", " : "";
        // A quote inside quotes is the glyph itself: the list reads the
        // character after an opening quote whatever it is.
        chars += separator + (glyph.c == '\'' ? "'''" : std::string("'") + glyph.c + "'");
        // The advance is one art column wider than the glyph, giving (5 + 1) * 2 = 12 pixels at
        // scale 2.
        widths += separator + std::to_string((kArtWidth + 1) * scale);
        // Rectangles are written as (x,y,width,height) and cover only the inked area, not the
        // border; at scale 2 that is 10 x 14.
        rects += separator + "(" + std::to_string(x0) + "," + std::to_string(y0) + "," +
                 std::to_string(kArtWidth * scale) + "," + std::to_string(kArtHeight * scale) + ")";
        offsets += separator + "(0, 0)";
        // The lower-case entry follows its capital directly and repeats the capital's width,
        // rectangle and offset, so all four lists stay the same length.
        if (glyph.c >= 'A' && glyph.c <= 'Z') {
            chars += std::string(", '") + char(glyph.c - 'A' + 'a') + "'";
            widths += ", " + std::to_string((kArtWidth + 1) * scale);
            rects += ", (" + std::to_string(x0) + "," + std::to_string(y0) + "," +
                     std::to_string(kArtWidth * scale) + "," + std::to_string(kArtHeight * scale) + ")";
            offsets += ", (0, 0)";
        }
    }
    // The ascent is the full glyph height, so glyphs sit entirely above the baseline; the same
    // value serves as the point size.
    const int ascent = kArtHeight * scale;
    // The sheet name is quoted in LayerSetImage, and the line-spacing offset is 2 * scale, for
    // example 4 at scale 2.
    font.descriptor = "Define CharList\n" + List(chars) + "\n" +                 //
                      "Define WidthList\n" + List(widths) +                      //
                      "Define RectList\n" + List(rects) +                        //
                      "Define OffsetList\n" + List(offsets) +                    //
                      "CreateLayer               Main;\n" +                      //
                      "LayerSetImage Main '" + sheetName + "';\n" +              //
                      "LayerSetAscent Main " + std::to_string(ascent) + ";\n" +  //
                      "LayerSetAscentPadding Main 0;\n" +                        //
                      "LineSpacingOffset Main " + std::to_string(2 * scale) + ";\n" +
                      "LayerSetPointSize Main " + std::to_string(ascent) + ";\n";
    return font;
}

}  // namespace DataGen
