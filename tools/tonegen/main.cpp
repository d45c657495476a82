// tonegen <file.wav|file.au|file.ogg|file.mp3> [hz] [seconds] [rate] [channels]:
// writes a sine tone (default 440 Hz, 0.5 s, 22050 Hz, mono) as a sound
// effect the sound manager reads, or as music.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tools/tonegen/ToneWriter.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: tonegen <file.wav|file.au|file.ogg|file.mp3> [hz] [seconds] [rate] "
                     "[channels]\n");
        return 2;
    }
    const std::string path = argv[1];
    // atof and the other parsers return 0 for text they cannot read, so such input fails the range
    // check below.
    const double hz = argc > 2 ? std::atof(argv[2]) : 440.0;
    const double seconds = argc > 3 ? std::atof(argv[3]) : 0.5;
    const long rate = argc > 4 ? std::atol(argv[4]) : 22050;
    const int channels = argc > 5 ? std::atoi(argv[5]) : 1;
    if (hz <= 0 || seconds <= 0 || seconds > 60 || rate < 100 || rate > 200000 ||
        (channels != 1 && channels != 2)) {
        std::fprintf(stderr, "tonegen: bad tone\n");
        return 2;
    }
    // The frame count is truncated, so 0.5 s at 22050 Hz gives 11025 frames.
    const auto frames = static_cast<size_t>(seconds * static_cast<double>(rate));
    const auto samples = ToneWriter::Tone(hz, static_cast<uint32_t>(rate), frames, channels);
    // The extension is whatever follows the last dot, and a path of 4 characters or fewer, such as
    // "a.au", gets an empty one and is rejected.
    const std::string extension = path.size() > 4 ? path.substr(path.rfind('.') + 1) : "";
    std::string bytes;
    if (extension == "wav")
        bytes = ToneWriter::EncodeWav(samples, channels, static_cast<uint32_t>(rate));
    else if (extension == "au")
        bytes = ToneWriter::EncodeAu(samples, channels, static_cast<uint32_t>(rate));
    else if (extension == "ogg")
        bytes = ToneWriter::EncodeOgg(samples, channels, rate);
    else if (extension == "mp3" && rate >= 8000 && rate <= 48000)
        bytes = ToneWriter::EncodeMp3(samples, channels, rate);
    else {
        std::fprintf(stderr,
                     "tonegen: the file must end in .wav, .au, .ogg or .mp3 (8 to 48 kHz)\n");
        return 2;
    }
    // An existing file is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream state reflects both a failed open and a failed write.
    if (!out) {
        std::fprintf(stderr, "tonegen: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}
