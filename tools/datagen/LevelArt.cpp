/*
 * Generates placeholder level art, sounds and particle definitions under a root folder. Pictures
 * are made by passing inside-tests for discs and rounded rectangles to Shape, which paints the
 * interior and a one-pixel outline. LevelPictures gathers every picture as a relative path and
 * canvas. WriteLevelArt first creates the folders, then writes the PNGs, a soft particle dot, the
 * WAV blips built by Effect and the particle XML built from Burst settings. It stops at the first
 * failure and returns false, printing a message to stderr for most failures.
 */
#include "tools/datagen/LevelArt.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "resources/particles/ParticleInfoFile.h"
#include "resources/particles/TParticleSystemInfo.h"
#include "tools/datagen/Canvas.h"
#include "tools/datagen/FileBytes.h"
#include "tools/tonegen/ToneWriter.h"

namespace fs = std::filesystem;

namespace DataGen {

namespace {

using Inside = std::function<bool(int, int)>;

// kInk is the dark outline used for several free-standing shapes.
constexpr Rgba kInk{32, 40, 56, 255};
constexpr Rgba kWhite{250, 250, 250, 255};
constexpr Rgba kClear{0, 0, 0, 0};

// Each colour channel is promoted to int before delta is added and is then clamped to 0..255, so
// 200 + 90 gives 255 rather than wrapping; alpha is kept as it is.
Rgba Shade(Rgba c, int delta) {
    auto channel = [delta](uint8_t v) { return uint8_t(std::max(0, std::min(255, v + delta))); };
    return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

// The point is clamped into the rectangle shrunk by radius on every side, and the pixel counts as
// inside when it lies within radius of that clamped point. Pixels away from the corners clamp to
// themselves and give distance 0. For example, with left = top = 0 and radius 6, the corner (0,0)
// clamps to (6,6); 72 > 36, so the corner is cut.
bool InRoundRect(int x, int y, int left, int top, int width, int height, int radius) {
    if (x < left || y < top || x >= left + width || y >= top + height) return false;
    const int cx = std::max(left + radius, std::min(x, left + width - radius - 1));
    const int cy = std::max(top + radius, std::min(y, top + height - radius - 1));
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// The boundary counts as inside because the test uses <=.
bool InDisc(int x, int y, int cx, int cy, int r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Pixels inside the shape in the fill colour, those on its edge in the
// outline colour; the rest stays transparent (the hit map's holes).
Canvas Shape(int width, int height, const Inside& inside, Rgba fill, Rgba outline) {
    // The canvas starts transparent, and pixels outside the shape are never touched.
    Canvas canvas(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!inside(x, y)) continue;
            // Neighbours off the canvas are still asked, and the predicates answer false there, so
            // a shape that reaches the border gets outline along it. Only the four direct
            // neighbours are checked, so the outline is one pixel thick.
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            canvas.Set(x, y, edge ? outline : fill);
        }
    return canvas;
}

// The outline is the fill darkened by 90 on each channel.
Canvas Panel(int width, int height, Rgba fill, int radius = 6) {
    return Shape(width, height,
                 [=](int x, int y) { return InRoundRect(x, y, 0, 0, width, height, radius); },
                 fill, Shade(fill, -90));
}

// A standing figure 40 x 80: head, body and legs; its feet at the bottom.
Canvas Figure(Rgba body, Rgba head) {
    // Head disc at (20,11) with radius 10, body from y 22 to 67, and two 8-pixel-wide legs from y
    // 64 to 79 that overlap the body and reach the last row.
    auto inside = [](int x, int y) {
        return InDisc(x, y, 20, 11, 10) || InRoundRect(x, y, 6, 22, 28, 46, 6) ||
               InRoundRect(x, y, 10, 64, 8, 16, 2) || InRoundRect(x, y, 22, 64, 8, 16, 2);
    };
    Canvas canvas = Shape(40, 80, inside, body, Shade(body, -100));
    // The face repaints a disc of radius 8 inside the head, leaving a two-pixel ring of body
    // colour plus the outline around it. The loop bounds cover that disc's pixels (x 12..28, y
    // 3..19).
    for (int y = 2; y < 21; ++y)
        for (int x = 11; x < 30; ++x)
            if (InDisc(x, y, 20, 11, 8)) canvas.Set(x, y, head);
    return canvas;
}

// A disc icon `size` pixels across with a mark that tells kinds of one
// colour family apart.
Canvas Icon(Rgba colour, int mark, int size) {
    // The disc has radius c - 1, so it stays one pixel inside the canvas; at size 24 that is
    // centre 12 and radius 11.
    const int c = size / 2;
    Canvas canvas = Shape(size, size, [c](int x, int y) { return InDisc(x, y, c, c, c - 1); },
                          colour, Shade(colour, -100));
    // mark % 3 picks a centred square, a horizontal bar or a vertical bar. At size 24 the square
    // is 6 x 6 and the bars are 12 x 4 and 4 x 12.
    if (mark % 3 == 0) canvas.FillRect(c - size / 8, c - size / 8, size / 4, size / 4, kWhite);
    if (mark % 3 == 1) canvas.FillRect(c - size / 4, c - 2, size / 2, 4, kWhite);
    if (mark % 3 == 2) canvas.FillRect(c - 2, c - size / 4, 4, size / 2, kWhite);
    return canvas;
}

Canvas Heart(bool half) {
    auto inside = [half](int x, int y) {
        // The half heart keeps columns 0..9, including the centre column, and drops the rest.
        if (half && x > 9) return false;
        const bool lobes = InDisc(x, y, 5, 5, 5) || InDisc(x, y, 13, 5, 5);
        // The point narrows by one column per row: at y = 15 only columns 8..10 remain, while at y
        // = 5 the allowed half-width of 11 is wider than the canvas.
        const bool point = y >= 5 && y < 16 && std::abs(x - 9) <= (16 - y);
        return lobes || point;
    };
    return Shape(19, 16, inside, Rgba{228, 48, 72, 255}, Rgba{120, 16, 32, 255});
}

// A patient's patience: a heart small enough that five of them, in rows of
// three and two, fit above one seat without running into the next seat's.
Canvas PatienceHeart() {
    auto inside = [](int x, int y) {
        const bool lobes = InDisc(x, y, 3, 3, 3) || InDisc(x, y, 8, 3, 3);
        // Doubling x centres the point at 5.5, between columns 5 and 6. At y = 9 only those two
        // columns pass, and at y = 3 the whole width does.
        const bool point = y >= 3 && y < 10 && std::abs(2 * x - 11) <= 2 * (9 - y) + 1;
        return lobes || point;
    };
    return Shape(12, 10, inside, Rgba{228, 48, 72, 255}, Rgba{120, 16, 32, 255});
}

// A wall with the two floors, the street and the elevator shaft.
Canvas LevelBackground(Rgba wall) {
    // The dark band at the top is 46 pixels tall, the same height as HudPanel. Floor strips lie at
    // y 330 and 620, the street from 636, and the shaft at x 928..991 runs from y 236 down to the
    // top of the lower floor.
    Canvas canvas(1024, 768, wall);
    canvas.FillRect(0, 0, 1024, 46, Shade(wall, -40));
    canvas.FillRect(0, 230, 1024, 8, Shade(wall, -60));
    canvas.FillRect(0, 330, 1024, 16, Shade(wall, -80));
    canvas.FillRect(0, 620, 1024, 16, Shade(wall, -80));
    canvas.FillRect(0, 636, 1024, 86, Rgba{70, 72, 78, 255});
    canvas.FillRect(0, 676, 1024, 4, Rgba{220, 220, 120, 255});
    canvas.FillRect(928, 236, 64, 384, Shade(wall, -50));
    // x runs 0, 128, ..., 896, giving eight lighter windows.
    for (int x = 0; x < 1024; x += 128) canvas.FillRect(x + 40, 120, 48, 60, Shade(wall, 40));
    return canvas;
}

// A full-screen picture: a background with a few large shapes.
Canvas Slide(Rgba sky, Rgba ground, Rgba accent, int seed) {
    Canvas canvas(1024, 768, sky);
    canvas.FillRect(0, 520, 1024, 248, ground);
    for (int i = 0; i < 3; ++i) {
        // The three blocks are 300 pixels apart and shift right 40 per seed; for seed 1 the
        // centres are 240, 540 and 840.
        const int cx = 200 + 300 * i + 40 * seed;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                if (InRoundRect(x, y, cx - 90, 300 - 40 * ((i + seed) % 2), 180, 220, 12))
                    canvas.Set(x, y, Shade(accent, 30 * i));
    }
    // The sun's centre moves from x 860 for seed 0 to 560 for seed 1.
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            if (InDisc(x, y, 860 - 300 * seed, 130, 60)) canvas.Set(x, y, Rgba{250, 230, 140, 255});
    return canvas;
}

// path is relative to the output root; WriteLevelArt joins the two.
struct Picture {
    std::string path;
    Canvas canvas;
};

// A kind's position in this list decides its icon colour and mark, so reordering it changes the
// art of every kind after that point.
constexpr const char* kKinds[] = {"MEDICINE",  "SYRINGE",  "CLOTHES", "LAUNDRY",    "CHART",
                                  "SURGERY",   "VISITOR",  "RECEPTION", "LAUNDRYOUT", "FLOWERS",
                                  "PILLS",     "FIRSTAIDKIT", "BUCKET", "ADHD",       "ICECREAM",
                                  "PET",       "HEART",    "HEAL",    "SCREAM"};

std::vector<Picture> LevelPictures() {
    std::vector<Picture> out;
    // The canvas is moved into the vector rather than copied a second time.
    auto add = [&out](const std::string& path, Canvas canvas) {
        out.push_back({path, std::move(canvas)});
    };
    const Rgba walls[] = {{150, 186, 204, 255}, {176, 200, 150, 255}, {214, 186, 150, 255},
                          {190, 166, 210, 255}, {150, 204, 196, 255}};
    // The file names run Background_00 to Background_04; the "0" prefix gives two digits only
    // while level is below 10.
    for (int level = 0; level < 5; ++level)
        add("images/level/Background_0" + std::to_string(level) + ".png",
            LevelBackground(walls[level]));

    Canvas room = Panel(100, 86, Rgba{236, 240, 244, 255}, 4);
    room.FillRect(40, 52, 50, 16, Rgba{120, 160, 220, 255});
    room.FillRect(40, 68, 4, 14, kInk);
    room.FillRect(86, 68, 4, 14, kInk);
    add("images/level/Room.png", room);
    add("images/level/Door.png", Panel(30, 86, Rgba{160, 120, 80, 255}, 2));
    add("images/level/Surgery.png", Panel(150, 92, Rgba{210, 236, 222, 255}, 4));
    add("images/level/Curtain.png", Panel(60, 92, Rgba{120, 190, 160, 200}, 2));
    add("images/level/Elevator.png", Panel(56, 90, Rgba{190, 190, 200, 255}, 3));
    add("images/level/ElevatorDoor.png", Panel(30, 90, Rgba{150, 156, 170, 255}, 2));
    // Two crossing red rectangles draw a cross centred on the panel.
    Canvas ambulance = Panel(160, 64, kWhite, 10);
    ambulance.FillRect(70, 14, 20, 36, Rgba{220, 40, 40, 255});
    ambulance.FillRect(62, 22, 36, 20, Rgba{220, 40, 40, 255});
    add("images/level/Ambulance.png", ambulance);
    add("images/level/Reception.png", Panel(160, 40, Rgba{170, 120, 90, 255}, 4));
    const struct {
        const char* name;
        Rgba colour;
    } supplies[] = {{"Pharmacy", {90, 170, 90, 255}},  {"Chart", {90, 130, 200, 255}},
                    {"Laundry", {200, 200, 230, 255}}, {"Trash", {110, 110, 110, 255}},
                    {"Syringe", {210, 140, 60, 255}}};
    // Each supply panel uses Panel's default radius of 6.
    for (const auto& supply : supplies)
        add(std::string("images/level/Supply") + supply.name + ".png", Panel(56, 70, supply.colour));
    add("images/level/Poster.png", Panel(60, 80, Rgba{250, 210, 90, 255}, 2));

    add("images/level/Nurse.png", Figure({240, 240, 250, 255}, {240, 200, 170, 255}));
    add("images/level/PatientMan.png", Figure({80, 120, 220, 255}, {230, 190, 160, 255}));
    add("images/level/PatientWoman.png", Figure({220, 90, 170, 255}, {240, 200, 170, 255}));
    add("images/level/Paramedic.png", Figure({240, 140, 40, 255}, {220, 180, 150, 255}));
    add("images/level/Doctor.png", Figure({60, 170, 110, 255}, {210, 170, 140, 255}));
    add("images/level/Visitor.png", Figure({140, 140, 150, 255}, {230, 190, 160, 255}));
    add("images/level/Wheelchair.png",
        Shape(40, 36,
              [](int x, int y) {
                  return InDisc(x, y, 12, 24, 11) || InRoundRect(x, y, 4, 4, 30, 14, 3);
              },
              Rgba{100, 100, 120, 255}, kInk));
    add("images/level/Cart.png", Panel(30, 60, Rgba{200, 200, 210, 255}, 3));
    add("images/level/CartBig.png", Panel(34, 80, Rgba{180, 210, 230, 255}, 3));

    for (int i = 0; i < int(sizeof kKinds / sizeof kKinds[0]); ++i) {
        // Each channel is 60 plus a multiple of i taken modulo 180, so it lies in 60..239. Index 0
        // gives (60,60,60) and index 1 gives (127,173,211).
        const Rgba colour{uint8_t(60 + (i * 67) % 180), uint8_t(60 + (i * 113) % 180),
                          uint8_t(60 + (i * 151) % 180), 255};
        add(std::string("images/level/Item") + kKinds[i] + ".png", Icon(colour, i, 24));
        // On the cart: one shelf of 18 pixels, inside the 30 pixels of its width.
        add(std::string("images/level/CartItem") + kKinds[i] + ".png", Icon(colour, i, 16));
    }
    add("images/level/Bubble.png",
        Shape(36, 36,
              [](int x, int y) {
                  // A 36 x 30 balloon with a tail below it that narrows from x 8..13 at y 30 down
                  // to the single column 8 at y 35.
                  return InRoundRect(x, y, 0, 0, 36, 30, 10) || (y >= 30 && x >= 8 && x < 8 + (36 - y));
              },
              kWhite, kInk));
    add("images/level/Heart.png", Heart(false));
    add("images/level/HeartHalf.png", Heart(true));
    add("images/level/PatienceHeart.png", PatienceHeart());
    add("images/level/Progress.png", Panel(40, 6, Rgba{90, 200, 90, 255}, 1));

    add("images/level/Badge.png", Panel(28, 28, Rgba{60, 80, 120, 255}, 8));
    add("images/level/BadgeChecked.png",
        Shape(28, 28, [](int x, int y) { return InDisc(x, y, 22, 6, 5); }, Rgba{80, 200, 80, 255}, kInk));
    add("images/level/BadgeCanceled.png",
        Shape(28, 28, [](int x, int y) { return std::abs(x - y) <= 2 || std::abs(x + y - 27) <= 2; },
              Rgba{220, 50, 50, 255}, Rgba{220, 50, 50, 255}));

    // Alpha 220 leaves the HUD strip slightly see-through.
    add("images/level/HudPanel.png", Canvas(1024, 46, Rgba{30, 40, 60, 220}));
    add("images/level/HudButton.png", Panel(120, 36, Rgba{224, 160, 48, 255}, 10));
    add("images/level/BarTrack.png", Panel(300, 14, Rgba{20, 24, 30, 255}, 4));
    add("images/level/BarTime.png", Panel(300, 14, Rgba{90, 160, 240, 255}, 4));
    add("images/level/BarGoal.png", Panel(300, 14, Rgba{100, 210, 100, 255}, 4));
    add("images/level/BarExpert.png", Panel(300, 14, Rgba{240, 200, 60, 255}, 4));
    add("images/level/EndOfShift.png", Panel(400, 120, Rgba{40, 50, 90, 235}, 16));
    add("images/level/TutorialPanel.png", Panel(620, 130, Rgba{250, 244, 220, 245}, 12));
    add("images/level/ShopEntry.png", Panel(240, 60, Rgba{236, 226, 190, 255}, 10));
    add("images/level/ShopEntryCheck.png", Panel(240, 60, Rgba{150, 150, 150, 255}, 10));

    // The Clinic: the lobby and three looks of each of its items.
    Canvas lobby(1024, 768, Rgba{232, 214, 190, 255});
    lobby.FillRect(0, 480, 1024, 288, Rgba{180, 150, 120, 255});
    lobby.FillRect(0, 600, 1024, 168, Rgba{60, 50, 44, 255});
    add("images/clinic/Background.png", lobby);
    const Rgba looks[] = {{200, 80, 80, 255}, {80, 150, 200, 255}, {120, 190, 90, 255}};
    // n runs "1" to "3". Plants take look (look + 2) % 3 and lamps (look + 1) % 3, so within one
    // look the sofa, plant and lamp differ in colour.
    for (int look = 0; look < 3; ++look) {
        const std::string n = std::to_string(look + 1);
        add("images/clinic/Sofa" + n + ".png", Panel(160, 70, looks[look], 14));
        add("images/clinic/Plant" + n + ".png",
            Shape(60, 110,
                  [look](int x, int y) {
                      // The foliage disc rises by 4 and shrinks by 2 per look: radius 26 at y 40
                      // for look 0, radius 22 at y 32 for look 2.
                      return InRoundRect(x, y, 16, 80, 28, 30, 4) ||
                             InDisc(x, y, 30, 40 - 4 * look, 26 - 2 * look);
                  },
                  Shade(looks[(look + 2) % 3], -20), kInk));
        add("images/clinic/Lamp" + n + ".png",
            Shape(40, 140,
                  [look](int x, int y) {
                      // Lamp parts: a 6-pixel pole, a shade whose top drops 6 pixels per look, and
                      // a base on the bottom 12 rows.
                      return InRoundRect(x, y, 17, 30, 6, 100, 2) ||
                             InRoundRect(x, y, 2, 6 * look, 36, 34, 10) ||
                             InRoundRect(x, y, 8, 128, 24, 12, 3);
                  },
                  Shade(looks[(look + 1) % 3], 30), kInk));
    }
    add("images/clinic/Entry.png", Panel(220, 56, Rgba{250, 236, 200, 255}, 10));
    add("images/clinic/EntryCheck.png", Panel(220, 56, Rgba{160, 156, 150, 255}, 10));
    add("images/clinic/Tooltip.png", Panel(480, 90, Rgba{255, 250, 230, 240}, 10));

    // The cutscenes.
    add("images/cutscene/Backdrop.png", Canvas(1024, 768, Rgba{16, 20, 32, 255}));
    add("images/cutscene/Intro1.png", Slide({120, 170, 230, 255}, {90, 150, 90, 255}, {236, 236, 240, 255}, 0));
    add("images/cutscene/Intro2.png", Slide({90, 130, 200, 255}, {80, 130, 80, 255}, {240, 200, 200, 255}, 1));
    add("images/cutscene/Outro1.png", Slide({230, 160, 110, 255}, {110, 100, 80, 255}, {250, 236, 210, 255}, 0));
    add("images/cutscene/Outro2.png", Slide({60, 50, 110, 255}, {50, 60, 50, 255}, {240, 220, 140, 255}, 1));
    return out;
}

// A short blip: a tone that fades out, or two notes for the longer cues.
std::string Effect(double hz, double seconds, double second = 0.0) {
    constexpr uint32_t kRate = 22050;
    // At 22050 frames a second, 0.3 s gives 6615 frames.
    const size_t frames = size_t(seconds * kRate);
    std::vector<int16_t> samples = ToneWriter::Tone(hz, kRate, frames, 1, 9000);
    if (second > 0.0) {
        const std::vector<int16_t> next = ToneWriter::Tone(second, kRate, frames, 1, 9000);
        // The second note replaces the samples from the middle on, so a two-note cue spends half
        // its length on each note.
        for (size_t i = frames / 2; i < frames; ++i) samples[i] = next[i];
    }
    // A linear fade scales sample i by 1 - i/frames, so the first sample is full and the last is
    // nearly silent.
    for (size_t i = 0; i < frames; ++i)
        samples[i] = int16_t(samples[i] * (1.0 - double(i) / double(frames)));
    return ToneWriter::EncodeWav(samples, 1, kRate);
}

// Each range spans half to all of the given value (60% to all of it for particle life). The spread
// of 2 pi sends particles in every direction, and the two colours split the life evenly.
Particles::TParticleSystemInfo Burst(float emission, float life, Particles::ParticleColor first,
                                     Particles::ParticleColor last, float speed, float gravity) {
    Particles::TParticleSystemInfo info;
    info.mTextureName = "particle.png";
    info.fLifetime = 0.4f;
    info.nEmission = emission;
    info.fParticleLifeMin = life * 0.6f;
    info.fParticleLifeMax = life;
    info.fSpread = 6.2831855f;
    info.fSpeedMin = speed * 0.5f;
    info.fSpeedMax = speed;
    info.fGravityMin = gravity * 0.5f;
    info.fGravityMax = gravity;
    info.fSizeStart = 0.5f;
    info.fSizeEnd = 0.1f;
    info.m_colors[0] = first;
    info.m_colors[1] = last;
    info.m_colTimePeriods[0] = 0.5f;
    info.m_colTimePeriods[1] = 0.5f;
    info.m_colorsActive = 2;
    return info;
}

}  // namespace

bool WriteLevelArt(const fs::path& root) {
    std::error_code error;
    for (const char* folder :
         {"images/level", "images/clinic", "images/cutscene", "sounds", "particles"}) {
        // The error_code overload reports failure instead of throwing; a folder that already
        // exists leaves error clear.
        fs::create_directories(root / folder, error);
        if (error) {
            std::fprintf(stderr, "datagen: cannot make %s\n", (root / folder).c_str());
            return false;
        }
    }
    // Every canvas is built before the first file is written, and the loop stops at the first PNG
    // that cannot be written.
    for (const Picture& picture : LevelPictures())
        if (!WritePng((root / picture.path).string(), picture.canvas)) {
            std::fprintf(stderr, "datagen: cannot write %s\n", picture.path.c_str());
            return false;
        }
    // A soft dot for every particle effect.
    Canvas dot(16, 16, kClear);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The distance is measured from the pixel grid's centre (7.5, 7.5) and scaled so the
            // radius is 8 pixels. Alpha falls linearly, from 232 next to the centre to 0 at the
            // rim, and the corners, which are past the rim, stay clear.
            const double d = std::hypot(x - 7.5, y - 7.5) / 8.0;
            if (d < 1.0) dot.Set(x, y, Rgba{255, 255, 255, uint8_t(255 * (1.0 - d))});
        }
    if (!WritePng((root / "particles/particle.png").string(), dot)) return false;

    const struct {
        const char* file;
        // A second value of 0 makes Effect play a single fading tone.
        double hz, seconds, second;
    } sounds[] = {
        {"NewPatient", 660, 0.3, 880},  {"NewRequest", 990, 0.15, 0},  {"RequestDone", 784, 0.25, 1046},
        {"PatientCured", 523, 0.4, 784}, {"PatientMoved", 440, 0.15, 0}, {"ItemPickUp", 880, 0.1, 0},
        {"ItemDrop", 330, 0.12, 0},     {"UseMop", 220, 0.2, 0},      {"UseTrash", 180, 0.2, 0},
        {"Laundry", 600, 0.2, 500},     {"AddTask", 1200, 0.06, 0},   {"ClearActions", 200, 0.25, 150},
        {"ShiftEnd", 523, 0.6, 1046},   {"ShiftEndFail", 392, 0.6, 262}, {"Fireworks", 1400, 0.3, 700},
        {"BuyUpgrade", 700, 0.3, 1400}, {"Chopper", 90, 0.5, 0},      {"Teleport", 1600, 0.3, 400},
        {"Siren", 750, 0.5, 950},       {"CurtainShow", 500, 0.15, 0}, {"CurtainHide", 450, 0.15, 0},
        {"SingerSings", 587, 0.4, 659}, {"UfoHeals", 1800, 0.4, 900}, {"AirCondBroken", 120, 0.4, 0},
    };
    for (const auto& sound : sounds)
        if (!WriteBytes(root / "sounds" / (std::string(sound.file) + ".wav"),
                        Effect(sound.hz, sound.seconds, sound.second))) {
            std::fprintf(stderr, "datagen: cannot write the sound %s\n", sound.file);
            return false;
        }
    using Particles::ParticleColor;
    const struct {
        const char* file;
        Particles::TParticleSystemInfo info;
    } particles[] = {
        {"Victory", Burst(160, 1.6f, {1, 0.9f, 0.3f, 1}, {1, 1, 1, 0}, 6, 4)},
        {"Fireworks", Burst(200, 1.4f, {1, 0.3f, 0.3f, 1}, {1, 0.8f, 0.2f, 0}, 8, 3)},
        {"Fireworks2", Burst(240, 1.6f, {0.3f, 0.6f, 1, 1}, {0.8f, 0.3f, 1, 0}, 9, 3)},
        {"Love", Burst(60, 1.0f, {1, 0.3f, 0.5f, 1}, {1, 0.6f, 0.8f, 0}, 2, -2)},
        {"BuyUpgrade", Burst(120, 0.8f, {1, 1, 0.5f, 1}, {1, 1, 1, 0}, 5, 0)},
        {"Bubbles", Burst(50, 1.2f, {0.8f, 0.9f, 1, 0.9f}, {1, 1, 1, 0}, 1.5f, -2)},
    };
    for (const auto& particle : particles) {
        std::string bytes;
        // If serialising fails, the short-circuit skips the write, and both failures print the
        // same message.
        if (!Particles::WriteParticleInfoXml(particle.info, bytes) ||
            !WriteBytes(root / "particles" / (std::string(particle.file) + ".xml"), bytes)) {
            std::fprintf(stderr, "datagen: cannot write the particles %s\n", particle.file);
            return false;
        }
    }
    // Reached only when every folder, picture, sound and particle file has been written.
    return true;
}

}  // namespace DataGen
