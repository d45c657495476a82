/*
 * Reads a 1-bit bitmap through the pak file functions into a packed hit map. PakFile wraps one
 * handle and closes it when destroyed; it provides exact-size reads, little-endian integer reads,
 * bounded seeks and a size query. ReadHitMaskBmp reads the fixed header fields in file order and
 * validates them. It then checks that all pixel data lies inside the file and reads row by row
 * into one bit per pixel.
 */
#include "graphics/HitMaskBmp.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "foundation/PakFunctions.h"

namespace Engine {

namespace {

// Larger masks are not drawn by this game; the bound keeps a forged header
// from asking for an enormous bit array.
constexpr int64_t kMaxSide = 32768;

class PakFile {
public:
    explicit PakFile(const std::string& path) : mHandle(PakFOpen(path.c_str(), "rb")) {}
    ~PakFile() {
        if (mHandle) PakFClose(mHandle);
    }
    PakFile(const PakFile&) = delete;
    PakFile& operator=(const PakFile&) = delete;

    bool IsOpen() const { return mHandle != nullptr; }
    bool Read(void* buffer, size_t size) { return PakFRead(buffer, 1, size, mHandle) == size; }
    template <class T>
    bool ReadLe(T& value) {
        uint8_t bytes[sizeof(T)];
        if (!Read(bytes, sizeof bytes)) return false;
        uint64_t v = 0;
        // Builds the value from the last byte down, so the bytes 0x34, 0x12 give 0x1234.
        for (size_t i = sizeof(T); i-- > 0;) v = v << 8 | bytes[i];
        value = static_cast<T>(v);
        return true;
    }
    bool Seek(int64_t offset) {
        // Offsets that the int parameter of PakFSeek cannot hold are refused rather than wrapped
        // by the cast.
        return offset >= 0 && offset <= INT32_MAX &&
               PakFSeek(mHandle, static_cast<int>(offset), SEEK_SET) == 0;
    }
    // -1 when the size cannot be told.
    int64_t Size() {
        const int here = PakFTell(mHandle);
        if (here < 0 || PakFSeek(mHandle, 0, SEEK_END) != 0) return -1;
        const int size = PakFTell(mHandle);
        // Seeks back to the earlier position, so reads continue where they left off.
        if (PakFSeek(mHandle, here, SEEK_SET) != 0) return -1;
        return size;
    }

private:
    PakFileHandle* mHandle;
};

}  // namespace

bool ReadHitMaskBmp(const std::string& path, std::vector<uint32_t>& bits, int& width, int& height) {
    PakFile file(path);
    if (!file.IsOpen()) return false;

    uint16_t type = 0, reserved1 = 0, reserved2 = 0, planes = 0, bitsPerPixel = 0;
    uint32_t fileSize = 0, dataOffset = 0, headerSize = 0, mapWidth = 0, compression = 0;
    uint32_t imageSize = 0, xResolution = 0, yResolution = 0, coloursUsed = 0, important = 0;
    int32_t heightField = 0;
    // The && chain stops at the first short read.
    const bool read =
        file.ReadLe(type) && file.ReadLe(fileSize) && file.ReadLe(reserved1) &&
        file.ReadLe(reserved2) && file.ReadLe(dataOffset) && file.ReadLe(headerSize) &&
        file.ReadLe(mapWidth) && file.ReadLe(heightField) && file.ReadLe(planes) &&
        file.ReadLe(bitsPerPixel) && file.ReadLe(compression) && file.ReadLe(imageSize) &&
        file.ReadLe(xResolution) && file.ReadLe(yResolution) && file.ReadLe(coloursUsed) &&
        file.ReadLe(important);
    // Only uncompressed, single-plane, 1-bit files pass.
    if (!read || type != 19778 || headerSize < 40 || headerSize == 64 || planes != 1 ||
        bitsPerPixel != 1 || compression != 0)
        return false;

    const int64_t w = mapWidth;
    // A negative height field marks rows stored top-down; its absolute value is the height.
    const int64_t h = std::llabs(static_cast<int64_t>(heightField));
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
    // Rows are padded to whole 4-byte words, so width 33 gives (33 + 31) / 32 * 4 = 8 bytes.
    const int64_t rowBytes = (w + 31) / 32 * 4;
    const int64_t fileLength = file.Size();
    // Checks that the last row ends within the file before anything is allocated. The sides are
    // capped at 32768, so the 64-bit products cannot overflow.
    if (fileLength < 0 || static_cast<int64_t>(dataOffset) + h * rowBytes > fileLength)
        return false;

    try {
        // One bit per pixel, rounded up to whole words: 10 x 10 gives (100 + 31) / 32 = 4 words,
        // all cleared. An allocation failure returns false.
        bits.assign(static_cast<size_t>((w * h + 31) / 32), 0u);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
    int64_t bit = 0;  // map bits run on from one row to the next
    for (int64_t r = 0; r < h; ++r) {
        // Bottom-up files (positive height) store the last map row first.
        const int64_t fileRow = heightField > 0 ? heightField - 1 - r : r;
        // Every row is sought on its own, so bottom-up and top-down files share one loop.
        if (!file.Seek(dataOffset + fileRow * rowBytes) || !file.Read(row.data(), row.size()))
            return false;
        for (int64_t x = 0; x < w; ++x, ++bit) {
            // Bit 7 of each byte is the leftmost pixel, so x 9 reads byte 1 shifted right by 6.
            const bool indexOne = (row[static_cast<size_t>(x / 8)] >> (7 - x % 8)) & 1;
            // Only index 0 sets a bit, and index 1 pixels stay clear in the zeroed array. Bit 37
            // lands in word 1 at position 5.
            if (!indexOne) bits[static_cast<size_t>(bit / 32)] |= 1u << (bit % 32);
        }
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace Engine
