#pragma once
// What the three sound readers share: the pak-aware file, closed on every
// way out; integers of either byte order; the whole of a new buffer locked
// for filling.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "foundation/PakFunctions.h"
#include "platform/dsound/DSound.h"

namespace Engine {

struct PakFileCloser {
    void operator()(PakFileHandle* handle) const {
        if (handle) PakFClose(handle);
    }
};
using SoundFile = std::unique_ptr<PakFileHandle, PakFileCloser>;

inline SoundFile OpenSoundFile(const std::string& path) {
    return SoundFile(PakFOpen(path.c_str(), "rb"));
}

inline bool ReadExactly(PakFileHandle* file, void* out, size_t bytes) {
    return PakFRead(out, 1, bytes, file) == bytes;
}

// The file's length, keeping the read position; -1 when it cannot be told.
inline int64_t SoundFileLength(PakFileHandle* file) {
    const int position = PakFTell(file);
    if (position < 0 || PakFSeek(file, 0, SEEK_END) != 0) return -1;
    const int length = PakFTell(file);
    if (PakFSeek(file, position, SEEK_SET) != 0) return -1;
    return length;
}

inline uint16_t LittleEndian16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline uint32_t LittleEndian32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The Ogg decoder's seek: -1 without a file, else PakFSeek with the low 32
// bits of the offset.
int OggSeekCallback(void* source, int64_t offset, int origin);

// One 8-bit mu-law byte as a 16-bit sample: 0xFF and 0x7F give 0, 0x80
// gives +31616, 0x00 gives -31616.
int16_t DecodeMuLaw(uint8_t byte);

// The whole buffer, locked; null when locking fails.
inline uint8_t* LockWholeBuffer(IDirectSoundBuffer* buffer, DWORD& bytes) {
    void* data = nullptr;
    bytes = 0;
    if (FAILED(buffer->Lock(0, 0, &data, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER)))
        return nullptr;
    return static_cast<uint8_t*>(data);
}

}  // namespace Engine
