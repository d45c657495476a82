#pragma once
// Generated sounds and their files: sine tones as 16-bit samples, written as
// PCM WAV, 8-bit linear AU, Ogg Vorbis or MP3. Used by the tone generator and
// by the tests' fixtures.
#include <cstdint>
#include <string>
#include <vector>

namespace ToneWriter {

// `frames` frames of a sine of `hz`, the same on every channel, interleaved.
std::vector<int16_t> Tone(double hz, uint32_t rate, size_t frames, int channels = 1,
                          double amplitude = 16000);

std::string EncodeWav(const std::vector<int16_t>& samples, int channels, uint32_t rate);
// 8-bit linear (signed) AU: the top byte of each sample.
std::string EncodeAu(const std::vector<int16_t>& samples, int channels, uint32_t rate);
// Quality as Vorbis gives it, from -0.1 (smallest) to 1.
std::string EncodeOgg(const std::vector<int16_t>& samples, int channels, long rate,
                      float quality = 0.4f);
// With an info tag, so that gapless decoders give back exactly the frames
// encoded. The rate must be one MP3 has (8 to 48 kHz).
std::string EncodeMp3(const std::vector<int16_t>& samples, int channels, long rate);

}  // namespace ToneWriter
