#include "tools/datagen/SampleMusic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tools/datagen/FileBytes.h"
#include "tools/tonegen/ToneWriter.h"

namespace fs = std::filesystem;

namespace DataGen {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Vorbis quality (-0.1 ... 1): tones need little, and the pak stays small.
constexpr float kOggQuality = 0.0f;

double Hertz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Numbers drawn the same way on every machine (a plain linear congruential
// generator; the standard engines' distributions differ between libraries).
class Draw {
public:
    explicit Draw(uint32_t seed) : mState(seed * 2654435761u + 1u) {}
    int Below(int n) {
        mState = mState * 1664525u + 1013904223u;
        return int((mState >> 8) % uint32_t(n));
    }

private:
    uint32_t mState;
};

struct Voice {
    double attack;   // seconds to full level
    double decay;    // seconds for the level to fall by e; 0: held
    double release;  // seconds to silence at the note's end
    double second;   // level of the second harmonic
};

constexpr Voice kPad{0.35, 0.0, 0.4, 0.2};
constexpr Voice kBass{0.01, 0.6, 0.05, 0.3};
constexpr Voice kLead{0.015, 0.9, 0.05, 0.0};

// Adds one note; it starts at its first sample with phase 0 and is silent
// again at its last, so notes join without clicks. The sine turns by a fixed
// rotation a sample and the decay shrinks by a fixed factor, which keeps the
// build's data step fast even in the sanitizer build.
void AddNote(std::vector<double>& out, const Voice& voice, double hz, size_t start, size_t frames,
             double level) {
    const double rate = kMusicRate;
    const size_t end = std::min(out.size(), start + frames);
    const double turnCos = std::cos(kTwoPi * hz / rate);
    const double turnSin = std::sin(kTwoPi * hz / rate);
    const double shrink = voice.decay > 0.0 ? std::exp(-1.0 / (voice.decay * rate)) : 1.0;
    double c = 1.0, s = 0.0, decay = 1.0;
    for (size_t i = start; i < end; ++i) {
        const double t = double(i - start) / rate;
        const double left = double(end - 1 - i) / rate;
        double envelope = std::min(1.0, t / voice.attack) * std::min(1.0, left / voice.release);
        if (voice.decay > 0.0) envelope *= 0.35 + 0.65 * decay;
        // sin(2x) = 2 sin(x) cos(x).
        out[i] += level * envelope * (s + voice.second * 2.0 * s * c);
        const double next = c * turnCos - s * turnSin;
        s = s * turnCos + c * turnSin;
        c = next;
        decay *= shrink;
    }
}

// The index in the scale of the pitch nearest to `midi`.
int Nearest(const std::vector<int>& scale, int midi) {
    int best = 0;
    for (int i = 1; i < int(scale.size()); ++i)
        if (std::abs(scale[i] - midi) < std::abs(scale[best] - midi)) best = i;
    return best;
}

// A chord tone of the bar's chord within the scale near index `at`.
int ChordToneNear(const std::vector<int>& scale, const std::vector<int>& chord, int at) {
    int best = at;
    int distance = 1 << 30;
    for (int i = 0; i < int(scale.size()); ++i)
        for (int note : chord)
            if ((scale[i] - note) % 12 == 0 && std::abs(i - at) < distance) {
                best = i;
                distance = std::abs(i - at);
            }
    return best;
}

struct MelodyNote {
    int scaleIndex;  // -1: a rest
    int steps;       // length in melody steps
};

// One four-bar phrase: a walk over the scale by small steps, chord tones on
// the strong beats, a few rests, and its last note held to the bar's end.
std::vector<MelodyNote> Phrase(const Piece& piece, int firstBar, uint32_t seed, bool closing) {
    Draw draw(seed);
    const int stepsPerBar = piece.beatsPerBar * piece.notesPerBeat;
    std::vector<MelodyNote> notes;
    int at = int(piece.scale.size()) / 2;
    for (int bar = 0; bar < 4; ++bar) {
        const std::vector<int>& chord = piece.chords[(firstBar + bar) % piece.chords.size()];
        for (int step = 0; step < stepsPerBar;) {
            if (bar == 3 && step >= stepsPerBar / 2) {
                // The phrase rests on a chord tone; the piece's last on the root.
                at = closing ? Nearest(piece.scale, chord[0] + 24)
                             : ChordToneNear(piece.scale, chord, at);
                notes.push_back({at, stepsPerBar - step});
                break;
            }
            const bool strong =
                step % piece.notesPerBeat == 0 && (step / piece.notesPerBeat) % 2 == 0;
            at = std::clamp(at + draw.Below(5) - 2, 0, int(piece.scale.size()) - 1);
            if (strong) at = ChordToneNear(piece.scale, chord, at);
            const int length = strong && draw.Below(3) == 0 ? 2 : 1;
            const bool rest = !strong && draw.Below(6) == 0;
            notes.push_back({rest ? -1 : at, std::min(length, stepsPerBar - step)});
            step += notes.back().steps;
        }
    }
    return notes;
}

std::vector<int16_t> ToSamples(const std::vector<double>& mix) {
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        out[i] = int16_t(std::lround(std::clamp(mix[i], -32767.0, 32767.0)));
    return out;
}

bool WriteOgg(const fs::path& path, const Piece& piece) {
    return WriteBytes(path, ToneWriter::EncodeOgg(Render(piece), 1, kMusicRate, kOggQuality));
}

}  // namespace

std::vector<int16_t> Render(const Piece& piece) {
    const double beat = 60.0 / piece.beatsPerMinute;
    const size_t barFrames = size_t(std::lround(beat * piece.beatsPerBar * kMusicRate));
    const size_t stepFrames = barFrames / size_t(piece.beatsPerBar * piece.notesPerBeat);
    const size_t beatFrames = barFrames / size_t(piece.beatsPerBar);
    std::vector<double> mix(barFrames * size_t(piece.bars), 0.0);
    for (int bar = 0; bar < piece.bars; ++bar) {
        const std::vector<int>& chord = piece.chords[size_t(bar) % piece.chords.size()];
        const size_t start = size_t(bar) * barFrames;
        for (int note : chord) AddNote(mix, kPad, Hertz(note), start, barFrames, 700.0);
        // The root below, on the bar's first beat and half way through.
        const int half = piece.beatsPerBar / 2 > 0 ? piece.beatsPerBar / 2 : 1;
        for (int b = 0; b < piece.beatsPerBar; b += half)
            AddNote(mix, kBass, Hertz(chord[0] - 12), start + size_t(b) * beatFrames,
                    size_t(std::min(half, piece.beatsPerBar - b)) * beatFrames, 1300.0);
    }
    for (int first = 0; first < piece.bars; first += 4) {
        // Phrases A B A C ...: the tune comes back every other phrase.
        const uint32_t seed = piece.seed + uint32_t(first % 8 == 0 ? 0 : first);
        size_t at = size_t(first) * barFrames;
        for (const MelodyNote& note : Phrase(piece, first, seed, first + 4 >= piece.bars)) {
            const size_t frames = size_t(note.steps) * stepFrames;
            if (note.scaleIndex >= 0)
                AddNote(mix, kLead, Hertz(piece.scale[size_t(note.scaleIndex)]), at, frames,
                        2000.0);
            at += frames;
        }
    }
    return ToSamples(mix);
}

bool WriteSampleMusic(const fs::path& root) {
    // The menu: C major, calm, a note a beat.
    const Piece menu{96,
                     4,
                     16,
                     1,
                     {{48, 52, 55}, {45, 48, 52}, {41, 45, 48}, {43, 47, 50}},
                     {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79},
                     7};
    // The cutscenes: A minor in three, slower.
    const Piece cutscene{72,
                         3,
                         16,
                         1,
                         {{45, 48, 52}, {41, 45, 48}, {48, 52, 55}, {40, 44, 47}},
                         {57, 59, 60, 62, 64, 65, 68, 69, 71, 72, 74, 76},
                         21};
    // The stages: E-flat major, brisker, two notes a beat. Its melody stays
    // below 630 Hz, under the pitches of the short sound effects.
    const Piece stage{120,
                      4,
                      20,
                      2,
                      {{51, 55, 58}, {48, 51, 55}, {44, 48, 51}, {46, 50, 53}},
                      {58, 60, 62, 63, 65, 67, 68, 70, 72, 74, 75},
                      33};
    const struct {
        const char* file;
        const Piece& piece;
    } tracks[] = {
        {"music/Menu.ogg", menu}, {"music/Cutscene.ogg", cutscene}, {"music/Level.ogg", stage}};
    std::error_code error;
    fs::create_directories(root / "music", error);
    for (const auto& track : tracks)
        if (error || !WriteOgg(root / track.file, track.piece)) {
            std::fprintf(stderr, "datagen: cannot write %s\n", track.file);
            return false;
        }
    return true;
}

}  // namespace DataGen
