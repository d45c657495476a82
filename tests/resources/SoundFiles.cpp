/*
 * Encodes interleaved 16-bit samples as an in-memory Ogg Vorbis stream with libvorbis VBR at
 * quality 0.4 and stream serial 1. The three header packets are flushed onto their own pages
 * first. Frames then go into the analysis buffer in chunks of at most 1024, each sample divided by
 * 32768 to fit -1..1, and every finished block's packets are paged out. After the last frame,
 * writing zero frames ends the stream, and the loop stops on the page flagged end-of-stream. A
 * failed encoder setup aborts the process.
 */
#include "SoundFiles.h"

#include <vorbis/vorbisenc.h>

#include <cstdlib>

namespace SoundTest {

namespace {

// A page's bytes are its header followed by its body; appending both in that order yields a
// playable stream.
void Append(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

}  // namespace

std::string EncodeOgg(const std::vector<int16_t>& samples, int channels, long rate) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) std::abort();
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
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebook);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    // A trailing partial frame is ignored: 5 samples in stereo give 2 frames.
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    size_t done = 0;
    bool ended = false;
    while (!ended) {
        // For 2500 frames the chunks are 1024, 1024 and 452, then 0 on every later pass.
        const size_t chunk = std::min<size_t>(1024, frames - done);
        if (chunk > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            for (size_t i = 0; i < chunk; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(done + i) * channels + c] / 32768.0f;
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
            done += chunk;
        } else {
            // Writing zero frames tells the encoder there is no more input, so the blocks that
            // follow flush the rest and the last packet carries end-of-stream.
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
                    // The flag takes effect only after the inner loops drain, so every remaining
                    // page is still appended.
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }
    // The states are cleared in the reverse order of their setup.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace SoundTest
