// Ogg Vorbis through libvorbisfile, read through the caller's file.
#include <vorbis/vorbisfile.h>

#include <climits>
#include <cstdio>

#include "platform/audio/DecodedSource.h"

namespace audiere {

namespace {

// Gives libvorbisfile fread-style reads: the answer counts whole elements of `size` bytes. A byte
// count that would pass INT_MAX is cut to the largest multiple of size that fits. For size 4 that
// is 2147483644.
size_t ReadFile(void* buffer, size_t size, size_t count, void* file) {
    if (size == 0 || count == 0) return 0;
    const size_t wanted = size * count > INT_MAX ? INT_MAX / size * size : size * count;
    const int got = static_cast<File*>(file)->read(buffer, static_cast<int>(wanted));
    // Zero or a negative File::read result both become 0, which the library takes as end of file
    // or error.
    return got > 0 ? static_cast<size_t>(got) / size : 0;
}

// fseek-style: 0 on success and -1 on failure, with offsets outside int refused because File::seek
// takes an int.
int SeekFile(void* file, ogg_int64_t offset, int whence) {
    if (offset < INT_MIN || offset > INT_MAX) return -1;
    SeekMode mode;
    switch (whence) {
        case SEEK_SET:
            mode = BEGIN;
            break;
        case SEEK_CUR:
            mode = CURRENT;
            break;
        case SEEK_END:
            mode = END;
            break;
        default:
            return -1;
    }
    return static_cast<File*>(file)->seek(static_cast<int>(offset), mode) ? 0 : -1;
}

long TellFile(void* file) {
    return static_cast<File*>(file)->tell();
}

// A Vorbis decoder over one OggVorbis_File. mOpen records that ov_open_callbacks succeeded, so the
// destructor calls ov_clear only on a structure the library set up.
class OggSource final : public DecodedSource {
public:
    explicit OggSource(File* file) : mFile(file) {}
    ~OggSource() override {
        if (mOpen) ov_clear(&mVorbis);
    }

    bool Open() {
        // The close callback is null, so ov_clear never closes the caller's File.
        const ov_callbacks callbacks{ReadFile, SeekFile, nullptr, TellFile};
        // On failure the library clears the structure itself.
        if (ov_open_callbacks(mFile.get(), &mVorbis, nullptr, 0, callbacks) != 0) return false;
        // Set before the format checks, so a source rejected below still gets ov_clear in its
        // destructor.
        mOpen = true;
        // Link -1 is the current link; its channels and rate fix the format for the whole source.
        const vorbis_info* info = ov_info(&mVorbis, -1);
        if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0 ||
            info->rate > INT_MAX)
            return false;
        mChannels = info->channels;
        mRate = static_cast<int>(info->rate);
        return true;
    }

    // ov_read asks for 16-bit signed samples in host byte order and writes after the frames
    // already done. Holes are retried up to kMaxHoles times per call. Example: stereo with frames
    // = 1024 asks for 4096 bytes the first time.
    int read(int frames, int16_t* out) override {
        const int frameBytes = 2 * mChannels;
        int done = 0;
        int holes = 0;
        while (done < frames) {
            int link = 0;
            const long got = ov_read(&mVorbis, reinterpret_cast<char*>(out + done * mChannels),
                                     (frames - done) * frameBytes, kBigEndian, 2, 1, &link);
            if (got == OV_HOLE && ++holes < kMaxHoles) continue;
            if (got <= 0) break;
            // A chained link with another channel count would not fit the
            // frames already handed out: the stream ends there.
            const vorbis_info* info = ov_info(&mVorbis, link);
            // The bytes of this read are not counted, so the caller never gets frames of another
            // channel count.
            if (!info || info->channels != mChannels) break;
            done += static_cast<int>(got / frameBytes);
        }
        return done;
    }

    // ov_pcm_total(-1) is the sum over every link in samples per channel, which is frames; its
    // negative error codes become 0.
    int64_t length() override {
        const ogg_int64_t total = ov_pcm_total(&mVorbis, -1);
        return total > 0 ? total : 0;
    }

    bool setPosition(int64_t frame) override { return ov_pcm_seek(&mVorbis, frame) == 0; }

private:
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    static constexpr int kBigEndian = 1;
#else
    static constexpr int kBigEndian = 0;
#endif
    // Interruptions in a row before a damaged stream counts as ended.
    static constexpr int kMaxHoles = 64;

    RefPtr<File> mFile;
    OggVorbis_File mVorbis{};
    bool mOpen = false;
};

}  // namespace

// Returns a source the caller owns, or null for a null file or bytes the decoder rejects.
DecodedSource* OpenOggSource(File* file) {
    if (!file) return nullptr;
    auto* source = new OggSource(file);
    if (source->Open()) return source;
    delete source;
    return nullptr;
}

}  // namespace audiere
