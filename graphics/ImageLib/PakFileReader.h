#pragma once
// A file opened "rb" through the pak file functions and closed on scope
// exit, with the exact-size reads the decoders need.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/PakFileHandle.h"

namespace ImageLib {

class PakFileReader {
public:
    explicit PakFileReader(const std::string& path);
    ~PakFileReader();
    PakFileReader(const PakFileReader&) = delete;
    PakFileReader& operator=(const PakFileReader&) = delete;

    bool IsOpen() const { return mHandle != nullptr; }
    // The whole size in bytes, the position kept; -1 when it cannot be told.
    int64_t Size();
    // The bytes from the position to the end; -1 when unknown.
    int64_t Remaining();
    // The read position; -1 when it cannot be told.
    int64_t Position();
    // True only when all `count` bytes arrived.
    bool Read(void* buffer, size_t count);
    // Up to `count` bytes; the number read.
    size_t ReadSome(void* buffer, size_t count);
    // Everything from the position to the end; false when not open.
    bool ReadRest(std::vector<uint8_t>& bytes);
    bool Seek(int64_t position);
    // Gives up ownership of the handle; the caller must close it.
    Engine::PakFileHandle* Release();

private:
    Engine::PakFileHandle* mHandle;
};

}  // namespace ImageLib
