/*
 * Draws the shared placeholder pictures: full-screen backgrounds, rounded button faces and two
 * outlined cursors, each on a Canvas that WritePng turns into RGBA bytes for PngWriter. Each
 * cursor describes its shape as a predicate, and OutlinedShape turns that into fill and outline.
 * The button uses InsideRoundedRect twice, once for its outer shape and once for its face.
 */
#include "tools/datagen/PlaceholderArt.h"

#include "tools/datagen/Palette.h"
#include "tools/pngwriter/PngWriter.h"

namespace DataGen {

namespace {

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kWhite{255, 255, 255, 255};

bool InsideRoundedRect(int x, int y, int width, int height, int radius) {
    // The point is clamped into the rectangle shrunk by the radius and must lie within the radius
    // of that clamped point. For 256 x 64 with radius 14, (0, 0) is 14, 14 away, and 392 > 196
    // cuts the corner; (0, 32) is exactly 14 away and inside.
    const int cx = x < radius ? radius : (x >= width - radius ? width - radius - 1 : x);
    const int cy = y < radius ? radius : (y >= height - radius ? height - radius - 1 : y);
    const int dx = x - cx;
    const int dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

// Outlined shape: `inside` marks the filled pixels; every filled pixel next
// to an empty one is drawn in the outline colour.
template <typename Inside>
Canvas OutlinedShape(int side, Inside inside, Rgba fill, Rgba outline) {
    Canvas canvas(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            if (!inside(x, y)) continue;
            // Neighbours are tested even off the canvas, at -1 or side, so the predicate must
            // answer there. A filled pixel on the canvas border becomes outline when the predicate
            // says no for its off-canvas neighbour, as both cursors do for negative coordinates.
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            canvas.Set(x, y, edge ? outline : fill);
        }
    return canvas;
}

}  // namespace

std::vector<uint8_t> Canvas::Bytes() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(mPixels.size() * 4);
    // Four bytes a pixel, in red, green, blue, alpha order, following the order of mPixels.
    for (const Rgba& p : mPixels) bytes.insert(bytes.end(), {p.r, p.g, p.b, p.a});
    return bytes;
}

bool WritePng(const std::string& path, const Canvas& canvas) {
    return PngWriter::WritePng(path, canvas.Width(), canvas.Height(), canvas.Bytes(), true);
}

Canvas Background(Rgba colour) {
    Canvas canvas(kScreenWidth, kScreenHeight, colour);
    // Two 8-pixel lines, rows 256 to 263 and 504 to 511 of 768, bound the middle third.
    canvas.FillRect(0, kScreenHeight / 3, kScreenWidth, 8, kAccentColour);
    canvas.FillRect(0, 2 * kScreenHeight / 3 - 8, kScreenWidth, 8, kAccentColour);
    return canvas;
}

Canvas ButtonFace(Rgba face) {
    constexpr int kRadius = 14;
    constexpr int kBorder = 3;
    Canvas canvas(kButtonWidth, kButtonHeight);
    for (int y = 0; y < kButtonHeight; ++y)
        for (int x = 0; x < kButtonWidth; ++x) {
            if (!InsideRoundedRect(x, y, kButtonWidth, kButtonHeight, kRadius)) continue;
            // A pixel is face only when it also lies in the rounded rectangle inset by 3 with
            // radius 11; otherwise it is the 3-pixel border, and pixels outside the outer shape
            // are never set.
            const bool inner =
                x >= kBorder && y >= kBorder &&
                InsideRoundedRect(x - kBorder, y - kBorder, kButtonWidth - 2 * kBorder,
                                  kButtonHeight - 2 * kBorder, kRadius - kBorder);
            canvas.Set(x, y, inner ? face : kButtonBorder);
        }
    return canvas;
}

Canvas ArrowCursor() {
    // A right triangle from the tip (0, 0) down to a base, with a short tail.
    auto inside = [](int x, int y) {
        if (x < 0 || y < 0) return false;
        // The head widens by 2 pixels every 3 rows, from 1 pixel at the tip to 13 at row 19. The
        // tail is a 4-pixel strip, slanting right by one every 3 rows, from row 14 to 27.
        const bool head = y < 20 && x <= y * 2 / 3;
        const bool tail = y >= 14 && y < 28 && x >= 5 + (y - 14) / 3 && x <= 8 + (y - 14) / 3;
        return head || tail;
    };
    return OutlinedShape(32, inside, kWhite, kBlack);
}

Canvas HandCursor() {
    // A pointing finger from (10, 0) over a rounded palm.
    auto inside = [](int x, int y) {
        if (x < 0 || y < 0 || x >= 32 || y >= 32) return false;
        const bool finger = x >= 8 && x <= 13 && y <= 16;
        // The palm is a 22 x 18 rounded rectangle with radius 6 at (4, 12), covering x 4 to 25 and
        // y 12 to 29; the finger, x 8 to 13 and y 0 to 16, joins it from above.
        const bool palm = InsideRoundedRect(x - 4, y - 12, 22, 18, 6) && x >= 4 && y >= 12;
        return finger || palm;
    };
    return OutlinedShape(32, inside, kWhite, kBlack);
}

}  // namespace DataGen
