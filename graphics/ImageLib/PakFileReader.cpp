/*
 * Wraps one pak file handle in a reader that closes it on destruction unless Release hands it
 * away. Size and Remaining are derived by seeking to the end and back, so they move the position
 * briefly. Every read goes through ReadSome.
 */
#include "graphics/ImageLib/PakFileReader.h"

#include <climits>
#include <cstdio>

#include "foundation/PakFunctions.h"

namespace ImageLib {

PakFileReader::PakFileReader(const std::string& path)
    : mHandle(Engine::PakFOpen(path.c_str(), "rb")) {}

PakFileReader::~PakFileReader() {
    if (mHandle) Engine::PakFClose(mHandle);
}

int64_t PakFileReader::Size() {
    if (!mHandle) return -1;
    const int position = Engine::PakFTell(mHandle);
    if (position < 0 || Engine::PakFSeek(mHandle, 0, SEEK_END) != 0) return -1;
    const int size = Engine::PakFTell(mHandle);
    // A failed return seek gives -1 rather than a size with the position lost.
    if (Engine::PakFSeek(mHandle, position, SEEK_SET) != 0) return -1;
    return size;
}

int64_t PakFileReader::Remaining() {
    const int64_t position = Position();
    const int64_t size = Size();
    if (position < 0 || size < position) return -1;
    return size - position;
}

int64_t PakFileReader::Position() {
    return mHandle ? Engine::PakFTell(mHandle) : -1;
}

bool PakFileReader::Read(void* buffer, size_t count) {
    // Zero bytes count as read, even on a closed file.
    return count == 0 || ReadSome(buffer, count) == count;
}

size_t PakFileReader::ReadSome(void* buffer, size_t count) {
    if (!mHandle || count == 0) return 0;
    return Engine::PakFRead(buffer, 1, count, mHandle);
}

bool PakFileReader::ReadRest(std::vector<uint8_t>& bytes) {
    bytes.clear();
    if (!mHandle) return false;
    // Read until the data stops rather than trusting a reported size, which
    // for odd files (a folder, say) can be anything.
    uint8_t chunk[16384];
    for (;;) {
        const size_t count = ReadSome(chunk, sizeof chunk);
        bytes.insert(bytes.end(), chunk, chunk + count);
        // A short count, including zero, ends the loop; a file of exactly 16384 bytes takes a
        // second read that returns nothing.
        if (count < sizeof chunk) return true;
    }
}

bool PakFileReader::Seek(int64_t position) {
    // PakFSeek takes an int, so positions above INT_MAX are refused.
    if (!mHandle || position < 0 || position > INT_MAX) return false;
    return Engine::PakFSeek(mHandle, static_cast<int>(position), SEEK_SET) == 0;
}

Engine::PakFileHandle* PakFileReader::Release() {
    Engine::PakFileHandle* handle = mHandle;
    mHandle = nullptr;
    return handle;
}

}  // namespace ImageLib
