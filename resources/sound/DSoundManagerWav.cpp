// The RIFF/WAVE reader, with the program's own "dep " (dependency stamp) and
// "xor " (sample key) chunks.
#include <cstring>

#include "platform/win32/WinFileTimes.h"
#include "resources/sound/DSoundManager.h"
#include "resources/sound/SoundFileReading.h"

namespace Engine {

namespace {

constexpr size_t kMaxDependencyName = 255;

bool IsChunk(const char* id, const char* name) {
    return std::memcmp(id, name, 4) == 0;
}

// True while the named file on disk has exactly the stamped last-write time;
// a file that cannot be read counts as time (0, 0).
bool DependencyHolds(PakFileHandle* file) {
    uint8_t length[2];
    if (!ReadExactly(file, length, 2)) return false;
    size_t nameLength = LittleEndian16(length);
    if (nameLength > kMaxDependencyName) nameLength = kMaxDependencyName;
    char name[kMaxDependencyName + 1] = {};
    uint8_t stamp[8];
    if (!ReadExactly(file, name, nameLength) || !ReadExactly(file, stamp, 8)) return false;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(name, GetFileExInfoStandard, &data)) data.ftLastWriteTime = {0, 0};
    return data.ftLastWriteTime.dwLowDateTime == LittleEndian32(stamp) &&
           data.ftLastWriteTime.dwHighDateTime == LittleEndian32(stamp + 4);
}

}  // namespace

bool DSoundManager::LoadWAV(uint32_t id, const std::string& path) {
    if (id >= static_cast<uint32_t>(kSoundCount)) return false;
    SoundFile file = OpenSoundFile(path);
    if (!file) return false;
    uint8_t header[12];
    if (!ReadExactly(file.get(), header, 12) || !IsChunk(reinterpret_cast<char*>(header), "RIFF") ||
        !IsChunk(reinterpret_cast<char*>(header + 8), "WAVE"))
        return false;
    const int64_t length = SoundFileLength(file.get());
    if (length < 0) return false;

    uint16_t channels = 1, bits = 16;
    uint32_t rate = 22050;
    uint8_t key = 0;
    // Positions are 64-bit: a chunk size near 2^32 must not wrap the next
    // position backwards.
    while (!PakFEof(file.get())) {
        char chunk[4];
        uint8_t sizeBytes[4];
        if (!ReadExactly(file.get(), chunk, 4) || !ReadExactly(file.get(), sizeBytes, 4)) break;
        const uint32_t size = LittleEndian32(sizeBytes);
        const int64_t body = PakFTell(file.get());
        if (IsChunk(chunk, "fmt ")) {
            uint8_t fmt[16];
            if (!ReadExactly(file.get(), fmt, 16) || LittleEndian16(fmt) != WAVE_FORMAT_PCM)
                return false;
            channels = LittleEndian16(fmt + 2);
            rate = LittleEndian32(fmt + 4);
            bits = LittleEndian16(fmt + 14);
        } else if (IsChunk(chunk, "dep ")) {
            if (!DependencyHolds(file.get())) return false;
        } else if (IsChunk(chunk, "xor ")) {
            if (!ReadExactly(file.get(), &key, 1)) return false;
        } else if (IsChunk(chunk, "data")) {
            // Checked before the buffer is made: a damaged size must not
            // cost a buffer of hundreds of megabytes.
            if (size > length - body) return false;
            IDirectSoundBuffer* buffer = CreateBuffer(channels, rate, bits, size);
            if (!buffer) return false;
            DWORD bytes = 0;
            uint8_t* data = LockWholeBuffer(buffer, bytes);
            if (!data) {
                buffer->Release();
                return false;
            }
            const bool read = ReadExactly(file.get(), data, size);
            file.reset();
            for (DWORD i = 0; i < bytes; ++i) data[i] ^= key;
            return KeepBuffer(id, buffer, data, bytes, read);
        }
        const int64_t next = body + size;
        if (next > length || PakFSeek(file.get(), static_cast<int>(next), SEEK_SET) != 0 ||
            PakFTell(file.get()) != next)
            break;
    }
    return false;
}

}  // namespace Engine
