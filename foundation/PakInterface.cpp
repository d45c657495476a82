/*
 * Mounts pak archives into one directory of named entries and serves reads from it, falling back
 * to real files for names that are not in it or for modes that are not plain reads. AddPakFile
 * first registers the archive under its own path and then reads the header and directory through
 * FOpen and FRead like any entry, which unscrambles the bytes. Each entry handle keeps its own
 * position. Every seek-and-read on an archive stream happens under mLock, because many handles
 * share one FILE. Large reads use a second, unbuffered stream on the same archive.
 */
#include "foundation/PakInterface.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "foundation/OSFunctions.h"
#include "foundation/PakFormat.h"
#include "foundation/PakLooseFile.h"
#include "foundation/PakPath.h"
#include "foundation/Strings.h"

namespace Engine {

namespace {

// Only "r", "rb" and "rt", in any letter case, count as reads; "r+", "rb+" or anything longer open
// a real file instead.
bool IsReadMode(const char* mode) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    std::string m;
    for (const char* p = mode; *p && m.size() < 3; ++p) m += lower(*p);
    if (mode[m.size()] != '\0') return false;
    return m == "r" || m == "rb" || m == "rt";
}

uint32_t ReadLittleEndian32(const uint8_t* bytes) {
    // Bytes are assembled low first, so the host's byte order does not matter.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// One record of a directory as read, before its data offset is known.
struct DirectoryRecord {
    std::string mName;
    // Equals the sum of the sizes of the earlier records.
    uint64_t mOffset;  // from the end of the directory
    uint32_t mSize;
};

}  // namespace

PakInterface::PakInterface() {
    InitLock(&mLock);
    // Only the first interface built becomes active; later ones are reached only by direct calls.
    if (!ActivePakInterface) ActivePakInterface = this;
}

PakInterface::~PakInterface() {
    // Wrappers called after this must not reach a destroyed interface.
    if (ActivePakInterface == this) ActivePakInterface = nullptr;
    // Each archive owns its buffered stream and, when there is one, its unbuffered twin.
    for (Archive& archive : mArchives) {
        std::fclose(archive.mFile);
        if (archive.mUnbuffered) std::fclose(archive.mUnbuffered);
    }
    DestroyLock(&mLock);
}

bool PakInterface::AddSearchPath(const std::string& folder) {
    if (folder.empty()) return false;
    mSearchPaths.push_back(folder);
    return true;
}

FILE* PakInterface::OpenRealFile(const std::string& name, const char* mode) const {
    const std::string openMode(mode);
    // The name as given is tried first, then each search folder in the order added; the folder is
    // joined to the name with no separator in between.
    if (FILE* file = OpenFileNarrow(name, openMode)) return file;
    for (const std::string& folder : mSearchPaths)
        if (FILE* file = OpenFileNarrow(folder + name, openMode)) return file;
    return nullptr;
}

bool PakInterface::AddPakFile(const std::string& path, const std::string& prefix) {
    FILE* file = OpenFileNarrow(path, "rb");
    if (!file) return false;
    int64_t length = 0;
    // The length stays 0 when seeking to the end fails.
    if (std::fseek(file, 0, SEEK_END) == 0) length = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    if (length < 0) length = 0;
    // A second stream on the same file, with buffering off, serves large reads; if it cannot be
    // opened or unbuffered, those reads use the buffered stream.
    FILE* unbuffered = OpenFileNarrow(path, "rb");
    if (unbuffered && std::setvbuf(unbuffered, nullptr, _IONBF, 0) != 0) {
        std::fclose(unbuffered);
        unbuffered = nullptr;
    }
    // The archive is kept, and closed in the destructor, even when a later check returns false.
    mArchives.push_back({file, length, unbuffered});

    // The archive itself becomes an entry, so that its directory is read
    // through the same unscrambling reads as any entry.
    char key[kPakPathBufferSize];
    if (!NormalizePakPath(path.c_str(), key)) return false;
    PakEntry& self = mDirectory[key];
    // The self entry starts at offset 0 and covers the whole file, capped at UINT32_MAX bytes, so
    // the header can be read through it.
    self = PakEntry{file, path, 0, static_cast<uint32_t>(std::min<int64_t>(length, UINT32_MAX))};

    PakFileHandle* handle = FOpen(path.c_str(), "rb");
    if (!handle) return false;
    // Gives up when FOpen opened anything other than the self entry.
    if (handle->mEntry != &self) {
        FClose(handle);
        return false;
    }

    uint8_t word[8];
    // The magic and then the version, each a little-endian word after unscrambling.
    if (FRead(word, 4, 1, handle) != 1 || ReadLittleEndian32(word) != kPakMagic ||
        FRead(word, 4, 1, handle) != 1 || ReadLittleEndian32(word) != kPakVersion) {
        FClose(handle);
        return false;
    }

    // A directory cut short ends at the last whole record.
    std::vector<DirectoryRecord> records;
    uint64_t runningOffset = 0;
    for (;;) {
        uint8_t flags = 0;
        // A record is a flags byte, a name length, the name, a 4-byte size and an 8-byte time. The
        // end bit or any short read ends the loop.
        if (FRead(&flags, 1, 1, handle) != 1 || (flags & kPakFlagEndOfDirectory)) break;
        uint8_t nameLength = 0;
        if (FRead(&nameLength, 1, 1, handle) != 1) break;
        // A one-byte length caps a name at 255 bytes, so 256 is enough.
        char name[256];
        if (FRead(name, 1, nameLength, handle) != nameLength) break;
        if (FRead(word, 4, 1, handle) != 1) break;
        const uint32_t size = ReadLittleEndian32(word);
        if (FRead(word, 8, 1, handle) != 1) break;  // file time, unused
        records.push_back({std::string(name, nameLength), runningOffset, size});
        // Data lies back to back in record order: sizes 10 and 20 give offsets 0 and 10 past the
        // directory.
        runningOffset += size;
    }
    // Where reading stopped is where the data begins.
    const int64_t directoryEnd = FTell(handle);
    FClose(handle);

    // The self entry is moved to start where the data begins.
    self.mOffset = static_cast<uint32_t>(directoryEnd);
    const std::string upperPrefix = ToUpper(prefix);
    for (DirectoryRecord& record : records) {
        // Entries whose data lies beyond the end of the archive are dropped.
        const uint64_t start = static_cast<uint64_t>(directoryEnd) + record.mOffset;
        // A directory ending at 100 with a record offset of 10 and size 20 needs an archive length
        // of at least 130.
        if (start + record.mSize > static_cast<uint64_t>(length)) continue;
        // A name already present, from an earlier archive or record, is replaced.
        PakEntry& entry = mDirectory[upperPrefix + ToUpper(record.mName)];
        entry.mArchive = file;
        entry.mName = std::move(record.mName);
        entry.mOffset = static_cast<uint32_t>(start);
        entry.mSize = record.mSize;
    }
    return true;
}

FILE* PakInterface::UnbufferedTwin(FILE* archive) const {
    // Linear over the mounted archives; null when the archive has no twin, which leaves the read
    // on the buffered stream.
    for (const Archive& candidate : mArchives)
        if (candidate.mFile == archive) return candidate.mUnbuffered;
    return nullptr;
}

PakFileHandle* PakInterface::FOpen(const char* name, const char* mode) {
    if (!name || !mode) return nullptr;
    if (IsReadMode(mode)) {
        char key[kPakPathBufferSize];
        if (NormalizePakPath(name, key)) {
            auto found = mDirectory.find(std::string_view(key));
            if (found != mDirectory.end()) {
                // An entry without an archive stream opens nothing instead of falling back to a
                // real file.
                if (!found->second.mArchive) return nullptr;
                // The handle points at the directory's own entry and starts at position 0.
                return new PakFileHandle{&found->second, 0, nullptr};
            }
        }
    }
    // Writes, updates and names not in the directory go to the real file system.
    FILE* file = OpenRealFile(name, mode);
    if (!file) return nullptr;
    return new PakFileHandle{nullptr, 0, file};
}

int PakInterface::FClose(PakFileHandle* handle) {
    if (!handle) return 0;
    if (!handle->mEntry && handle->mFile) {
        ScopedLock lock(&mLock);
        std::fclose(handle->mFile);
    }
    delete handle;
    // Reports success even when fclose fails.
    return 0;
}

int PakInterface::FSeek(PakFileHandle* handle, int offset, int origin) {
    if (!handle) return -1;
    if (!handle->mEntry) return SeekLooseFile(handle->mFile, offset, origin);
    const int64_t size = handle->mEntry->mSize;
    int64_t position = handle->mPosition;
    switch (origin) {
        case SEEK_SET:
            position = offset;
            break;
        case SEEK_END:
            // SEEK_END subtracts: offset 0 is the end and offset 4 is four bytes before it.
            position = size - offset;
            break;  // minus: 0 reaches the end
        case SEEK_CUR:
            position += offset;
            break;
        // An unknown origin leaves the position unchanged before clamping.
        default:
            break;
    }
    // Positions are clamped into [0, size] instead of failing, so the seek always returns 0.
    if (position < 0) position = 0;
    if (position > size) position = size;
    if (position > INT32_MAX) position = INT32_MAX;
    handle->mPosition = static_cast<int>(position);
    return 0;
}

int PakInterface::FTell(PakFileHandle* handle) {
    if (!handle) return -1;
    if (!handle->mEntry) return static_cast<int>(std::ftell(handle->mFile));
    return handle->mPosition;
}

size_t PakInterface::FRead(void* buffer, size_t size, size_t count, PakFileHandle* handle) {
    if (!handle || !buffer) return 0;
    if (!handle->mEntry) return std::fread(buffer, size, count, handle->mFile);
    if (size == 0 || count == 0) return 0;
    const PakEntry& entry = *handle->mEntry;
    const int64_t left = static_cast<int64_t>(entry.mSize) - handle->mPosition;
    if (left <= 0) return 0;
    // When fewer bytes remain than were asked for, all of them are read: with 10 left, size 4 and
    // count 5, it reads 10 bytes, returns 2 and moves the position by 10.
    const size_t wanted =
        count > static_cast<size_t>(left) / size ? static_cast<size_t>(left) : size * count;
    // Reads of a few stream buffers or more skip the stream's buffer.
    constexpr size_t kUnbufferedReadBytes = 16384;
    FILE* from = entry.mArchive;
    // A read of 16 KiB or more takes the unbuffered twin when the archive has one.
    if (wanted >= kUnbufferedReadBytes)
        if (FILE* twin = UnbufferedTwin(entry.mArchive)) from = twin;
    size_t got = 0;
    {
        // The seek and the read form one step under the lock, because every handle of an archive
        // shares its stream position.
        ScopedLock lock(&mLock);
        const long at = static_cast<long>(entry.mOffset) + handle->mPosition;
        if (std::fseek(from, at, SEEK_SET) == 0) got = std::fread(buffer, 1, wanted, from);
    }
    // Only the bytes actually read are unscrambled.
    ScramblePakBytes(buffer, got);
    handle->mPosition += static_cast<int>(got);
    // Returns whole elements, as fread does.
    return got / size;
}

int PakInterface::ReadRawChar(PakFileHandle* handle) {
    const PakEntry& entry = *handle->mEntry;
    // Reads one raw byte at a time and skips scrambled carriage returns; the position also moves
    // past each skipped byte.
    while (handle->mPosition >= 0 && static_cast<uint32_t>(handle->mPosition) < entry.mSize) {
        int raw;
        {
            ScopedLock lock(&mLock);
            const long at = static_cast<long>(entry.mOffset) + handle->mPosition;
            raw = std::fseek(entry.mArchive, at, SEEK_SET) == 0 ? std::fgetc(entry.mArchive) : EOF;
        }
        // A failed seek or read ends the character with -1.
        if (raw == EOF) return -1;  // the archive is shorter than its directory says
        ++handle->mPosition;
        if (raw != kPakRawDroppedByte) return raw;
    }
    return -1;
}

int PakInterface::FGetC(PakFileHandle* handle) {
    if (!handle) return -1;
    if (!handle->mEntry) return std::fgetc(handle->mFile);
    const int raw = ReadRawChar(handle);
    // The byte is unscrambled here, because ReadRawChar compares raw bytes against the precomputed
    // scrambled values.
    return raw < 0 ? -1 : (raw ^ kPakArchiveKey);
}

int PakInterface::UnGetC(int character, PakFileHandle* handle) {
    if (!handle) return -1;
    if (!handle->mEntry) return std::ungetc(character, handle->mFile);
    // Nothing is pushed back; the next read rereads the byte before, whatever character was
    // passed.
    if (handle->mPosition > 0) --handle->mPosition;
    return character;
}

char* PakInterface::FGetS(char* buffer, int length, PakFileHandle* handle) {
    if (!handle || !buffer || length <= 0) return nullptr;
    if (!handle->mEntry) return std::fgets(buffer, length, handle->mFile);
    int stored = 0;
    bool ended = false;
    // Stops at length - 1 to leave room for the terminator; the line feed itself is kept, as fgets
    // keeps it.
    while (stored < length - 1) {
        const int raw = ReadRawChar(handle);
        if (raw < 0) {
            ended = true;
            break;
        }
        buffer[stored++] = static_cast<char>(raw ^ kPakArchiveKey);
        if (raw == kPakRawLineEndByte) break;
    }
    buffer[stored] = '\0';
    // Null only when the entry ended before any character was stored; a partial last line is still
    // returned.
    return (ended && stored == 0) ? nullptr : buffer;
}

bool PakInterface::FEof(PakFileHandle* handle) {
    if (!handle) return true;
    if (!handle->mEntry) return std::feof(handle->mFile) != 0;
    // True as soon as the position reaches the entry size, before any read has failed, unlike
    // feof.
    return handle->mPosition < 0 ||
           static_cast<uint32_t>(handle->mPosition) >= handle->mEntry->mSize;
}

bool PakInterface::FileExists(const char* name) {
    if (!name) return false;
    char key[kPakPathBufferSize];
    // Pak entries are checked first; otherwise the real file is probed by opening it for reading.
    if (NormalizePakPath(name, key) && mDirectory.count(std::string_view(key))) return true;
    if (FILE* file = OpenRealFile(name, "rb")) {
        std::fclose(file);
        return true;
    }
    return false;
}

}  // namespace Engine
