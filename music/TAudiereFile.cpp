/*
 * Reads a file through the pak layer for the music decoders. Reads, seeks and tells act on one
 * handle, and a file that never opened reads 0, refuses seeks and tells 0. The reference count
 * decides when the object deletes itself.
 */
#include "music/TAudiereFile.h"

#include <climits>
#include <cstdio>

#include "foundation/PakFunctions.h"

namespace Engine {

TAudiereFile::TAudiereFile(const std::string& path) {
    mHandle = PakFOpen(path.c_str(), "rb");
    // The bare path is tried first, so a name that already carries its extension opens as given.
    if (!mHandle) mHandle = PakFOpen((path + ".ogg").c_str(), "rb");
    if (!mHandle) mHandle = PakFOpen((path + ".mp3").c_str(), "rb");
}

TAudiereFile::~TAudiereFile() {
    if (mHandle) PakFClose(mHandle);
}

void TAudiereFile::ref() {
    mReferences.fetch_add(1, std::memory_order_relaxed);
}

void TAudiereFile::unref() {
    // Only the call that takes the count from 1 to 0 sees 1, so the file is deleted exactly once.
    if (mReferences.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

int TAudiereFile::read(void* buffer, int size) {
    if (!mHandle || !buffer || size <= 0) return 0;
    return static_cast<int>(PakFRead(buffer, 1, static_cast<size_t>(size), mHandle));
}

bool TAudiereFile::seek(int position, audiere::SeekMode mode) {
    if (!mHandle) return false;
    // A seek the file layer refuses is reported: the decoders rely on it.
    switch (mode) {
        case audiere::BEGIN:
            return PakFSeek(mHandle, position, SEEK_SET) == 0;
        case audiere::CURRENT:
            return PakFSeek(mHandle, position, SEEK_CUR) == 0;
        case audiere::END: {
            // The pak layer counts back from the end, whatever the sign.
            const int back = position == INT_MIN ? INT_MAX : (position < 0 ? -position : position);
            return PakFSeek(mHandle, back, SEEK_END) == 0;
        }
    }
    return false;
}

int TAudiereFile::tell() {
    return mHandle ? PakFTell(mHandle) : 0;
}

}  // namespace Engine
