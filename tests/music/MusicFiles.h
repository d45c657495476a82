#pragma once
// Generated music files and what a plain decoder makes of them: the
// reference the stand-in's streams are held to. Every file is made here.
#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/tonegen/ToneWriter.h"

namespace MusicTest {

enum class Format { Ogg, Mp3 };

inline const char* Extension(Format format) {
    return format == Format::Ogg ? ".ogg" : ".mp3";
}

// A sine tone of `frames` frames as a file of that format.
inline std::string ToneFile(Format format, double hz, long rate, size_t frames, int channels) {
    const auto samples = ToneWriter::Tone(hz, static_cast<uint32_t>(rate), frames, channels, 12000);
    return format == Format::Ogg ? ToneWriter::EncodeOgg(samples, channels, rate)
                                 : ToneWriter::EncodeMp3(samples, channels, rate);
}

// The whole file decoded straight by libvorbisfile or libmpg123 (gapless),
// 16-bit interleaved; empty when it does not open.
inline std::vector<int16_t> DirectDecode(Format format, const std::string& path) {
    std::vector<int16_t> samples;
    char buffer[8192];
    if (format == Format::Ogg) {
        OggVorbis_File vorbis;
        if (ov_fopen(path.c_str(), &vorbis) != 0) return samples;
        int link = 0;
        long got;
        while ((got = ov_read(&vorbis, buffer, sizeof buffer, 0, 2, 1, &link)) > 0)
            samples.insert(samples.end(), reinterpret_cast<int16_t*>(buffer),
                           reinterpret_cast<int16_t*>(buffer + got));
        ov_clear(&vorbis);
        return samples;
    }
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
    if (mpg123_open(handle, path.c_str()) == MPG123_OK) {
        // The library's own choice of output: 16-bit samples.
        size_t done = 0;
        int result;
        do {
            result =
                mpg123_read(handle, reinterpret_cast<unsigned char*>(buffer), sizeof buffer, &done);
            samples.insert(samples.end(), reinterpret_cast<int16_t*>(buffer),
                           reinterpret_cast<int16_t*>(buffer + done));
        } while (result == MPG123_OK || result == MPG123_NEW_FORMAT);
        mpg123_close(handle);
    }
    mpg123_delete(handle);
    return samples;
}

}  // namespace MusicTest
