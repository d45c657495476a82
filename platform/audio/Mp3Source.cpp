// MP3 through libmpg123, read through the caller's file. Lengths are exact:
// the whole stream is scanned at open, and gapless decoding drops the
// encoder's delay and padding.
#include <mpg123.h>

#include <climits>
#include <cstdio>
#include <mutex>

#include "platform/audio/DecodedSource.h"

namespace audiere {

namespace {

// Clamps the request to INT_MAX because File::read takes an int byte count, and passes back what
// it returns; the library may ask again for the rest.
mpg123_ssize_t ReadFile(void* file, void* buffer, size_t size) {
    const int wanted = size > INT_MAX ? INT_MAX : static_cast<int>(size);
    return static_cast<File*>(file)->read(buffer, wanted);
}

// Gives the library an lseek-style seek over the caller's File: the answer is the new absolute
// position from tell(), or -1.
off_t SeekFile(void* file, off_t offset, int whence) {
    // File::seek takes an int offset, so offsets outside int are refused before any seek.
    if (offset < INT_MIN || offset > INT_MAX) return -1;
    auto* f = static_cast<File*>(file);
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
    return f->seek(static_cast<int>(offset), mode) ? f->tell() : -1;
}

// On newer libraries this compiles to nothing, and the handle needs no process setup.
void InitLibrary() {
#if MPG123_API_VERSION < 46
    // Older libraries need it once per process.
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
#endif
}

// Decodes into the caller's buffer. mEnded latches at the stream's end or on an error, and only
// setPosition clears it. Lengths and positions are in frames, which mpg123 counts as samples per
// channel.
class Mp3Source final : public DecodedSource {
public:
    explicit Mp3Source(File* file) : mFile(file) {}
    ~Mp3Source() override {
        if (!mHandle) return;
        mpg123_close(mHandle);
        mpg123_delete(mHandle);
    }

    // Builds the handle, limits its output to signed 16-bit, opens it over mFile and reads the
    // first format. It then scans the whole stream so that mpg123_length is exact. On any false
    // return, mHandle stays set for the destructor.
    bool Open() {
        InitLibrary();
        mHandle = mpg123_new(nullptr, nullptr);
        if (!mHandle) return false;
        // GAPLESS drops the encoder delay and padding from output and length; QUIET keeps the
        // library from printing its own messages.
        mpg123_param(mHandle, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
        // Always 16-bit samples, at the stream's own rate and channels.
        mpg123_format_none(mHandle);
        // Each rate the library supports is allowed in mono and stereo, so the decoder keeps the
        // stream's own rate and only the encoding is forced.
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(mHandle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        // The File pointer becomes the handle that ReadFile and SeekFile receive. No cleanup
        // callback is given, so the library never closes the file.
        if (mpg123_replace_reader_handle(mHandle, ReadFile, SeekFile, nullptr) != MPG123_OK ||
            mpg123_open_handle(mHandle, mFile.get()) != MPG123_OK)
            return false;
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(mHandle, &rate, &channels, &encoding) != MPG123_OK) return false;
        // DecodedSource promises 1 or 2 channels and an int rate, so anything else fails the open.
        if (channels < 1 || channels > 2 || rate <= 0 || rate > INT_MAX ||
            encoding != MPG123_ENC_SIGNED_16)
            return false;
        mChannels = channels;
        mRate = static_cast<int>(rate);
        // The scan reads the whole file up front so that the length below is exact rather than
        // estimated.
        if (mpg123_scan(mHandle) != MPG123_OK) return false;
        // mpg123_length answers a negative error code when it cannot tell, and that becomes a
        // length of 0.
        const off_t frames = mpg123_length(mHandle);
        mLength = frames > 0 ? frames : 0;
        return true;
    }

    // Loops until the byte budget is full or the stream ends. Bytes a call produces count even
    // when it also reports a new format. Example: stereo with frames = 512 gives frameBytes 4 and
    // wanted 2048 bytes.
    int read(int frames, int16_t* out) override {
        const size_t frameBytes = 2 * static_cast<size_t>(mChannels);
        auto* bytes = reinterpret_cast<unsigned char*>(out);
        size_t filled = 0;
        const size_t wanted = static_cast<size_t>(frames) * frameBytes;
        int formatChanges = 0;
        while (filled < wanted && !mEnded) {
            size_t done = 0;
            const int result = mpg123_read(mHandle, bytes + filled, wanted - filled, &done);
            filled += done;
            // A mid-stream format change is accepted only if the channel count stays the same. A
            // change of rate alone keeps decoding.
            if (result == MPG123_NEW_FORMAT) {
                long rate = 0;
                int channels = 0, encoding = 0;
                // Frames already handed out fix the channel count.
                if (++formatChanges > kMaxFormatChanges ||
                    mpg123_getformat(mHandle, &rate, &channels, &encoding) != MPG123_OK ||
                    channels != mChannels)
                    mEnded = true;
            } else if (result != MPG123_OK) {
                mEnded = true;
            } else if (done == 0) {
                // A successful call that produced no bytes would otherwise spin forever.
                mEnded = true;
            }
        }
        // Whole frames only; with frameBytes 4, 2048 bytes give 512 frames.
        return static_cast<int>(filled / frameBytes);
    }

    int64_t length() override { return mLength; }

    // Clears mEnded so reads resume after a seek, including a seek back from the end.
    bool setPosition(int64_t frame) override {
        if (mpg123_seek(mHandle, static_cast<off_t>(frame), SEEK_SET) < 0) return false;
        mEnded = false;
        return true;
    }

private:
    // Changes of format within one read before the stream counts as damaged.
    static constexpr int kMaxFormatChanges = 16;

    RefPtr<File> mFile;
    mpg123_handle* mHandle = nullptr;
    int64_t mLength = 0;
    bool mEnded = false;
};

}  // namespace

// Takes a File and hands back a source the caller owns, or null. On a failed Open, delete runs the
// destructor, which frees any handle made so far.
DecodedSource* OpenMp3Source(File* file) {
    if (!file) return nullptr;
    auto* source = new Mp3Source(file);
    if (source->Open()) return source;
    delete source;
    return nullptr;
}

}  // namespace audiere
