// The Ogg Vorbis reader: decoded whole into 16-bit samples.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "resources/sound/DSoundManager.h"
#include "resources/sound/SoundFileReading.h"

namespace Engine {

namespace {

// The source is the PakFileHandle given to ov_open_callbacks, so each callback passes straight
// through to the pak functions.
size_t OggRead(void* buffer, size_t size, size_t count, void* source) {
    return PakFRead(buffer, size, count, static_cast<PakFileHandle*>(source));
}

int OggClose(void* source) {
    return PakFClose(static_cast<PakFileHandle*>(source));
}

long OggTell(void* source) {
    return PakFTell(static_cast<PakFileHandle*>(source));
}

}  // namespace

int OggSeekCallback(void* source, int64_t offset, int origin) {
    if (!source) return -1;
    return PakFSeek(static_cast<PakFileHandle*>(source), static_cast<int>(offset), origin);
}

bool DSoundManager::LoadOGG(uint32_t id, const std::string& path) {
    if (id >= static_cast<uint32_t>(kSoundCount)) return false;
    SoundFile file = OpenSoundFile(path);
    if (!file) return false;
    // The members are in the order ov_callbacks declares them: read, seek, close, tell.
    const ov_callbacks callbacks = {OggRead, OggSeekCallback, OggClose, OggTell};
    OggVorbis_File vorbis;
    // If opening fails, the SoundFile still owns the handle and closes it on return.
    if (ov_open_callbacks(file.get(), &vorbis, nullptr, 0, callbacks) < 0) return false;
    // From here only the decoder's close callback may close the file; keeping ownership in the
    // SoundFile would close it twice.
    file.release();  // the decoder closes it now
    struct Decoder {
        OggVorbis_File* vorbis;
        // Runs ov_clear on every return below, which also closes the file through OggClose.
        ~Decoder() { ov_clear(vorbis); }
    } decoder{&vorbis};

    // Passing -1 asks for the info of the current bitstream.
    const vorbis_info* info = ov_info(&vorbis, -1);
    if (!info || info->channels < 1 || info->channels > 0xFFFF || info->rate <= 0) return false;
    const auto channels = static_cast<uint16_t>(info->channels);
    // Two bytes per channel per frame: a stereo stream needs 4 bytes per frame.
    const uint64_t blockAlign = uint64_t(channels) * 2;
    // 64-bit: a damaged or unseekable stream gives a negative total, and a
    // huge one must not wrap to a short buffer.
    const int64_t frames = ov_pcm_total(&vorbis, -1);
    // Example: 44100 stereo frames need 176400 bytes; a total over DSBSIZE_MAX is refused before
    // any buffer is made.
    if (frames < 0 || uint64_t(frames) * blockAlign > DSBSIZE_MAX) return false;
    const auto size = static_cast<uint32_t>(uint64_t(frames) * blockAlign);

    IDirectSoundBuffer* buffer =
        CreateBuffer(channels, static_cast<uint32_t>(info->rate), 16, size);
    if (!buffer) return false;
    DWORD bytes = 0;
    uint8_t* data = LockWholeBuffer(buffer, bytes);
    if (!data) {
        buffer->Release();
        return false;
    }
    uint32_t remaining = size;
    uint8_t* at = data;
    int section = 0;
    while (remaining > 0) {
        // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples; one call may return
        // fewer bytes than requested, hence the loop.
        const long got = ov_read(&vorbis, reinterpret_cast<char*>(at), static_cast<int>(remaining),
                                 0, 2, 1, &section);
        // A result of 0 (end of stream) or a negative one (error) stops the loop with bytes still
        // missing, so KeepBuffer is told the buffer was not filled.
        if (got <= 0) break;
        at += got;
        remaining -= static_cast<uint32_t>(got);
    }
    return KeepBuffer(id, buffer, data, bytes, remaining == 0);
}

}  // namespace Engine
