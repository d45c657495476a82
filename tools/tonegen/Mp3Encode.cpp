// MP3 through LAME, for fixtures and sample music only: the program itself
// only decodes.
#include <lame/lame.h>

#include <cstdlib>
#include <vector>

#include "tools/tonegen/ToneWriter.h"

namespace ToneWriter {

std::string EncodeMp3(const std::vector<int16_t>& samples, int channels, long rate) {
    lame_global_flags* lame = lame_init();
    if (!lame) std::abort();
    lame_set_num_channels(lame, channels);
    lame_set_in_samplerate(lame, static_cast<int>(rate));
    lame_set_out_samplerate(lame, static_cast<int>(rate));
    lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
    lame_set_brate(lame, 128);
    lame_set_quality(lame, 5);
    // The info tag carries the encoder delay and padding that gapless
    // decoders drop, so the decoded length is the encoded one.
    lame_set_bWriteVbrTag(lame, 1);
    lame_set_write_id3tag_automatic(lame, 0);
    if (lame_init_params(lame) < 0) std::abort();

    const int frames = static_cast<int>(samples.size() / static_cast<size_t>(channels));
    std::vector<unsigned char> out(static_cast<size_t>(frames) * 5 / 4 + 7200 * 2);
    std::vector<short> pcm(samples.begin(), samples.end());
    int size = 0;
    if (frames > 0) {
        size = channels == 1 ? lame_encode_buffer(lame, pcm.data(), pcm.data(), frames, out.data(),
                                                  static_cast<int>(out.size()))
                             : lame_encode_buffer_interleaved(lame, pcm.data(), frames, out.data(),
                                                              static_cast<int>(out.size()));
        if (size < 0) std::abort();
    }
    const int tail =
        lame_encode_flush(lame, out.data() + size, static_cast<int>(out.size()) - size);
    if (tail < 0) std::abort();
    size += tail;
    // The info tag goes over the placeholder frame at the start.
    std::vector<unsigned char> tag(8192);
    const size_t tagSize = lame_get_lametag_frame(lame, tag.data(), tag.size());
    if (tagSize > 0 && tagSize <= static_cast<size_t>(size))
        std::copy(tag.begin(), tag.begin() + static_cast<long>(tagSize), out.begin());
    lame_close(lame);
    return std::string(out.begin(), out.begin() + size);
}

}  // namespace ToneWriter
