// The AU reader: 8-bit mu-law (decoded to 16 bits) and 8-bit linear.
#include <cstring>
#include <vector>

#include "resources/sound/DSoundManager.h"
#include "resources/sound/SoundFileReading.h"

namespace Engine {

namespace {

// Values of the header's encoding field that LoadAU accepts; any other encoding fails the load.
constexpr uint32_t kMuLaw = 1;
constexpr uint32_t kLinear8 = 2;

}  // namespace

int16_t DecodeMuLaw(uint8_t byte) {
    const int sign = byte >= 128 ? 1 : -1;
    const int l = byte | 0x80;
    int m;
    // Worked example: byte 0xF0 gives sign +1 and l 240, so m is 2 × 15 = 30 and the result is
    // 120; byte 0x70 gives l 0xF0 too, but sign −1, so −120.
    if (l >= 240)
        m = 2 * (255 - l);
    else if (l >= 224)
        m = 4 * (247 - l);
    else if (l >= 208)
        m = 8 * (235 - l);
    else if (l >= 192)
        m = 16 * (221 - l);
    else if (l >= 176)
        m = 32 * (206 - l);
    else if (l >= 160)
        m = 12192 - 64 * l;
    else if (l >= 144)
        m = 22368 - 128 * l;
    else
        m = 40672 - 256 * l;
    return static_cast<int16_t>(sign * m * 4);
}

bool DSoundManager::LoadAU(uint32_t id, const std::string& path) {
    if (id >= static_cast<uint32_t>(kSoundCount)) return false;
    SoundFile file = OpenSoundFile(path);
    if (!file) return false;
    uint8_t header[24];
    // Six big-endian 32-bit fields follow the magic: data offset, data size, encoding, rate and
    // channel count.
    if (!ReadExactly(file.get(), header, 24) || std::memcmp(header, ".snd", 4) != 0) return false;
    const uint32_t offset = BigEndian32(header + 4);
    const uint32_t size = BigEndian32(header + 8);
    const uint32_t encoding = BigEndian32(header + 12);
    const uint32_t rate = BigEndian32(header + 16);
    const uint32_t channels = BigEndian32(header + 20);
    const int64_t length = SoundFileLength(file.get());
    // Data the file cannot hold fails here, before a buffer is made for it.
    if (length < 0 || offset > length || size > length - offset) return false;
    // The read position moves to the sample data; the encoding is checked after the seek.
    if (PakFSeek(file.get(), static_cast<int>(offset), SEEK_SET) != 0) return false;
    if (encoding != kMuLaw && encoding != kLinear8) return false;
    // CreateBuffer takes the channel count as 16 bits.
    if (channels > 0xFFFF) return false;
    const uint16_t bits = encoding == kMuLaw ? 16 : 8;

    IDirectSoundBuffer* buffer =
        CreateBuffer(static_cast<uint16_t>(channels), rate, bits, size * (bits / 8));
    if (!buffer) return false;
    DWORD bytes = 0;
    uint8_t* data = LockWholeBuffer(buffer, bytes);
    if (!data) {
        buffer->Release();
        return false;
    }
    std::vector<uint8_t> samples(size);
    // A short read does not stop decoding; the result goes to KeepBuffer, which then releases the
    // buffer instead of keeping it.
    const bool read = ReadExactly(file.get(), samples.data(), size);
    // The file is closed before the conversion, since nothing more is read from it.
    file.reset();
    if (encoding == kLinear8) {
        // Signed in the file, unsigned in an 8-bit buffer.
        for (uint32_t i = 0; i < size; ++i) data[i] = samples[i] ^ 0x80;
    } else {
        for (uint32_t i = 0; i < size; ++i) {
            const auto sample = static_cast<uint16_t>(DecodeMuLaw(samples[i]));
            // Samples are stored low byte first: −120 (0xFF88) is written as 0x88, then 0xFF.
            data[2 * size_t(i)] = static_cast<uint8_t>(sample);
            data[2 * size_t(i) + 1] = static_cast<uint8_t>(sample >> 8);
        }
    }
    return KeepBuffer(id, buffer, data, bytes, read);
}

}  // namespace Engine
