/*
 * Draws the menu screens' placeholder pictures in memory, writes them as PNG files, then writes
 * one WAV click. Framed, Ticked and Arrow build canvases from the colours below, while the button
 * faces, backgrounds and button colours come from PlaceholderArt and Palette. WriteMenuArt makes
 * the two folders first and builds the whole table of pictures before writing any of them. It then
 * writes them in table order and stops at the first failure, leaving earlier files in place.
 */
#include "tools/datagen/MenuArt.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "tools/datagen/Palette.h"
#include "tools/datagen/PlaceholderArt.h"
#include "tools/tonegen/ToneWriter.h"

namespace fs = std::filesystem;

namespace DataGen {

namespace {

// Colours used only by the pictures drawn here; rows, levels and stages each have a plain and a
// checked face, and the checked rows and levels share one value.
constexpr Rgba kPanelFace{244, 232, 204, 255};
constexpr Rgba kPanelBorder{96, 64, 32, 255};
constexpr Rgba kBoxFace{255, 250, 236, 255};
constexpr Rgba kTick{40, 140, 60, 255};
constexpr Rgba kRowFace{226, 214, 186, 255};
constexpr Rgba kRowChecked{250, 206, 120, 255};
constexpr Rgba kLevelFace{120, 170, 210, 255};
constexpr Rgba kLevelChecked{250, 206, 120, 255};
constexpr Rgba kBarFill{80, 190, 90, 255};
constexpr Rgba kSlideTwo{96, 40, 64, 255};
// Locked buttons: greyed faces and borders, plainly not the open ones.
constexpr Rgba kLockedFace{168, 164, 156, 255};
constexpr Rgba kLockedBorder{112, 108, 100, 255};

// A filled rectangle with a border of `border` pixels.
Canvas Framed(int width, int height, Rgba face, Rgba edge, int border) {
    // The canvas starts in the edge colour and the face is painted over its inside, so the border
    // is whatever the face leaves uncovered; Framed(40, 40, ..., 3) gives a 34 x 34 face at (3, 3)
    // inside a three-pixel ring.
    Canvas canvas(width, height, edge);
    canvas.FillRect(border, border, width - 2 * border, height - 2 * border, face);
    return canvas;
}

// A box with a tick: two strokes from the lower left up to the right.
Canvas Ticked(int side, Rgba face = kBoxFace, Rgba edge = kPanelBorder, Rgba tick = kTick) {
    Canvas canvas = Framed(side, side, face, edge, 3);
    // For side 40 the stroke is 5, and the first stroke runs over x 8 to 19 while its centre y
    // grows from 20 to 31; each step is a 5 x 10 block centred on that y.
    const int stroke = side / 8;
    for (int x = side / 5; x < side / 2; ++x) {
        const int y = side / 2 + (x - side / 5);
        canvas.FillRect(x, y - stroke, stroke, stroke * 2, tick);
    }
    // For side 40 the second stroke covers x 20 to 31, starting at y 32 and losing 3 rows for
    // every 2 columns to end at y 16, so it is longer and steeper than the first.
    for (int x = side / 2; x < side * 4 / 5; ++x) {
        const int y = side / 2 + (side / 2 - side / 5) - (x - side / 2) * 3 / 2;
        canvas.FillRect(x, y - stroke, stroke, stroke * 2, tick);
    }
    return canvas;
}

// A wedge pointing right, for the arrows between levels on the map.
Canvas Arrow(Rgba colour) {
    // Pixels the wedge does not cover keep whatever the two-argument Canvas constructor gives
    // them.
    Canvas canvas(48, 32);
    for (int y = 0; y < 32; ++y) {
        // Rows 0 and 31 reach 0 pixels and rows 15 and 16 reach 45; every row further from the
        // middle loses 3, so the point sits at the right on the middle two rows.
        const int reach = 48 - 3 * (y < 16 ? 16 - y : y - 15);
        canvas.FillRect(0, y, reach, 1, colour);
    }
    return canvas;
}

// A short click: a falling pair of tones.
std::string ClickSound() {
    constexpr uint32_t kRate = 22050;
    // Both tones come from the same call with only the pitch changed, and 660 Hz is appended after
    // 880 Hz, so the pitch falls; kRate / 40 is 551 by integer division.
    std::vector<int16_t> samples = ToneWriter::Tone(880.0, kRate, kRate / 40, 1, 9000);
    const std::vector<int16_t> low = ToneWriter::Tone(660.0, kRate, kRate / 40, 1, 9000);
    samples.insert(samples.end(), low.begin(), low.end());
    // Encoded at the same 22050 rate the tones were made for, so they play at their pitch.
    return ToneWriter::EncodeWav(samples, 1, kRate);
}

}  // namespace

bool WriteMenuArt(const std::string& rootText) {
    const fs::path root = rootText;
    std::error_code error;
    // When a folder already exists, create_directories leaves the error clear, so a rerun over the
    // same root passes.
    for (const char* folder : {"images/menu", "sounds"}) {
        fs::create_directories(root / folder, error);
        if (error) {
            std::fprintf(stderr, "datagen: cannot make %s\n", (root / folder).c_str());
            return false;
        }
    }
    // Every canvas is built here, before the first write. ProgressFrame is 608 x 32 with a 3-pixel
    // border and a transparent face, which leaves 602 x 26 inside, room for the 600 x 24
    // ProgressBar.
    const struct {
        const char* path;
        Canvas picture;
    } pictures[] = {
        {"images/menu/Panel.png", Framed(720, 520, kPanelFace, kPanelBorder, 6)},
        {"images/menu/PanelSmall.png", Framed(560, 300, kPanelFace, kPanelBorder, 6)},
        {"images/menu/CheckBox.png", Framed(40, 40, kBoxFace, kPanelBorder, 3)},
        {"images/menu/CheckBoxChecked.png", Ticked(40)},
        {"images/menu/CheckBoxDisabled.png", Framed(40, 40, kLockedFace, kLockedBorder, 3)},
        {"images/menu/CheckBoxCheckedDisabled.png",
         Ticked(40, kLockedFace, kLockedBorder, kLockedBorder)},
        {"images/menu/Slot.png", Framed(680, 44, kRowFace, kPanelBorder, 2)},
        {"images/menu/SlotChecked.png", Framed(680, 44, kRowChecked, kPanelBorder, 2)},
        // The profile list: a row holds the longest name the creation
        // dialog accepts beside the stage and the points.
        {"images/menu/PanelWide.png", Framed(960, 520, kPanelFace, kPanelBorder, 6)},
        {"images/menu/SlotWide.png", Framed(920, 44, kRowFace, kPanelBorder, 2)},
        {"images/menu/SlotWideChecked.png", Framed(920, 44, kRowChecked, kPanelBorder, 2)},
        {"images/menu/Level.png", Framed(150, 100, kLevelFace, kPanelBorder, 4)},
        {"images/menu/LevelChecked.png", Framed(150, 100, kLevelChecked, kPanelBorder, 4)},
        {"images/menu/LevelDisabled.png", Framed(150, 100, kLockedFace, kLockedBorder, 4)},
        {"images/menu/Stage.png", Framed(72, 56, kButtonNormal, kButtonBorder, 3)},
        {"images/menu/StageChecked.png", Framed(72, 56, kButtonOver, kTick, 5)},
        {"images/menu/StageDisabled.png", Framed(72, 56, kLockedFace, kLockedBorder, 3)},
        {"images/menu/ArrowDisabled.png", Arrow({150, 150, 150, 255})},
        {"images/menu/ArrowEnabled.png", Arrow(kTick)},
        {"images/menu/ProgressFrame.png", Framed(608, 32, {0, 0, 0, 0}, kAccentColour, 3)},
        {"images/menu/ProgressBar.png", Canvas(600, 24, kBarFill)},
        {"images/menu/ProgressMarker.png", Framed(16, 40, kAccentColour, kButtonBorder, 2)},
        {"images/menu/SliderTrack.png", Framed(400, 10, kRowFace, kPanelBorder, 2)},
        {"images/menu/SliderKnob.png", Framed(24, 40, kButtonNormal, kButtonBorder, 3)},
        {"images/menu/TipFrame.png", Framed(400, 110, kBoxFace, kPanelBorder, 3)},
        {"images/menu/SmallButton.png", Framed(180, 52, kButtonNormal, kButtonBorder, 3)},
        {"images/menu/SmallButtonOver.png", Framed(180, 52, kButtonOver, kButtonBorder, 3)},
        {"images/menu/SmallButtonPress.png", Framed(180, 52, kButtonPress, kButtonBorder, 3)},
        {"images/menu/SmallButtonDisabled.png", Framed(180, 52, kLockedFace, kLockedBorder, 3)},
        {"images/menu/ButtonDisabled.png", ButtonFace(kLockedFace)},
        {"images/menu/IntroSlide.png", Background(kSlideTwo)},
        // White: the intro tints it black for its fader and background.
        {"images/menu/Blank.png", Canvas(kScreenWidth, kScreenHeight, {255, 255, 255, 255})},
    };
    // Files are written in table order, and a failure stops the run with the earlier files already
    // on disk.
    for (const auto& picture : pictures) {
        if (!WritePng((root / picture.path).string(), picture.picture)) {
            std::fprintf(stderr, "datagen: cannot write %s\n", picture.path);
            return false;
        }
    }
    const std::string click = ClickSound();
    // trunc replaces a click left by an earlier run, and binary keeps the WAV bytes unchanged on
    // every platform.
    std::ofstream out(root / "sounds/MenuClick.wav", std::ios::binary | std::ios::trunc);
    out.write(click.data(), static_cast<std::streamsize>(click.size()));
    // A stream that failed to open or to write tests false after flush, so both cases are reported
    // here.
    if (!out.flush()) {
        std::fprintf(stderr, "datagen: cannot write the menu click\n");
        return false;
    }
    return true;
}

}  // namespace DataGen
