/*
 * Builds sine tones as interleaved 16-bit samples and serializes them into whole files held in
 * strings. WAV gets a little-endian RIFF header and AU a big-endian header, both built by the byte
 * helpers below. Ogg Vorbis goes through libvorbis: the encoder takes float blocks in chunks and
 * yields packets, and libogg gathers those packets into pages appended to the output.
 */
#include "tools/tonegen/ToneWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ToneWriter {

namespace {

void Append(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// The low byte comes first, so Le(0x1234, 2) gives 0x34 then 0x12.
std::string Le(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

std::string Be32(uint32_t value) {
    std::string out = Le(value, 4);
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

std::vector<int16_t> Tone(double hz, uint32_t rate, size_t frames, int channels, double amplitude) {
    std::vector<int16_t> samples;
    samples.reserve(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        // One period spans rate / hz frames: 441 Hz at 22050 Hz repeats every 50 frames.
        const double v = amplitude * std::sin(2 * M_PI * hz * double(i) / rate);
        for (int c = 0; c < channels; ++c) samples.push_back(static_cast<int16_t>(std::lround(v)));
    }
    return samples;
}

std::string EncodeWav(const std::vector<int16_t>& samples, int channels, uint32_t rate) {
    // A frame is 2 bytes per channel, so stereo at 22050 Hz gives an align of 4 and 88200 bytes
    // per second.
    const auto align = static_cast<uint32_t>(channels * 2);
    std::string data;
    for (int16_t s : samples) data += Le(static_cast<uint16_t>(s), 2);
    // The PCM fmt fields are format 1, channels, sample rate, byte rate, block align and 16 bits
    // per sample.
    const std::string fmt = Le(1, 2) + Le(static_cast<uint32_t>(channels), 2) + Le(rate, 4) +
                            Le(rate * align, 4) + Le(align, 2) + Le(16, 2);
    const std::string body =
        "WAVEfmt " + Le(16, 4) + fmt + "data" + Le(static_cast<uint32_t>(data.size()), 4) + data;
    // The RIFF size counts everything after its own field: "WAVE", the fmt chunk and the data
    // chunk.
    return "RIFF" + Le(static_cast<uint32_t>(body.size()), 4) + body;
}

std::string EncodeAu(const std::vector<int16_t>& samples, int channels, uint32_t rate) {
    std::string data;
    // Shifting keeps the top byte, so 16000 becomes 62.
    for (int16_t s : samples) data += static_cast<char>(s >> 8);
    // The six 4-byte header fields make 24 bytes, which is why the data starts at offset 24.
    return ".snd" + Be32(24) + Be32(static_cast<uint32_t>(data.size())) + Be32(2) + Be32(rate) +
           Be32(static_cast<uint32_t>(channels)) + data;
}

std::string EncodeOgg(const std::vector<int16_t>& samples, int channels, long rate, float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) std::abort();
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::string out;
    ogg_packet header, commentPacket, codebook;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebook);
    // The three header packets are flushed onto their own pages before any audio is fed in.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebook);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    const size_t frames = samples.size() / static_cast<size_t>(channels);
    size_t done = 0;
    bool ended = false;
    while (!ended) {
        // At most 1024 frames go in per pass, and chunk drops to 0 once every frame is fed.
        const size_t chunk = std::min<size_t>(1024, frames - done);
        if (chunk > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            for (size_t i = 0; i < chunk; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
            done += chunk;
        } else {
            // Writing zero frames tells the encoder the input has ended, so it finishes with an
            // end-of-stream packet.
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(out, page);
                    // The loop stops only after the page carrying the end-of-stream flag has been
                    // appended.
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }
    // Teardown runs in the reverse order of setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace ToneWriter
