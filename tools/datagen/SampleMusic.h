#pragma once
// The sample music: three short generated pieces, one for the menus, one for
// the cutscenes and one for the stages, each a melody over a few chords with
// a bass. Each lasts 40 s, so that the music groups' 2-second fades at the
// ends of a track are a small part of it, and ends where it began, so that it
// loops without a click. They play well under the sound effects.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace DataGen {

// One piece: a chord per bar, cycled, and a melody drawn from the scale,
// made the same every time from its seed. Pitches are MIDI note numbers.
struct Piece {
    double beatsPerMinute;
    int beatsPerBar;
    int bars;
    // Notes of the melody per beat: 1 or 2.
    int notesPerBeat;
    std::vector<std::vector<int>> chords;
    std::vector<int> scale;
    uint32_t seed;
};

constexpr uint32_t kMusicRate = 22050;

// The piece as mono 16-bit samples at kMusicRate; the first and the last
// sample are silent and every note ends within the piece.
std::vector<int16_t> Render(const Piece& piece);

// Writes music/Menu.ogg, music/Cutscene.ogg and music/Level.ogg under the
// root; false, with a message on stderr, when a file cannot be written.
bool WriteSampleMusic(const std::filesystem::path& root);

}  // namespace DataGen
